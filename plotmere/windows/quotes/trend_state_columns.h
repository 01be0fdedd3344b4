#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plotmere/windows/quotes/data_column.h"

struct QuoteTrendValues;

// The kinds whose cell shows a trend state by name, coloured by the state
// with a text colour that contrasts: QTD (11), QROC (18) and QC Spread (24).
// They save the interval and four colours: up (202), pullback (203), down
// (204) and rally (205). A state is the value -2 .. 2; a row without one
// shows no text.
class CTrendStateColumn : public CDataColumn {
public:
    static constexpr int32_t kTagUpColor = 202;
    static constexpr int32_t kTagPullbackColor = 203;
    static constexpr int32_t kTagDownColor = 204;
    static constexpr int32_t kTagRallyColor = 205;

    struct Colors {
        int32_t up;
        int32_t pullback;
        int32_t down;
        int32_t rally;
    };

    using StateNames = std::array<const char*, 5>;  // states -2 .. 2

    const Colors& GetColors() const { return m_colors; }
    void SetColors(const Colors& colors) { m_colors = colors; }

    // The state's name.
    int GetText(const CQuoteItem& item, std::string& text) const override;
    // The interval and colours in the kind's dialog, the title rebuilt on OK.
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    CTrendStateColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner,
                      const Colors& colors, const StateNames& names);

    // Runs the kind's dialog on the values; its result.
    virtual int RunDialog(QuoteTrendValues& values) = 0;
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

    Colors m_colors;

private:
    const StateNames& m_names;
};

// 11, "QTD:D": the trend direction of the daily highs and lows, from the
// colour QTD gives the last bar: "Up Trend" (1) and "Pullback" (2) on the up
// side, "Down Trend" (-1) and "Rally" (-2) on the down side; the cell takes
// that colour.
class CQuoteColumnQTD final : public CTrendStateColumn {
public:
    explicit CQuoteColumnQTD(platform::ui::WindowHandle owner);

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "QTD"; }
    int RunDialog(QuoteTrendValues& values) override;
};

// The state of a momentum line against its signal shared by QROC and QC
// Spread: "Up" (2) and "Rally" (1) while the signal is below the line, as the
// line is above or below 0; "Down" (-2) and "Pullback" (-1) mirrored. The
// cell takes the state's colour. No value when either line has none.
class CMomentumStateColumn : public CTrendStateColumn {
protected:
    CMomentumStateColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner);

    int TakeState(DataColumnRow& row, double line, double signal);
};

// 18, "QROC:D": the one-bar rate of change of the close smoothed by an
// exponential average of 21 bars, against its own average of 21.
class CQuoteColumnQROC final : public CMomentumStateColumn {
public:
    explicit CQuoteColumnQROC(platform::ui::WindowHandle owner);

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "QROC"; }
    int RunDialog(QuoteTrendValues& values) override;
};

// 24, "QCSpread:D" ("QC Spread:" once edited): the spread of the 10- and
// 40-bar averages of the 40-bar CCI of the typical price, against its own
// 10-bar average. A row with fewer than 40 bars never gets a value.
class CQuoteColumnQCSpread final : public CMomentumStateColumn {
public:
    static constexpr int32_t kMinimumBars = 40;

    explicit CQuoteColumnQCSpread(platform::ui::WindowHandle owner);

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "QC Spread"; }
    int RunDialog(QuoteTrendValues& values) override;
};
