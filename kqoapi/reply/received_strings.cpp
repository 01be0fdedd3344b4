/*
 * Holds the process-wide received texts and appends packed cc entries: the text "AB" takes 4 + 2 +
 * 1 = 7 bytes.
 */
#include "kqoapi/reply/received_strings.h"

#include <cstring>

namespace kqoapi {

ReceivedStrings& GetReceivedStrings() {
    static ReceivedStrings strings;
    return strings;
}

void AddCcString(std::int32_t code, std::string_view text) {
    ReceivedStrings& strings = GetReceivedStrings();
    // Clearing waits for the next entry, so the area stays readable once ccPending is 0.
    if (strings.ccPending == 0) strings.ccArea.clear();
    unsigned char codeBytes[sizeof code];
    std::memcpy(codeBytes, &code, sizeof code);
    strings.ccArea.insert(strings.ccArea.end(), codeBytes, codeBytes + sizeof code);
    strings.ccArea.insert(strings.ccArea.end(), text.begin(), text.end());
    strings.ccArea.push_back(0);
    ++strings.ccPending;
}

}  // namespace kqoapi
