#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Bar interval codes: a positive value is a number of minutes.
inline constexpr int32_t kIntervalDefault = 0;  // "the default" in choosers
inline constexpr int32_t kIntervalDaily = -1;
inline constexpr int32_t kIntervalWeekly = -2;
inline constexpr int32_t kIntervalMonthly = -3;
inline constexpr int32_t kIntervalQuarterly = -4;
inline constexpr int32_t kIntervalYearly = -5;
inline constexpr int32_t kIntervalDaily2 = -6;  // a second daily code

// "Daily" .. "Quarterly", "Yearly", "*(Default)" for 0; minutes as "%d" when
// the feed offers intraday bars, else "Hourly".
void FormatInterval(int32_t code, std::string& text);
// The interval a name's first letter gives: D, W, M or Q in either case;
// none for any other character. Every reader of interval names (choosers,
// templates, scripts) goes through this, so "W" is weekly everywhere.
std::optional<int32_t> ParseIntervalLetter(char letter);
// '*' 0, D/W/M/Q in either case; else minutes (0 or less become 5) when the
// feed offers intraday bars, daily when it doesn't.
int32_t ParseInterval(const char* text);
// D W M Q Y D for -1 .. -6, 'H' for anything else.
char GetIntervalLetter(int32_t code);
// The bar count a chart asks for by default (see default_bar_counts.h).
int32_t GetDefaultBarCount(int32_t code);

// The chooser an interval list goes into; the real control implements it.
class CIntervalCombo {
public:
    virtual ~CIntervalCombo() = default;
    // Returns the new item's index.
    virtual int32_t AddString(const std::string& text) = 0;
    virtual void SetItemData(int32_t index, int32_t data) = 0;
};

// The dialogs' interval combo box control.
inline constexpr int32_t kIntervalComboId = 1029;

// "*" (when asked), the intraday choices when the feed offers them, then
// "Daily" .. "Quarterly"; each item's data is its interval code.
void FillIntervalCombo(CIntervalCombo& combo, bool withDefault);
