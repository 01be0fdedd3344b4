#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kqoapi {

// Texts that tick decoding collects beside the reply record, for the caller to fetch after
// kqo_rcvdata. Process-wide like the rest of the reading side: one thread reads replies.
struct ReceivedStrings {
    std::string text;                   // the received-strings text, a character a tick
    std::vector<unsigned char> ccArea;  // cc strings: {int32 code, NUL-terminated text}, packed
    int ccPending = 0;                  // entries not yet fetched
};

ReceivedStrings& GetReceivedStrings();

// Appends an entry to the cc strings area (code in host order). The first entry after the
// caller fetched the area starts it afresh, so fetched entries are never handed out again.
void AddCcString(std::int32_t code, std::string_view text);

}  // namespace kqoapi
