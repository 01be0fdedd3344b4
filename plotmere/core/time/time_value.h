#pragma once

#include <cstdint>

// Time values: signed 32-bit seconds since 1970-01-01 00:00:00 of a wall-clock
// date and time, computed without any time zone; -1 is invalid. They cover the
// years 1969 to 2039, as far as 32 bits reach.

bool IsLeapYear(int32_t year);

// A month outside 1..12 is carried into the year. Returns -1 for a year outside
// 1969..2039 or a result that doesn't fit in 32 bits.
int32_t ComposeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second);

// Returns false and leaves the outputs untouched for a negative time.
bool SplitTime(int32_t time, int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
               int32_t* minute, int32_t* second);

// "M/D/Y" at 00:00; a year below 38 is 20YY, other years below 1900 are 19YY.
// Returns -1 when a '/' is missing or the date is out of range.
int32_t ParseDateMDY(const char* text);
