/*
 * Hands out strings held in shared storage as pointers the caller must not free, or null when
 * there are none.
 */
#include "kqoapi/api/small_exports.h"
#include "kqoapi/reply/received_strings.h"

extern "C" const char* kqo_retrieveecstrings() {
    const kqoapi::ReceivedStrings& strings = kqoapi::GetReceivedStrings();
    return strings.text.empty() ? nullptr : strings.text.c_str();
}

extern "C" const void* kqo_retrieveccstrings() {
    kqoapi::ReceivedStrings& strings = kqoapi::GetReceivedStrings();
    const bool waiting = !strings.ccArea.empty() && strings.ccPending > 0;
    // Reset on every call, so an area is handed out once per arrival.
    strings.ccPending = 0;
    return waiting ? strings.ccArea.data() : nullptr;
}
