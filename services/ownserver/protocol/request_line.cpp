/*
 * Cuts comma-separated text into parts. SplitRequestLine copies its parts, while SplitFields
 * returns views, so the text given to it must outlive them.
 */
#include "services/ownserver/protocol/request_line.h"

namespace ownserver {

std::optional<RequestLine> SplitRequestLine(std::string_view line) {
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        part = line.substr(0, comma);
        // After the third round, what is left of line is the payload.
        line.remove_prefix(comma + 1);
    }
    return RequestLine{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                       std::string(line)};
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = text.find(separator);
        // Without a separator the rest is taken whole, so empty text gives one empty field.
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return fields;
        text.remove_prefix(at + 1);
    }
}

}  // namespace ownserver
