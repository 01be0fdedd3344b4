#pragma once

#include <cstdint>
#include <span>

#include "platform/ui/gdi/color_ref.h"

class CStudy;
class CSeriesView;

// The value-range rules the studies' ComputeValueRange bodies share. Each
// takes the first and last visible bar and sets the study's rangeMax and
// rangeMin; with the study's last-value label flag on, the rules that label
// put the value of each output at its last bar on the study's value scale
// (the study's value format, in the output's colour with black or white text,
// whichever contrasts). A range with no values stays empty: max the lowest
// double, min the highest.

// An output a rule scans or labels, and its colour.
struct RangedOutput {
    const CSeriesView* output;
    platform::ui::COLORREF color;
};

// The empty range.
void ClearValueRange(CStudy& study);
// Widens the range by every present value of bars first .. last, stopping at
// the output's count.
void WidenValueRange(CStudy& study, const CSeriesView& output, int32_t first, int32_t last);
// Drops the labels the study put on its scale.
void ResetValueLabels(CStudy& study);
// Labels the output's value at the bar; nothing (false) for no value there.
bool AddValueLabel(CStudy& study, const RangedOutput& output, int32_t bar);
// Labels the value in the colour; nothing (false) for no value.
bool AddValueLabel(CStudy& study, double value, platform::ui::COLORREF color);

// Form A (the moving average and others): the outputs over the visible bars;
// once the study has computed (last computed bar not 0) each is labelled at
// min(last computed bar, last).
void RangeFormA(CStudy& study, std::span<const RangedOutput> outputs, int32_t first, int32_t last);
// Form B (most one-output studies): nothing changes when last < 0 or the last
// computed bar lies before first; else the range over first .. min(last,
// count - 1), and when the output has values the label at that last bar.
void RangeFormB(CStudy& study, const RangedOutput& output, int32_t first, int32_t last);
// The computed rule of the oscillators (Stochastic, CCI and the like):
// nothing when last < 0 or the last computed bar lies before first; else the
// range over every output, and the labels reset and each output labelled at
// min(last, its count - 1).
void RangeOfOutputs(CStudy& study, std::span<const RangedOutput> outputs, int32_t first,
                    int32_t last);
// The band rule: nothing when last < 0 or the last computed bar lies before
// first; last is clipped to the middle output's count - 1; the max follows
// the upper band and the min the lower band alone. When the middle output
// has values the labels are reset and each labelled output gets its label at
// the clipped last bar.
void RangeOfBands(CStudy& study, const CSeriesView& upper, const CSeriesView& lower,
                  const CSeriesView& middle, std::span<const RangedOutput> labelled, int32_t first,
                  int32_t last);
// The band rule in the Envelope's form (Envelope, Donchian Channels, the
// linear regression channel): nothing when last < 0 or first is not below
// the middle output's count; the range as the band rule gives it; the labels
// at min(last computed bar, clipped last).
void RangeOfBandsToCount(CStudy& study, const CSeriesView& upper, const CSeriesView& lower,
                         const CSeriesView& middle, std::span<const RangedOutput> labelled,
                         int32_t first, int32_t last);
// A range that ignores the data (0 to 100 for the bounded oscillators).
void SetFixedRange(CStudy& study, double max, double min);
// A histogram's range, which always holds the zero line: nothing when last <
// 0 or the last computed bar lies before first; else from 0 widened by the
// visible values, the labels reset and the label at min(last, count - 1).
void RangeFromZero(CStudy& study, const RangedOutput& output, int32_t first, int32_t last);
