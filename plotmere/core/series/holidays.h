#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The market holidays as time values at 00:00, in the order of their file
// (expected ascending). Daily future dates skip them.
std::shared_ptr<const std::vector<int32_t>> GetHolidays();
void SetHolidays(std::vector<int32_t> holidays);
