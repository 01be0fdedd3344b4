// The number, date and version texts of list files, server replies and typed fields. Any text
// reads to a value; the canonical text of that value reads back to it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "plotmere/core/format/date_text.h"
#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/format/versions.h"
#include "plotmere/core/time/time_value.h"

namespace {

void Number(const std::string& text) {
    const double value = ParseNumber(text);
    FUZZ_CHECK(!std::isnan(value));
    // Below 1e15 there are at most 15 digits before the point, so with sign, point, six decimals
    // and terminator the text needs no more than 24 of the 64 bytes.
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        char canonical[64];
        std::snprintf(canonical, sizeof canonical, "%.6f", value);
        // Printing six decimals rounds by up to 5e-7, which the fixed 1e-6 absorbs. Above 1e6 the
        // relative part is the larger one and allows for the coarser spacing of large doubles.
        FUZZ_CHECK(std::fabs(ParseNumber(canonical) - value) <= 1e-6 + std::fabs(value) * 1e-12);
    }
    (void)LooksLikeNumber(text);
    std::string plain;
    RemoveCommas(plain, text);
    FUZZ_CHECK(plain.size() <= text.size() && plain.find(',') == std::string::npos);
}

// A date's own "m/d/yyyy" reads back to the same time.
void CheckCanonicalDate(int32_t time, int32_t (*parse)(const std::string&)) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    FUZZ_CHECK(SplitTime(time, &year, &month, &day, &hour, &minute, &second));
    // The canonical text carries only month, day and year, so a time off midnight could not
    // survive the round trip.
    FUZZ_CHECK(hour == 0 && minute == 0 && second == 0);
    const std::string canonical =
        std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    FUZZ_CHECK(parse(canonical) == time);
}

void Dates(const std::string& text) {
    const auto listDate = [](const std::string& t) { return ParseDateText(t); };
    const auto typedDate = [](const std::string& t) { return ParseDateMDY(t.c_str()); };
    // Results of 0 or less skip the round trip. The typed form is handed a C string, so it sees
    // nothing past the first NUL.
    if (const int32_t time = listDate(text); time > 0) CheckCanonicalDate(time, listDate);
    if (const int32_t time = typedDate(text); time > 0) CheckCanonicalDate(time, typedDate);
    // The parts are not checked afterwards; the call is there to run the parser over the text.
    int32_t parts[5] = {-7, -7, -7, -7, -7};
    ParseDateTimeParts(text, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4]);
}

void Version(const std::string& text) {
    uint16_t a = 0, b = 0, c = 0;
    ParseVersion(text, &a, &b, &c);
    const std::string canonical =
        std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
    // These start at 1, unlike the zeros above, so a second parse of "0.0.0" that wrote nothing
    // would fail the comparison.
    uint16_t a2 = 1, b2 = 1, c2 = 1;
    ParseVersion(canonical, &a2, &b2, &c2);
    FUZZ_CHECK(CompareVersions(a, b, c, a2, b2, c2) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // The selector is drawn before RestText takes what is left. A fourth parser needs this bound
    // raised along with its own branch below.
    const uint32_t which = input.Below(3);
    const std::string text = input.RestText();
    if (which == 0) Number(text);
    if (which == 1) Dates(text);
    if (which == 2) Version(text);
    return 0;
}
