/*
 * Turns a reply's text into numbers, items and fields. ParseListBody reads the head through
 * ParseBodyHead, which takes five comma-ended numbers by way of TakeNumber, then cuts the items
 * from the text left over; SplitItem cuts one item further. ParseBodyHead's rest and SplitFields'
 * results are views into the caller's text, while the items and SplitItem's fields are copies.
 */
#include "plotmere/server/protocol/text_body.h"

#include <charconv>

namespace {

constexpr int kHeadNumbers = 5;

// The next ','-ended field as a whole number; false when it isn't one or
// there is no comma.
bool TakeNumber(std::string_view& text, int64_t* value) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || !ParseWholeNumber(text.substr(0, comma), value))
        return false;
    text.remove_prefix(comma + 1);
    return true;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, int64_t* value) {
    // std::from_chars accepts a leading '-' but not a '+', so a plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // Stopping early, as at the 'x' of "12x", is a failure, and so is a value beyond 64 bits.
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<BodyHead> ParseBodyHead(std::string_view text) {
    int64_t numbers[kHeadNumbers] = {};
    for (int64_t& number : numbers) {
        if (!TakeNumber(text, &number)) return std::nullopt;
    }
    BodyHead head;
    head.numbers.id = numbers[0];
    // numbers[1] has to parse like the others but is then dropped.
    head.numbers.final = numbers[2];
    head.numbers.sub = numbers[3];
    head.numbers.count = numbers[4];
    head.rest = text;
    return head;
}

std::optional<ListBody> ParseListBody(std::string_view text, char itemEnd) {
    std::optional<BodyHead> head = ParseBodyHead(text);
    if (!head) return std::nullopt;
    ListBody body = std::move(head->numbers);
    std::string_view rest = head->rest;
    // A negative count takes no items, and a count larger than the text holds ends at the missing
    // itemEnd.
    while (static_cast<int64_t>(body.items.size()) < body.count) {
        const size_t end = rest.find(itemEnd);
        if (end == std::string_view::npos) break;
        body.items.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return body;
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t end = text.find(separator);
        // For the last field end is npos and substr takes all that is left, so an empty text gives
        // one empty field.
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return fields;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string> SplitItem(std::string_view item) {
    const std::vector<std::string_view> fields = SplitFields(item, '/');
    return {fields.begin(), fields.end()};
}

std::string RestoreSlashes(std::string_view field) {
    std::string text(field);
    for (char& c : text) {
        if (c == '_') c = '/';
    }
    return text;
}
