#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// "Holidays.ini": one YYYYMMDD date a line. Every line whose number is above
// 19000000 gives the time value of that date at 00:00, in file order; other
// lines and dates outside the time values' range are passed over.
std::vector<int32_t> ParseHolidayList(std::istream& in);

// Reads "Holidays.ini" from the program folder into the process's holiday
// list; no file means no holidays.
void LoadHolidays();
