#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/binding.h"
#include "plotmere/dialogs/engine/decl_builders.h"

// A length, an offset and the interval as the combo shows it ("*", "5",
// "Daily"); the owner converts the interval text with ParseInterval and
// FormatInterval.
struct QuoteLengthOffsetValues {
    int32_t length = 1;
    int32_t offset = 0;
    std::string interval;
};

std::vector<dialogs::Binding<QuoteLengthOffsetValues>> LengthOffsetBindings();

// The interval and the four trend colours: up (or trending up), pullback,
// down (or trending down) and rally.
struct QuoteTrendValues {
    std::string interval;
    platform::ui::COLORREF up = 0;
    platform::ui::COLORREF pullback = 0;
    platform::ui::COLORREF down = 0;
    platform::ui::COLORREF rally = 0;
};

std::vector<dialogs::Binding<QuoteTrendValues>> TrendBindings();

// The interval combo (with "*") and the colours "Up:", "Down:", "Rally:" and
// "Pullback:", one below the other.
dialogs::decl::Controls IntervalAndTrendColors();
