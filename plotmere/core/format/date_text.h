#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Short texts of time values (time_value.h) and the date texts of list files.

// "MM/DD/YY"; empty for an invalid (negative) time.
void FormatDateMDY(std::string& text, int32_t time);
// "HH:MM"; empty for an invalid (negative) time.
void FormatTimeHM(std::string& text, int32_t time);

// "month/day/year" with the year as written (four digits) at 00:00. 0 when a
// part is missing, -1 for a date out of range. Only the first 23 characters
// are read: longer texts are no dates of the list files.
int32_t ParseDateText(std::string_view text);

// "month/day/year hour:minute": each part that is present is stored, absent
// parts leave their output as it was.
void ParseDateTimeParts(std::string_view text, int32_t* year, int32_t* month, int32_t* day,
                        int32_t* hour, int32_t* minute);
