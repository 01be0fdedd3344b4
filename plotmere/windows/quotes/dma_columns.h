#pragma once

#include <cstdint>
#include <string>

#include "plotmere/windows/quotes/data_column.h"

// The displaced moving averages of the highs and lows: a period (133,
// default 6) and a displacement (145, default 4) besides the interval.
class CDisplacedAverageColumn : public CDataColumn {
public:
    static constexpr int32_t kTagPeriod = 133;
    static constexpr int32_t kTagDisplacement = 145;

    int32_t GetPeriod() const { return m_period; }
    void SetPeriod(int32_t period) { m_period = period; }
    int32_t GetDisplacement() const { return m_displacement; }
    void SetDisplacement(int32_t displacement) { m_displacement = displacement; }

protected:
    CDisplacedAverageColumn(const QuoteColumnTraits& traits, platform::ui::WindowHandle owner,
                            CellColors cellColors);

    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

    int32_t m_period = 6;
    int32_t m_displacement = 4;
};

// 13, "DMA Channel:D": where the close stands against the channel of the
// displaced averages of the highs and the lows: "Above" (2), "Below" (-2),
// and once back inside "Inside From Above" (1) or "Inside From Below" (-1)
// until it leaves again. A row without a state yet takes it from the last
// bar before that closed outside. The cell takes the state's colour.
class CQuoteColumnDMAChannel final : public CDisplacedAverageColumn {
public:
    static constexpr int32_t kTagAboveColor = 202;
    static constexpr int32_t kTagInsideFromAboveColor = 203;
    static constexpr int32_t kTagBelowColor = 204;
    static constexpr int32_t kTagInsideFromBelowColor = 205;

    struct Colors {
        int32_t above = 0x00FF00;
        int32_t insideFromAbove = 0x66FFCC;
        int32_t below = 0x0000FF;
        int32_t insideFromBelow = 0x99FFFF;
        int32_t inside = -1;  // not saved
    };

    explicit CQuoteColumnDMAChannel(platform::ui::WindowHandle owner);

    const Colors& GetColors() const { return m_colors; }
    void SetColors(const Colors& colors) { m_colors = colors; }

    int GetText(const CQuoteItem& item, std::string& text) const override;
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "DMA Channel"; }
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

private:
    int32_t ColorOf(int32_t state) const;

    Colors m_colors;
};

// 22 "DMA High:D" and 23 "DMA Low:D": the displaced average of the highs or
// the lows at the last bar, or the nearest earlier bar with one.
class CQuoteColumnDMAHighLow final : public CDisplacedAverageColumn {
public:
    CQuoteColumnDMAHighLow(platform::ui::WindowHandle owner, bool high);

    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return m_high ? "DMA High" : "DMA Low"; }

private:
    bool m_high;
};
