#pragma once

#include <cstdint>
#include <string>

#include "plotmere/windows/quotes/data_column.h"

// 19, "QVL:PP:D": a value line of the day the last trade is in (a pivot
// point, the resistance or support around it, the prior two-hour high or
// low, the first close of the day at one or five minutes, the opening
// range's high or low), computed once a row from its series and the quote's
// trade time; each recomputation then colours the cell by where the last
// trade stands: the above colour while above the line when the above flag is
// set, the below colour while below it when the below flag is set.
class CQuoteColumnQVL final : public CDataColumn {
public:
    static constexpr int32_t kTagLevelType = 132;
    static constexpr int32_t kTagAboveColor = 244;
    static constexpr int32_t kTagBelowColor = 245;
    static constexpr int32_t kTagAboveFlag = 357;
    static constexpr int32_t kTagBelowFlag = 358;
    static constexpr int32_t kLevelTypeCount = 9;

    struct Settings {
        int32_t levelType = 0;
        int32_t aboveColor = 0x00FF00;
        int32_t belowColor = 0x0000FF;
        int32_t aboveFlag = 0;
        int32_t belowFlag = 0;
    };

    explicit CQuoteColumnQVL(platform::ui::WindowHandle owner);

    // "PP", "Resist", "Support", "Lst2HHigh", "Lst2HLow", "1StClOne",
    // "1StClTwo", "OpExtHigh", "OpExtLow"; empty outside 0..8.
    static const char* LevelName(int32_t levelType);

    const Settings& GetSettings() const { return m_settings; }
    void SetSettings(const Settings& settings);
    // The quote sheet's value-line commands: the type with the interval and
    // flags that suit it; the title rebuilt. Nothing for a type outside 0..8.
    void ChooseLevelType(int32_t levelType);

    // Only when the quote's update changed the last trade.
    int RecalcOnBar(CQuoteItem& item) override;
    // The line is computed once; new bars don't move it.
    int OnBarChanged(CQuoteItem& item, CDataSeries* series) override;
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override;
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

private:
    double ComputeLevel(const CQuoteItem& item, const CDataSeries& series) const;

    Settings m_settings;
};
