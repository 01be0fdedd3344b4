#pragma once

#include <cstdint>

// Session windows are stored as Eastern times of day and used as local ones.
// Each value is taken as a time of day on today's date and converted through
// UTC, so today's daylight-saving rules of both zones apply; seconds are
// dropped and a value that can't be converted is left as it is. Callers
// convert only windows whose start differs from their end.
void ConvertSessionToLocal(int32_t& start, int32_t& end);
void ConvertSessionToEastern(int32_t& start, int32_t& end);
