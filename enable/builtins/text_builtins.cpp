/*
 * Implements the text functions of the script language on byte strings, where one byte is one
 * character and script positions count from 1. Functions convert and check their arguments, work
 * on local strings and store the outcome in result. TextOrNull passes Null through, TextSearch
 * finds substrings with or without regard to case, and CheckTextLength guards results that can
 * outgrow their input. The table at the end ties script names to the functions.
 */
#include <algorithm>

#include "enable/builtins/builtin_support.h"
#include "enable/builtins/format_text.h"
#include "enable/builtins/text_search.h"
#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"
#include "enable/values/memory_account.h"
#include "enable/values/variant_array.h"

namespace enable::builtins {

namespace {

// The text of an argument that may be Null: false with result set to Null for a Null one.
bool TextOrNull(const Variant& argument, std::string& text, ErrorCode& error, Variant& result) {
    if (argument.IsNull()) {
        result = Variant::Null();
        error = ErrorCode::None;
        return false;
    }
    // A failed conversion also returns false, so callers simply return error: it is None for Null
    // and the failure otherwise.
    error = ToText(argument, text);
    return error == ErrorCode::None;
}

// The length is checked before result is touched, so text that is too long leaves result alone.
ErrorCode Text(std::string text, Variant& result) {
    if (const ErrorCode e = CheckTextLength(text.size()); e != ErrorCode::None) return e;
    result = Variant::String(std::move(text));
    return ErrorCode::None;
}

ErrorCode Len(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::string text;
    ErrorCode error = ErrorCode::None;
    if (!TextOrNull(Arguments(a)[0], text, error, result)) return error;
    // Counts bytes. A value that isn't text is measured by its text, so 123 has length 3.
    result = Variant::Long(static_cast<std::int32_t>(text.size()));
    return ErrorCode::None;
}

// Left, Right: the first or last count characters.
ErrorCode Edge(std::span<const Variant> a, bool left, Variant& result) {
    const Arguments arguments(a);
    std::int32_t count = 0;
    // The count is looked at first, so a bad one fails even when the text is Null.
    if (const ErrorCode e = CountArgument(arguments[1], count); e != ErrorCode::None) return e;
    std::string text;
    ErrorCode error = ErrorCode::None;
    if (!TextOrNull(arguments[0], text, error, result)) return error;
    // A count beyond the text means all of it. Clamping also keeps the subtraction for Right from
    // wrapping: "abc" with 2 starts at 1 and gives "bc".
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(count));
    result = Variant::String(left ? text.substr(0, n) : text.substr(text.size() - n));
    return ErrorCode::None;
}

ErrorCode Left(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return Edge(a, true, result);
}

ErrorCode Right(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    return Edge(a, false, result);
}

ErrorCode Mid(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::int32_t start = 0;
    if (const ErrorCode e = ToLong(arguments[1], start); e != ErrorCode::None) return e;
    // Positions start at 1, so 0 is an error and not the beginning.
    if (start < 1) return ErrorCode::InvalidProcedureCall;
    // Stands for the rest of the text when no length is given; substr stops at the end by itself.
    std::int32_t length = INT32_MAX;
    if (arguments.Given(2)) {
        if (const ErrorCode e = CountArgument(arguments[2], length); e != ErrorCode::None) return e;
    }
    std::string text;
    ErrorCode error = ErrorCode::None;
    if (!TextOrNull(arguments[0], text, error, result)) return error;
    const auto from = static_cast<std::size_t>(start - 1);
    // substr throws for a start beyond the end, so that case is answered with empty text first.
    // Mid("hello", 2, 3) has from 1 and gives "ell".
    result = Variant::String(
        from >= text.size() ? std::string() : text.substr(from, static_cast<std::size_t>(length)));
    return ErrorCode::None;
}

ErrorCode InStr(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    // The start comes first but is the optional one, so the places of the other arguments depend
    // on the count: two are texts, three or more begin with a start. A compare argument therefore
    // needs a start before it.
    const bool withStart = arguments.Count() >= 3;
    std::int32_t start = 1;
    if (withStart) {
        if (const ErrorCode e = ToLong(arguments[0], start); e != ErrorCode::None) return e;
        if (start < 1) return ErrorCode::InvalidProcedureCall;
    }
    bool ignoreCase = false;
    // Read before the Null test, so a bad compare argument fails even when a text is Null.
    if (const ErrorCode e = CompareArgument(arguments, 3, ignoreCase); e != ErrorCode::None)
        return e;
    const Variant& first = arguments[withStart ? 1 : 0];
    const Variant& second = arguments[withStart ? 2 : 1];
    if (first.IsNull() || second.IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    std::string haystack;
    std::string needle;
    if (const ErrorCode e = ToText(first, haystack); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(second, needle); e != ErrorCode::None) return e;
    const auto from = static_cast<std::size_t>(start - 1);
    std::int32_t found = 0;
    // A start past the end finds nothing, and neither does a search in empty text, even for an
    // empty needle.
    if (from < haystack.size()) {
        const std::size_t at = TextSearch(haystack, needle, ignoreCase).Find(from);
        // Back to counting from 1, with 0 for no match: "an" in "banana" from 3 searches from
        // offset 2, matches at 3 and returns 4.
        found = at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1);
    }
    result = Variant::Long(found);
    return ErrorCode::None;
}

ErrorCode InStrRev(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    // -1 means from the end of the text, and is the only negative start allowed. Unlike in InStr
    // the start is the third argument, so the texts keep their places.
    std::int32_t start = -1;
    if (arguments.Given(2)) {
        if (const ErrorCode e = ToLong(arguments[2], start); e != ErrorCode::None) return e;
        if (start == 0 || start < -1) return ErrorCode::InvalidProcedureCall;
    }
    bool ignoreCase = false;
    if (const ErrorCode e = CompareArgument(arguments, 3, ignoreCase); e != ErrorCode::None)
        return e;
    if (arguments[0].IsNull() || arguments[1].IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    std::string haystack;
    std::string needle;
    if (const ErrorCode e = ToText(arguments[0], haystack); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(arguments[1], needle); e != ErrorCode::None) return e;
    // end is a number of characters from the front, so a start counted from 1 serves as it is,
    // without the shift InStr makes.
    const std::size_t end = start == -1 ? haystack.size() : static_cast<std::size_t>(start);
    std::int32_t found = 0;
    // A start past the end is answered with 0, not pulled back to the last character.
    if (end > haystack.size()) {
        found = 0;
    } else if (needle.empty()) {
        // Empty text is found where the search begins: 3 for "abc" without a start, and 0 when the
        // text is empty too.
        found = static_cast<std::int32_t>(end);
    } else {
        const std::size_t at = TextSearch(haystack, needle, ignoreCase).FindLast(end);
        found = at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1);
    }
    result = Variant::Long(found);
    return ErrorCode::None;
}

// The mapping is a template argument, so UCase and LCase are one function. It turns one byte into
// one byte; the length can't change and needs no check.
template <unsigned char (*Map)(unsigned char)>
ErrorCode MapCase(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::string text;
    ErrorCode error = ErrorCode::None;
    if (!TextOrNull(Arguments(a)[0], text, error, result)) return error;
    for (char& c : text) c = static_cast<char>(Map(static_cast<unsigned char>(c)));
    result = Variant::String(std::move(text));
    return ErrorCode::None;
}

// Trim, LTrim, RTrim: blanks (spaces) off either end.
template <bool Front, bool Back>
ErrorCode TrimBlanks(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::string text;
    ErrorCode error = ErrorCode::None;
    if (!TextOrNull(Arguments(a)[0], text, error, result)) return error;
    // Narrowing a view avoids shifting the text for each blank. Only the space character goes;
    // tabs and line ends stay. Text made up of blanks ends empty, which the empty() tests allow
    // for.
    std::string_view view = text;
    while (Front && !view.empty() && view.front() == ' ') view.remove_prefix(1);
    while (Back && !view.empty() && view.back() == ' ') view.remove_suffix(1);
    result = Variant::String(view);
    return ErrorCode::None;
}

ErrorCode Space(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::int32_t count = 0;
    if (const ErrorCode e = CountArgument(Arguments(a)[0], count); e != ErrorCode::None) return e;
    // Checked before the string is built, so a huge count fails without asking for the memory.
    if (const ErrorCode e = CheckTextLength(static_cast<std::size_t>(count)); e != ErrorCode::None)
        return e;
    result = Variant::String(std::string(static_cast<std::size_t>(count), ' '));
    return ErrorCode::None;
}

// String(count, character): character a text (its first byte) or a character code (modulo
// 256).
ErrorCode StringOf(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::int32_t count = 0;
    if (const ErrorCode e = CountArgument(arguments[0], count); e != ErrorCode::None) return e;
    const Variant& character = arguments[1];
    // Tested after the count, so a bad count is an error even with a Null character.
    if (character.IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    char c = 0;
    if (character.IsString()) {
        // Empty text has no first byte to repeat, so it is refused even when count is 0.
        if (character.AsString().empty()) return ErrorCode::InvalidProcedureCall;
        c = character.AsString().front();
    } else {
        std::int32_t code = 0;
        if (const ErrorCode e = ToLong(character, code); e != ErrorCode::None) return e;
        // The remainder of a negative number is negative in C++, hence the added 256: -1 becomes
        // 255. A code of 321 becomes 65, the letter A.
        c = static_cast<char>(((code % 256) + 256) % 256);
    }
    if (const ErrorCode e = CheckTextLength(static_cast<std::size_t>(count)); e != ErrorCode::None)
        return e;
    result = Variant::String(std::string(static_cast<std::size_t>(count), c));
    return ErrorCode::None;
}

ErrorCode Chr(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::int32_t code = 0;
    if (const ErrorCode e = ToLong(Arguments(a)[0], code); e != ErrorCode::None) return e;
    // Codes aren't wrapped as in StringOf: 256 is an error here. Code 0 is allowed and gives a
    // text of one zero byte.
    if (code < 0 || code > 255) return ErrorCode::InvalidProcedureCall;
    result = Variant::String(std::string(1, static_cast<char>(code)));
    return ErrorCode::None;
}

ErrorCode Asc(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    std::string text;
    // Null isn't passed on as in Len; it goes to ToText like any other value.
    if (const ErrorCode e = ToText(Arguments(a)[0], text); e != ErrorCode::None) return e;
    if (text.empty()) return ErrorCode::InvalidProcedureCall;
    // Through unsigned char, so bytes above 127 give 128 to 255 and not a negative number.
    result = Variant::Integer(static_cast<unsigned char>(text.front()));
    return ErrorCode::None;
}

ErrorCode StrComp(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    bool ignoreCase = false;
    if (const ErrorCode e = CompareArgument(arguments, 2, ignoreCase); e != ErrorCode::None)
        return e;
    if (arguments[0].IsNull() || arguments[1].IsNull()) {
        result = Variant::Null();
        return ErrorCode::None;
    }
    std::string x;
    std::string y;
    if (const ErrorCode e = ToText(arguments[0], x); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(arguments[1], y); e != ErrorCode::None) return e;
    // Both sides are put in capitals and then compared byte by byte. "a" against "B" gives 1 with
    // case, as 97 is above 66, and -1 without.
    if (ignoreCase) {
        x = UpperCase(x);
        y = UpperCase(y);
    }
    const int order = x.compare(y);
    // compare promises only a sign, so its result is brought down to -1, 0 or 1.
    result = Variant::Integer(order < 0 ? -1 : order > 0 ? 1 : 0);
    return ErrorCode::None;
}

// Replace(expression, find, replacement, [start], [count], [compare]): the text from start on,
// with at most count (-1 all) occurrences of find replaced.
ErrorCode Replace(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::int32_t start = 1;
    std::int32_t count = -1;
    if (arguments.Given(3)) {
        if (const ErrorCode e = ToLong(arguments[3], start); e != ErrorCode::None) return e;
        if (start < 1) return ErrorCode::InvalidProcedureCall;
    }
    if (arguments.Given(4)) {
        if (const ErrorCode e = ToLong(arguments[4], count); e != ErrorCode::None) return e;
        // -1 stands for no limit; 0 is valid and replaces nothing.
        if (count < -1) return ErrorCode::InvalidProcedureCall;
    }
    bool ignoreCase = false;
    if (const ErrorCode e = CompareArgument(arguments, 5, ignoreCase); e != ErrorCode::None)
        return e;
    std::string text;
    std::string find;
    std::string replacement;
    if (const ErrorCode e = ToText(arguments[0], text); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(arguments[1], find); e != ErrorCode::None) return e;
    if (const ErrorCode e = ToText(arguments[2], replacement); e != ErrorCode::None) return e;
    const auto from = static_cast<std::size_t>(start - 1);
    // Also the way out for empty text, whatever the start. The later appends can then count on
    // from lying inside the text.
    if (from >= text.size()) {
        result = Variant::String(std::string());
        return ErrorCode::None;
    }
    std::string out;
    // Copying begins at start, so what lies before it is missing from the result: "abcabc" from 3
    // with b replaced by x gives "caxc".
    std::size_t at = from;
    const TextSearch search(text, find, ignoreCase);
    // An empty find would match without moving at forward, so the loop is skipped and the text
    // from start comes back unchanged.
    for (std::int32_t done = 0; !find.empty() && (count == -1 || done < count); ++done) {
        const std::size_t next = search.Find(at);
        if (next == std::string::npos) break;
        out.append(text, at, next - at);
        out += replacement;
        // The search goes on behind the match in the original text, so replacements aren't
        // searched again: "aaa" with "aa" replaced by "a" gives "aa".
        at = next + find.size();
        // Checked in each round, so a long replacement stops the loop soon after the bound is
        // passed.
        if (const ErrorCode e = CheckTextLength(out.size()); e != ErrorCode::None) return e;
    }
    // The rest after the last match; at may equal the length, which append accepts. Text then
    // checks the whole once more, as this part hasn't been counted.
    out.append(text, at);
    return Text(std::move(out), result);
}

ErrorCode Split(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::string text;
    std::string delimiter = " ";
    // The limit is the greatest number of parts: -1 for no limit, 0 for an array without elements.
    std::int32_t limit = -1;
    if (const ErrorCode e = ToText(arguments[0], text); e != ErrorCode::None) return e;
    if (arguments.Given(1)) {
        if (const ErrorCode e = ToText(arguments[1], delimiter); e != ErrorCode::None) return e;
    }
    if (arguments.Given(2)) {
        if (const ErrorCode e = ToLong(arguments[2], limit); e != ErrorCode::None) return e;
        if (limit < -1) return ErrorCode::InvalidProcedureCall;
    }
    bool ignoreCase = false;
    if (const ErrorCode e = CompareArgument(arguments, 3, ignoreCase); e != ErrorCode::None)
        return e;
    std::vector<std::string> parts;
    // Empty text gives no parts at all, not one empty part.
    if (!text.empty() && limit != 0) {
        const TextSearch search(text, delimiter, ignoreCase);
        std::size_t at = 0;
        // Stops one short of the limit, because the rest is added after the loop: "a,b,c" with
        // limit 2 gives "a" and "b,c", and limit 1 gives the whole text.
        while (limit == -1 || static_cast<std::int32_t>(parts.size()) < limit - 1) {
            // An empty delimiter counts as not found, so the text stays in one part and the loop
            // can't stand still.
            const std::size_t next = delimiter.empty() ? std::string::npos : search.Find(at);
            if (next == std::string::npos) break;
            parts.push_back(text.substr(at, next - at));
            at = next + delimiter.size();
        }
        // Added even when empty, so a text ending in the delimiter has an empty last part: "a,"
        // gives "a" and "".
        parts.push_back(text.substr(at));
    }
    VariantArray array;
    // Lower bound 0 and the number of elements, so the parts are numbered from 0.
    const ArrayBound bound{0, static_cast<std::int32_t>(parts.size())};
    if (const ErrorCode e = VariantArray::Make(VarType::String, std::span(&bound, 1), array);
        e != ErrorCode::None) {
        return e;
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        array.At(i) = Variant::String(std::move(parts[i]));
    result = Variant::Array(std::move(array));
    return ErrorCode::None;
}

ErrorCode Join(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    if (!arguments[0].IsArray()) return ErrorCode::TypeMismatch;
    const VariantArray& array = arguments[0].AsArray();
    // Elements are joined in one row, so an array of several dimensions is refused.
    if (array.Rank() > 1) return ErrorCode::TypeMismatch;
    std::string delimiter = " ";
    if (arguments.Given(1)) {
        if (const ErrorCode e = ToText(arguments[1], delimiter); e != ErrorCode::None) return e;
    }
    // Every element is read, whatever its text adds.
    ChargeWork(array.Size() * sizeof(Variant));
    std::string out;
    for (std::size_t i = 0; i < array.Size(); ++i) {
        if (i > 0) out += delimiter;
        std::string part;
        // A Null element adds no text but keeps its delimiters: "a", Null, "b" joined by "-" gives
        // "a--b".
        if (!array.At(i).IsNull()) {
            if (const ErrorCode e = ToText(array.At(i), part); e != ErrorCode::None) return e;
        }
        out += part;
        // Checked for each element, so the text can't run far past the bound before the error.
        if (const ErrorCode e = CheckTextLength(out.size()); e != ErrorCode::None) return e;
    }
    result = Variant::String(std::move(out));
    return ErrorCode::None;
}

ErrorCode Format(BuiltinContext&, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::string format;
    // A Null format is taken as none given, so the value comes out as its own text.
    if (arguments.Given(1) && !arguments[1].IsNull()) {
        if (const ErrorCode e = ToText(arguments[1], format); e != ErrorCode::None) return e;
    }
    std::int32_t firstDay = 1;
    std::int32_t firstWeek = 1;
    if (arguments.Given(2)) {
        if (const ErrorCode e = ToLong(arguments[2], firstDay); e != ErrorCode::None) return e;
        // 0 is let through here and turned into 1 in the call below, since FormatExpression takes
        // days from 1 to 7 and week rules from 1 to 3.
        if (firstDay < 0 || firstDay > 7) return ErrorCode::InvalidProcedureCall;
    }
    if (arguments.Given(3)) {
        if (const ErrorCode e = ToLong(arguments[3], firstWeek); e != ErrorCode::None) return e;
        if (firstWeek < 0 || firstWeek > 3) return ErrorCode::InvalidProcedureCall;
    }
    return FormatExpression(arguments[0], format, firstDay == 0 ? 1 : firstDay,
                            firstWeek == 0 ? 1 : firstWeek, result);
}

// The highest argument count must agree with the places the functions read: Replace takes up to 6
// because its compare argument is at index 5.
constexpr Builtin kText[] = {
    {"Format", Format, 1, 4, true},
    {"Len", Len, 1, 1, false},
    {"Left", Left, 2, 2, true},
    {"Right", Right, 2, 2, true},
    {"Mid", Mid, 2, 3, true},
    {"InStr", InStr, 2, 4, false},
    {"InStrRev", InStrRev, 2, 4, false},
    {"UCase", MapCase<ToUpper>, 1, 1, true},
    {"LCase", MapCase<ToLower>, 1, 1, true},
    {"Trim", TrimBlanks<true, true>, 1, 1, true},
    {"LTrim", TrimBlanks<true, false>, 1, 1, true},
    {"RTrim", TrimBlanks<false, true>, 1, 1, true},
    {"Space", Space, 1, 1, true},
    {"String", StringOf, 2, 2, true},
    {"Chr", Chr, 1, 1, true},
    {"Asc", Asc, 1, 1, false},
    {"StrComp", StrComp, 2, 3, false},
    {"Replace", Replace, 3, 6, false},
    {"Split", Split, 1, 4, false},
    {"Join", Join, 1, 2, false},
};

}  // namespace

// The span looks into a constexpr table, so it stays valid as long as the program runs.
std::span<const Builtin> TextBuiltins() {
    return kText;
}

}  // namespace enable::builtins
