/*
 * Turns the items of one list reply into a ListReply value. ReadListReply looks the code up in
 * kCodes, takes the id, sub and final marks from the body, and lets ReadItems fill the members
 * that belong to the kind. Plain records are read field by field through Fields, rows and columns
 * go to the spec parsers, and definitions go through ReadDefinition. Nothing is kept between
 * calls, so a reply sent in parts is read one part at a time.
 */
#include "plotmere/server/lists/list_replies.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "plotmere/windows/lists/list_specs.h"

namespace {

struct Code {
    std::string_view code;
    ListReplyKind kind;
};

// XRD and XRND share kDefinition, so nothing after this lookup can tell the two apart.
constexpr Code kCodes[] = {
    {"XRL", ListReplyKind::kReports},       {"XSL", ListReplyKind::kSectors},
    {"XGL", ListReplyKind::kGroups},        {"XYL", ListReplyKind::kMembers},
    {"XIL", ListReplyKind::kIndexes},       {"XEL", ListReplyKind::kEtfs},
    {"XICL", ListReplyKind::kIndexMembers}, {"XRD", ListReplyKind::kDefinition},
    {"XRND", ListReplyKind::kDefinition},
};

// An id of 2147483648, one past the range, becomes kNoListId; a plain cast would wrap it to a
// negative number that might match another list.
int32_t AsListId(int64_t id) {
    return id < INT32_MIN || id > INT32_MAX ? kNoListId : static_cast<int32_t>(id);
}

// A number field as the server's numbers are read: its leading digits (with
// a sign), 0 when there are none, held within 32 bits.
int32_t LeadingNumber(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
        field.remove_prefix(1);
    // from_chars accepts a '-' but not a '+', so the plus has to go first.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int64_t value = 0;
    // Twelve characters always fit an int64_t, so from_chars cannot overflow and leave value at 0.
    // The clamp below does the limiting: "99999999999" gives 2147483647.
    const char* end = field.data() + std::min<size_t>(field.size(), 12);
    std::from_chars(field.data(), end, value);
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The fields of an item, a missing one empty, names with '/' restored.
class Fields {
public:
    explicit Fields(std::string_view item) : m_fields(SplitListFields(item)) {}
    std::string Text(size_t i) const { return i < m_fields.size() ? m_fields[i] : std::string(); }
    std::string Name(size_t i) const { return ListTextWithSlashes(Text(i)); }
    int32_t Number(size_t i) const { return LeadingNumber(Text(i)); }

private:
    std::vector<std::string> m_fields;
};

// The length check must come first, as the three characters are indexed directly.
bool StartsWithEor(std::string_view item) {
    if (item.size() < 3) return false;
    return std::toupper(static_cast<unsigned char>(item[0])) == 'E' &&
           std::toupper(static_cast<unsigned char>(item[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(item[2])) == 'R';
}

// Appends the steps in item order, so that ApplyDefinition can replay them as they were sent.
void ReadDefinition(const std::vector<std::string>& items, std::vector<DefinitionStep>* steps) {
    using Kind = DefinitionStep::Kind;
    for (const std::string& item : items) {
        if (StartsWithEor(item)) return;
        // Only the first '/' parts key from value: "CAP/a/b" gives the key CAP and the value
        // "a/b". An item without a slash is all key, with an empty value.
        const size_t slash = item.find('/');
        const std::string_view key = std::string_view(item).substr(0, slash);
        const std::string_view value = slash == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(item).substr(slash + 1);
        DefinitionStep step;
        if (key == "CAP") {
            step.kind = Kind::kCaption;
        } else if (key == "LSH") {
            step.kind = Kind::kLeftHeading;
        } else if (key == "CSH") {
            step.kind = Kind::kTitle;
        } else if (key == "RSH") {
            step.kind = Kind::kRightHeading;
        } else if (key == "COL") {
            step.kind = Kind::kColumn;
            step.column = ParseColumnSpec(value);
        } else if (key == "DAT" || key == "BRK") {
            step.kind = Kind::kRow;
            step.row = ParseRowSpec(value, key == "BRK" ? 1 : 0);
        } else {
            continue;  // CCT (the column count) is not needed; BDF and the rest are not used
        }
        // Rows and columns were parsed from the raw value above; only the four texts have their
        // slashes restored here.
        if (step.kind != Kind::kColumn && step.kind != Kind::kRow)
            step.text = ListTextWithSlashes(value);
        steps->push_back(std::move(step));
    }
}

void ReadItems(ListReply& reply, const std::vector<std::string>& items) {
    switch (reply.kind) {
        case ListReplyKind::kReports:
            for (const std::string& item : items) {
                const Fields f(item);
                reply.reports.push_back({f.Number(0), f.Name(1), f.Name(2), f.Number(3) != 0});
            }
            break;
        case ListReplyKind::kSectors:
        // Both kinds share one record. A group's item does not name its sector, which is the
        // reply's id, and the code is read with Text so that it stays as sent.
        case ListReplyKind::kGroups:
            for (const std::string& item : items) {
                const Fields f(item);
                reply.directory.push_back({f.Number(0), f.Name(1), f.Name(2), f.Text(3)});
            }
            break;
        case ListReplyKind::kMembers: {
            auto rows = items.begin();
            // Only the part with sub 0 leads with the column list. Of three items, sub 0 gives a
            // header and two rows, while sub 1 gives three rows; an empty part leaves the header
            // unset.
            if (reply.sub == 0 && rows != items.end()) reply.header = ParseColumnList(*rows++);
            for (; rows != items.end(); ++rows) reply.rows.push_back(ParseRowSpec(*rows, 0));
            break;
        }
        case ListReplyKind::kIndexes:
            for (const std::string& item : items) {
                const Fields f(item);
                reply.indexes.push_back({f.Text(0), f.Name(1), f.Name(2)});
            }
            break;
        case ListReplyKind::kEtfs:
            for (const std::string& item : items) {
                const Fields f(item);
                // The family comes before the name here, the other way round from an index item,
                // and the braces follow the member order of EtfItem.
                reply.etfs.push_back({f.Text(0), f.Name(1), f.Name(2), f.Number(3)});
            }
            break;
        case ListReplyKind::kIndexMembers:
            for (const std::string& item : items) {
                const Fields f(item);
                reply.indexMembers.push_back({f.Text(0), f.Name(1), f.Number(2)});
            }
            break;
        case ListReplyKind::kDefinition:
            ReadDefinition(items, &reply.steps);
            break;
    }
}

}  // namespace

std::optional<ListReply> ReadListReply(std::string_view code, const ListBody& body) {
    const auto known = std::find_if(std::begin(kCodes), std::end(kCodes),
                                    [code](const Code& c) { return c.code == code; });
    // The match is exact, case included, and an unknown code returns before any item is read.
    if (known == std::end(kCodes)) return std::nullopt;
    ListReply reply;
    reply.kind = known->kind;
    reply.id = AsListId(body.id);
    reply.final = body.IsFinal();
    reply.sub = body.sub;
    ReadItems(reply, body.items);
    return reply;
}
