// The ISO-8601 texts of dates and times a peer sends. Any text is taken as one of the six forms
// or refused with the value untouched; the printed text of what was taken reads back to it.

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "kqoapi/groups/fnd/fndimp_iso8601.h"

using namespace OstraneLP;

namespace {

template <class Value>
void ParsePrintParse(const std::string& text) {
    Value value;
    const Value untouched = value;
    if (fndimp_Iso8601::parse(&value, text.data(), static_cast<int>(text.size())) != 0) {
        FUZZ_CHECK(value == untouched);
        return;
    }
    std::ostringstream printed;
    fndimp_Iso8601::print(printed, value);
    FUZZ_CHECK(printed.good());
    const std::string again = printed.str();
    FUZZ_CHECK(static_cast<int>(again.size()) <= fndimp_Iso8601::MAX_TEXT_LENGTH);
    Value back;
    FUZZ_CHECK(fndimp_Iso8601::parse(&back, again.data(), static_cast<int>(again.size())) == 0);
    FUZZ_CHECK(back == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint32_t form = input.Below(6);
    const std::string text = input.RestText();
    switch (form) {
        case 0:
            ParsePrintParse<fndt_Date>(text);
            break;
        case 1:
            ParsePrintParse<fndt_Time>(text);
            break;
        case 2:
            ParsePrintParse<fndt_Datetime>(text);
            break;
        case 3:
            ParsePrintParse<fndt_DateTz>(text);
            break;
        case 4:
            ParsePrintParse<fndt_TimeTz>(text);
            break;
        default:
            ParsePrintParse<fndt_DatetimeTz>(text);
            break;
    }
    return 0;
}
