#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ownserver {

// One request line as the program frames it: "verb,port/address,port/address,payload".
struct RequestLine {
    std::string verb;
    // The client's own end and the server's end as the client saw them
    // ("port/address"); the server reads them only into its log.
    std::string localEnd;
    std::string peerEnd;
    // Everything after the third comma, commas included.
    std::string payload;
};

// Splits a line (without its carriage return) at its first three commas;
// nullopt when it has fewer.
std::optional<RequestLine> SplitRequestLine(std::string_view line);

// Splits a payload at every comma; "a,,b," gives "a", "", "b", "".
std::vector<std::string_view> SplitFields(std::string_view text, char separator = ',');

}  // namespace ownserver
