// Builds the data-type catalogue's table from data_types.txt (which explains
// the format): make_data_type_table <data file> <output>. The output is C++
// that data_type_catalog.cpp includes. A malformed data file stops the build
// with the file's name, the line and what is wrong.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Equals 0xB, which a row keeps unless it has a flags= option.
constexpr uint32_t kDefaultFlags = 0x1 | 0x2 | 0x8;
// The bits a flags= option may set. It replaces them as a group, and bits above them, such as
// kHidden, stay as they are.
constexpr uint32_t kLookupBits = 0xFF;
constexpr uint32_t kHidden = 0x4000000;
constexpr const char* kEighthsSuffix = "_8";
constexpr const char* kEighthsName = " (8ths)";

// These defaults are the start of each look line, which overrides only the fields it names; one
// look does not inherit from another. Every value ends up in the generated record, so fixedMin and
// fixedMax are written as 0 and 100 even when fixed is false.
struct Look {
    int format = 2;
    int display = 0;
    double upper = 0;
    double lower = 0;
    uint32_t upperColor = 0xC0C0C0;
    uint32_t lowerColor = 0xC0C0C0;
    int pen = 0;
    uint32_t penColor = 0xFF0000;
    int width = 1;
    int marker = 0;
    uint32_t markerColor = 0;
    int markerSize = 0;
    bool fixed = false;
    double fixedMin = 0;
    double fixedMax = 100;
    bool invert = false;
    int levelSet = 0;
};

// Picks a look for rows that name none. One matching token is enough, and with lastOnly it has to
// be the key's final token.
struct Rule {
    std::string look;
    bool lastOnly = false;
    std::vector<std::string> tokens;
};

// Replaces a run of key tokens by readable text. The tokens are compared exactly with what Tokens
// produces, so they have to be spelled and split the same way: "AD" is one token, not "A" and "D".
struct Word {
    std::vector<std::string> tokens;
    std::string text;
};

// Holds for the rows after it until the next section line, which replaces it whole: a strip or
// title left out there is empty, not carried over.
struct Section {
    int group = 0;
    std::string strip;
    std::string title;  // "{}" stands for the name's words
};

struct Row {
    std::string key;
    std::string name;
    std::string title;
    uint32_t flags = kDefaultFlags;
    int group = 0;
    Look look;
};

// Thrown by the parsing helpers, which know what is wrong but not where. ReadFile catches this
// type and adds the path and line number.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line's fields: words separated by blanks, a value in double quotes
// kept whole ("name=\"Quenlor Option Rank\"" is one field without quotes).
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" still counts as a field, though an empty one.
            any = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any) fields.push_back(field);
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) throw DataError("unclosed quote");
    if (any) fields.push_back(field);
    return fields;
}

// "name=value" split at the first '='; no value for a bare word.
std::pair<std::string, std::optional<std::string>> Option(const std::string& field) {
    // Only the first '=' splits, so a value may contain more of them. "name=" gives an empty
    // value, which differs from the missing value of a bare "hidden".
    const size_t equals = field.find('=');
    if (equals == std::string::npos) return {field, std::nullopt};
    return {field.substr(0, equals), field.substr(equals + 1)};
}

long long Number(const std::string& text) {
    size_t used = 0;
    long long value = 0;
    try {
        // Base 0 lets the prefix choose the base: 0xFF is 255, 12 is 12, and a leading zero means
        // octal, so 010 is 8.
        value = std::stoll(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    // The conversion stops quietly at the first character it can't use: "12x" gives 12 with used
    // at 2 of 3 characters, and is refused here.
    if (used == 0 || used != text.size()) throw DataError("not a number: " + text);
    return value;
}

double Decimal(const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw DataError("not a number: " + text);
    return value;
}

void SetLookField(Look& look, const std::string& name, const std::string& value) {
    // Lambdas, so that the value is converted only in the branch that wants an integer or a
    // colour. Number would refuse the "0,100" of a fixed field or a level such as 0.5.
    const auto integer = [&] { return static_cast<int>(Number(value)); };
    const auto color = [&] { return static_cast<uint32_t>(Number(value)); };
    if (name == "format") look.format = integer();
    else if (name == "display") look.display = integer();
    else if (name == "upper") look.upper = Decimal(value);
    else if (name == "lower") look.lower = Decimal(value);
    else if (name == "upperColor") look.upperColor = color();
    else if (name == "lowerColor") look.lowerColor = color();
    else if (name == "pen") look.pen = integer();
    else if (name == "penColor") look.penColor = color();
    else if (name == "width") look.width = integer();
    else if (name == "marker") look.marker = integer();
    else if (name == "markerColor") look.markerColor = color();
    else if (name == "markerSize") look.markerSize = integer();
    else if (name == "invert") look.invert = integer() != 0;
    else if (name == "levelSet") look.levelSet = integer();
    else if (name == "fixed") {
        // "fixed=0,100" sets the range and turns the fixed scale on in one step; there is no
        // separate switch for it.
        const size_t comma = value.find(',');
        if (comma == std::string::npos) throw DataError("fixed wants min,max");
        look.fixed = true;
        look.fixedMin = Decimal(value.substr(0, comma));
        look.fixedMax = Decimal(value.substr(comma + 1));
    } else {
        throw DataError("unknown look field: " + name);
    }
}

bool IsUpper(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool IsLower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "GroupAD10Day" -> Group AD 10 Day; "QCSpread" -> QC Spread.
std::vector<std::string> Tokens(const std::string& key) {
    // Each pass takes one token from i up to j and goes on at j. As j starts at i + 1, every pass
    // consumes at least one character and the loop ends.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < key.size()) {
        size_t j = i + 1;
        if (IsDigit(key[i])) {
            while (j < key.size() && IsDigit(key[j])) ++j;
        } else if (IsUpper(key[i])) {
            while (j < key.size() && IsUpper(key[j])) ++j;
            // The last capital of a run before a small letter starts a word.
            if (j < key.size() && IsLower(key[j])) {
                // In "QCSpread" the capitals run to j = 3 and a small letter follows, so j steps
                // back to 2: "QC" is taken and "Spread" comes next. A single capital, as in "Day",
                // takes its small letters along instead.
                if (j - i > 1) {
                    --j;
                } else {
                    while (j < key.size() && IsLower(key[j])) ++j;
                }
            }
        } else if (IsLower(key[i])) {
            while (j < key.size() && IsLower(key[j])) ++j;
        } else {
            // An underscore ends up here too, which is why ReadRow cuts the "_8" suffix off before
            // splitting a key.
            throw DataError("a key holds letters and digits only: " + key);
        }
        tokens.push_back(key.substr(i, j - i));
        i = j;
    }
    return tokens;
}

bool IsNumber(const std::string& token) {
    return !token.empty() && std::all_of(token.begin(), token.end(), IsDigit);
}

bool IsUnit(const std::string& token) {
    return token == "Day" || token == "Week" || token == "Month" || token == "Year";
}

// Reads the data file line by line into the members below, then writes them out as C++ source.
// Each line is resolved at once against what came before it, so groups precede their sections,
// looks precede the rules and rows that use them, and words and rules affect only the rows after
// them.
class Catalogue {
public:
    void ReadFile(const std::string& path) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Counted before the line is read, so that messages number lines from 1.
            ++number;
            try {
                ReadLine(line);
            } catch (const DataError& error) {
                throw std::runtime_error(path + ":" + std::to_string(number) + ": " +
                                         error.what());
            }
        }
        // Naming group 5 before group 3 leaves an empty gap that a section could already refer to.
        // Only at the end of the file is it known whether the gap was filled.
        for (size_t group = 0; group < m_groupNames.size(); ++group) {
            if (m_groupNames[group].empty())
                throw std::runtime_error(path + ": group " + std::to_string(group) + " unnamed");
        }
    }

    void Write(std::ostream& out) const {
        out << "// Generated from data_types.txt by make_data_type_table: edit that file.\n\n";
        out << "constexpr const char* kGeneratedGroupNames[] = {\n";
        for (const std::string& name : m_groupNames) out << "    " << Quoted(name) << ",\n";
        out << "};\n\n";
        out << "constexpr DataTypeEntry kGeneratedDataTypes[] = {\n";
        // Rows go out in the order they were read, so a row's position among the rows of
        // data_types.txt is its index in the catalogue.
        for (const Row& row : m_rows) WriteRow(out, row);
        out << "};\n";
    }

private:
    void ReadLine(const std::string& line) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty() || fields[0][0] == '#') return;
        const std::string& kind = fields[0];
        if (kind == "group") return ReadGroup(line, fields);
        if (kind == "word") return ReadWord(fields);
        if (kind == "look") return ReadLook(fields);
        if (kind == "rule") return ReadRule(fields);
        if (kind == "section") return ReadSection(fields);
        // Any other first field is a row's key, so a key can't be spelled group, word, look, rule
        // or section.
        ReadRow(fields);
    }

    void ReadGroup(const std::string& line, const std::vector<std::string>& fields) {
        if (fields.size() < 3) throw DataError("group wants a number and a name");
        const long long group = Number(fields[1]);
        // Checked before the resize below, which keeps a mistyped number from growing the list
        // beyond 256 names.
        if (group < 0 || group > 255) throw DataError("group out of range");
        if (static_cast<size_t>(group) >= m_groupNames.size()) m_groupNames.resize(group + 1);
        // The name is the rest of the line as written.
        const size_t at = line.find(fields[2], line.find(fields[1]) + fields[1].size());
        // Taken from the raw line because Fields would lose repeated blanks and quotes. The
        // trailing blanks cut next include the carriage return of a file with CRLF line ends.
        std::string name = line.substr(at);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.pop_back();
        m_groupNames[group] = name;
    }

    void ReadWord(const std::vector<std::string>& fields) {
        // The "=" has to stand as a field of its own, with at least one token before it and one
        // word of text after it.
        const auto equals = std::find(fields.begin(), fields.end(), "=");
        if (equals == fields.begin() + 1 || equals == fields.end() || equals + 1 == fields.end())
            throw DataError("word wants tokens = text");
        Word word{{fields.begin() + 1, equals}, {}};
        for (auto it = equals + 1; it != fields.end(); ++it)
            word.text += (word.text.empty() ? "" : " ") + *it;
        m_words.push_back(std::move(word));
        // Longest runs are tried first.
        std::stable_sort(m_words.begin(), m_words.end(), [](const Word& a, const Word& b) {
            return a.tokens.size() > b.tokens.size();
        });
    }

    void ReadLook(const std::vector<std::string>& fields) {
        if (fields.size() < 2) throw DataError("look wants a name");
        Look look;
        for (size_t i = 2; i < fields.size(); ++i) {
            const auto [name, value] = Option(fields[i]);
            if (!value) throw DataError("look field without a value: " + name);
            SetLookField(look, name, *value);
        }
        // A second look of the same name replaces the first for later rows only; earlier rows hold
        // their own copy.
        m_looks[fields[1]] = look;
    }

    void ReadRule(const std::vector<std::string>& fields) {
        if (fields.size() < 4 || (fields[2] != "any" && fields[2] != "last"))
            throw DataError("rule wants a look, any or last, and tokens");
        // Called only for its exception: a misspelled look is reported at the rule's own line
        // rather than at the first row the rule matches.
        FindLook(fields[1]);
        m_rules.push_back({fields[1], fields[2] == "last", {fields.begin() + 3, fields.end()}});
    }

    void ReadSection(const std::vector<std::string>& fields) {
        if (fields.size() < 2) throw DataError("section wants a group");
        Section section;
        section.group = static_cast<int>(Number(fields[1]));
        if (section.group < 0 || static_cast<size_t>(section.group) >= m_groupNames.size())
            throw DataError("section of an unnamed group");
        for (size_t i = 2; i < fields.size(); ++i) {
            const auto [name, value] = Option(fields[i]);
            if (name == "strip" && value) {
                section.strip = *value;
            } else if (name == "title" && value && value->find("{}") != std::string::npos) {
                // A title without "{}" falls through to the error below. ReadRow relies on this
                // when it replaces the placeholder without checking that it was found.
                section.title = *value;
            } else {
                throw DataError("unknown section option: " + fields[i]);
            }
        }
        m_section = section;
    }

    void ReadRow(const std::vector<std::string>& fields) {
        if (!m_section) throw DataError("a row before any section");
        Row row;
        row.key = fields[0];
        row.group = m_section->group;
        std::optional<std::string> look;
        std::optional<std::string> name;
        for (size_t i = 1; i < fields.size(); ++i) {
            const auto [option, value] = Option(fields[i]);
            if (option == "hidden" && !value) {
                row.flags |= kHidden;
            } else if (option == "flags" && value) {
                const auto bits = static_cast<uint32_t>(Number(*value));
                if ((bits & ~kLookupBits) != 0 || bits == 0) throw DataError("flags are 0x1-0xFF");
                // Clears the low eight bits and sets the new ones, so "hidden" survives whether it
                // comes before or after flags=. With flags=0x4 the default 0xB becomes 0x4, not
                // 0xF.
                row.flags = (row.flags & ~kLookupBits) | bits;
            } else if (option == "look" && value) {
                look = *value;
            } else if (option == "name" && value) {
                name = *value;
            } else {
                throw DataError("unknown row option: " + fields[i]);
            }
        }
        std::string base = row.key;
        // The size test leaves a bare "_8" uncut, so Tokens refuses it instead of getting an empty
        // key.
        const bool eighths = base.size() > 2 && base.ends_with(kEighthsSuffix);
        if (eighths) base.resize(base.size() - 2);
        const std::vector<std::string> tokens = Tokens(base);
        // The rules see the tokens of the whole key, including the prefix that the section strips,
        // so a rule can match on the prefix. An explicit look= skips the rules.
        row.look = FindLook(look ? *look : LookOf(tokens));
        std::string own = base;
        if (!m_section->strip.empty()) {
            // A key equal to the prefix is refused as well, since nothing would be left to name it
            // by.
            if (!own.starts_with(m_section->strip) || own.size() == m_section->strip.size())
                throw DataError(row.key + " does not start with " + m_section->strip);
            own = own.substr(m_section->strip.size());
        }
        const std::vector<std::string> words = Tokens(own);
        // An explicit name= replaces the name only; the title is still built from the key's words.
        // With "Group" stripped and no word entries applying, GroupAD10Day gets the name "AD
        // 10-Day" and the words "AD 10 Day" in its title.
        row.name = name ? *name : Join(words, true);
        if (!m_section->title.empty()) {
            row.title = m_section->title;
            row.title.replace(row.title.find("{}"), 2, Join(words, false));
        }
        // Added after the name is settled, so that an explicit name= gets the suffix too.
        if (eighths) {
            row.name += kEighthsName;
            if (!row.title.empty()) row.title += kEighthsName;
        }
        m_rows.push_back(std::move(row));
    }

    const Look& FindLook(const std::string& name) const {
        const auto it = m_looks.find(name);
        if (it == m_looks.end()) throw DataError("unknown look: " + name);
        return it->second;
    }

    // The first matching rule in file order wins, so narrower rules belong before broader ones.
    // For the tokens Day and High, a rule on Day holds with "any" but not with "last".
    std::string LookOf(const std::vector<std::string>& tokens) const {
        for (const Rule& rule : m_rules) {
            for (const std::string& token : rule.tokens) {
                const bool holds = rule.lastOnly
                                       ? tokens.back() == token
                                       : std::find(tokens.begin(), tokens.end(), token) !=
                                             tokens.end();
                if (holds) return rule.look;
            }
        }
        // The data file has to define a look of this name; otherwise FindLook refuses the first
        // row that no rule matches.
        return "value";
    }

    // The tokens as read: the words' texts in place of their runs, a number
    // joined to the unit after it by '-' in names.
    std::string Join(const std::vector<std::string>& tokens, bool asName) const {
        std::string text;
        std::string previous;
        size_t i = 0;
        while (i < tokens.size()) {
            std::string piece = tokens[i];
            size_t used = 1;
            for (const Word& word : m_words) {
                // The length test comes first because std::equal reads as many tokens as the word
                // has and would run past the end of the list.
                if (i + word.tokens.size() <= tokens.size() &&
                    std::equal(word.tokens.begin(), word.tokens.end(), tokens.begin() + i)) {
                    piece = word.text;
                    used = word.tokens.size();
                    break;
                }
            }
            if (!text.empty())
                text += asName && IsNumber(previous) && IsUnit(tokens[i]) ? "-" : " ";
            text += piece;
            // The last token of the run as it stood in the key, not the replacement text, so the
            // hyphen depends on the key alone.
            previous = tokens[i + used - 1];
            i += used;
        }
        return text;
    }

    static std::string Quoted(const std::string& text) {
        std::string quoted = "\"";
        for (const char c : text) {
            // Group names come from the raw line and may hold quotes, which would otherwise end
            // the generated literal early.
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }

    static std::string Hex(uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", value);
        return text;
    }

    static std::string Real(double value) {
        std::ostringstream text;
        // 17 significant digits are enough for a double to read back as exactly the same value.
        text.precision(17);
        text << value;
        const std::string digits = text.str();
        // Keeps whole numbers floating-point literals: 70 becomes "70.0", while "0.5" and "1e+20"
        // already are.
        return digits.find_first_of(".e") == std::string::npos ? digits + ".0" : digits;
    }

    // Designated, so that a change of the record's layout can't shift a value
    // into the wrong field unnoticed.
    static void WriteRow(std::ostream& out, const Row& row) {
        const Look& look = row.look;
        // C++ requires designators in the order the fields are declared, so reordering
        // DataTypeEntry means reordering this list too. An empty title becomes a null pointer, and
        // the name fills both .name and .displayName.
        out << "    {.key = " << Quoted(row.key) << ", .name = " << Quoted(row.name)
            << ", .titleFormat = " << (row.title.empty() ? "nullptr" : Quoted(row.title))
            << ", .displayName = " << Quoted(row.name) << ", .flags = " << Hex(row.flags)
            << ", .group = " << row.group << ", .valueFormat = " << look.format
            << ", .displayType = " << look.display << ", .upperLevel = " << Real(look.upper)
            << ", .lowerLevel = " << Real(look.lower) << ", .upperColor = " << Hex(look.upperColor)
            << ", .lowerColor = " << Hex(look.lowerColor) << ", .penStyle = " << look.pen
            << ", .penColor = " << Hex(look.penColor) << ", .penWidth = " << look.width
            << ", .markerType = " << look.marker << ", .markerColor = " << Hex(look.markerColor)
            << ", .markerSize = " << look.markerSize << ", .useFixedScale = " << (look.fixed ? 1 : 0)
            << ", .fixedMax = " << Real(look.fixedMax) << ", .fixedMin = " << Real(look.fixedMin)
            << ", .invertScale = " << (look.invert ? 1 : 0)
            << ", .defaultLevelSet = " << look.levelSet << "},\n";
    }

    std::vector<std::string> m_groupNames;
    std::vector<Word> m_words;
    std::map<std::string, Look> m_looks;
    std::vector<Rule> m_rules;
    // Empty until the first section line, which lets ReadRow refuse rows that come before it.
    std::optional<Section> m_section;
    // Only ever appended to. A row inserted between others in the data file shifts the index of
    // every row after it, so new rows go at the end.
    std::vector<Row> m_rows;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_data_type_table <data file> <output>\n";
        return 2;
    }
    try {
        Catalogue catalogue;
        catalogue.ReadFile(argv[1]);
        // The whole text is built in memory before the output is opened, so an error in the data
        // file leaves an existing output untouched.
        std::ostringstream text;
        catalogue.Write(text);
        std::ofstream out(argv[2], std::ios::trunc);
        out << text.str();
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        // A non-zero exit code is what tells the build to stop; 2 is kept for a wrong number of
        // arguments.
        return 1;
    }
    return 0;
}
