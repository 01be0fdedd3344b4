/*
 * Turns time values into short date and clock texts and reads such texts back. Formatting goes
 * through SplitTime and gives an empty text when that fails. Parsing cuts a private copy into
 * parts with StrTokCharAt and converts each with ToInt; ParseDateText composes a time value from
 * them, while ParseDateTimeParts hands the numbers to the caller.
 */
#include "plotmere/core/format/date_text.h"

#include <cstdio>
#include <cstdlib>

#include "plotmere/core/format/text_tokens.h"
#include "plotmere/core/time/time_value.h"

namespace {

// The longest date text of the list files, and as much as is read of one.
constexpr size_t kMaxDateText = 23;

// atoi without its undefined overflow: out-of-range numbers stop at the limits.
int32_t ToInt(const char* text) {
    // Reading stops at the first character that is no digit, and text without a leading number
    // gives 0.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// When no part is left, *out keeps its value, so callers of ParseDateTimeParts should set their
// defaults first.
void StoreNext(char** position, char delimiter, int32_t* out) {
    if (const char* part = StrTokCharAt(position, delimiter)) *out = ToInt(part);
}

}  // namespace

void FormatDateMDY(std::string& text, int32_t time) {
    int32_t year, month, day, hour, minute, second;
    if (!SplitTime(time, &year, &month, &day, &hour, &minute, &second)) {
        text.clear();
        return;
    }
    char buffer[16];
    // Only the last two digits of the year are kept: 5 March 2024 becomes 03/05/24.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", month, day, year % 100);
    text = buffer;
}

void FormatTimeHM(std::string& text, int32_t time) {
    int32_t year, month, day, hour, minute, second;
    if (!SplitTime(time, &year, &month, &day, &hour, &minute, &second)) {
        text.clear();
        return;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", hour, minute);
    text = buffer;
}

int32_t ParseDateText(std::string_view text) {
    // The tokenizer works through a char pointer and the view may not end in a null, so it gets a
    // terminated copy.
    std::string copy(text.substr(0, kMaxDateText));
    char* position = copy.data();
    const char* month = StrTokCharAt(&position, '/');
    const char* day = StrTokCharAt(&position, '/');
    const char* year = StrTokCharAt(&position, '/');
    // Fewer than three parts gives 0, and ComposeTime is not called.
    if (month == nullptr || day == nullptr || year == nullptr) return 0;
    // Hour, minute and second are zero, so the result stands for the start of that day.
    return ComposeTime(ToInt(year), ToInt(month), ToInt(day), 0, 0, 0);
}

void ParseDateTimeParts(std::string_view text, int32_t* year, int32_t* month, int32_t* day,
                        int32_t* hour, int32_t* minute) {
    std::string copy(text);
    char* position = copy.data();
    // The calls must follow the order of the text, as each moves position on. "03/15/2024 09:30"
    // stores month 3, day 15, year 2024, hour 9 and minute 30.
    StoreNext(&position, '/', month);
    StoreNext(&position, '/', day);
    // The year ends at a space, not a slash, because the clock time follows it.
    StoreNext(&position, ' ', year);
    StoreNext(&position, ':', hour);
    StoreNext(&position, ':', minute);
}
