#pragma once

#include <cstdint>
#include <string>

#include "plotmere/windows/quotes/data_column.h"

// 15, "QNS:D": the QNS of the daily bars against the -DI of a 14-bar
// directional movement, plain (mode 0), " Fast" (1, a second QNS of the
// first) or " OB/OS" (2, a third of the second). The cell takes the upper
// colour at or above the upper level and the lower colour at or below the
// lower one; the text keeps its colour.
class CQuoteColumnQNS final : public CDataColumn {
public:
    static constexpr int32_t kTagMode = 132;
    static constexpr int32_t kTagUpperLevel = 147;
    static constexpr int32_t kTagLowerLevel = 148;
    static constexpr int32_t kTagUpperColor = 149;
    static constexpr int32_t kTagLowerColor = 150;

    struct Settings {
        int32_t mode = 0;
        double upperLevel = 50.0;
        double lowerLevel = -50.0;
        int32_t upperColor = 0x339900;
        int32_t lowerColor = 0x0000FF;
    };

    explicit CQuoteColumnQNS(platform::ui::WindowHandle owner);

    const Settings& GetSettings() const { return m_settings; }
    // Sets the settings and rebuilds the title.
    void SetSettings(const Settings& settings);
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override;
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

private:
    Settings m_settings;
};

// 16, "QVS:D": the volume swing of the daily bars over a length (133,
// default 14), its value at the last bar; the cell takes the bearish colour
// when the last bar marks a bearish divergence between the close's pivots of
// the pivot strength (242, default 7) and the swing, else the bullish colour
// for a bullish one. The dialog offers the strength in steps of 7.
class CQuoteColumnQVS final : public CDataColumn {
public:
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagPivotStrength = 242;
    static constexpr int32_t kTagBearishColor = 244;
    static constexpr int32_t kTagBullishColor = 245;

    struct Settings {
        int32_t length = 14;
        int32_t pivotStrength = 7;
        int32_t bearishColor = 0x0000FF;
        int32_t bullishColor = 0x00FF00;
    };

    explicit CQuoteColumnQVS(platform::ui::WindowHandle owner);

    const Settings& GetSettings() const { return m_settings; }
    void SetSettings(const Settings& settings) { m_settings = settings; }
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "QVS"; }
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

private:
    Settings m_settings;
};

// 17, "ROCAdj:D": the one-bar percent change of the close (or, with the
// momentum flag, its plain difference) smoothed by an exponential average of
// the smoothing length (133, default 21) shifted by the offset (145).
class CQuoteColumnROCAdj final : public CDataColumn {
public:
    static constexpr int32_t kTagLength = 133;
    static constexpr int32_t kTagOffset = 145;
    static constexpr int32_t kTagMomentum = 238;

    struct Settings {
        int32_t length = 21;
        int32_t offset = 0;
        int32_t momentum = 0;
    };

    explicit CQuoteColumnROCAdj(platform::ui::WindowHandle owner);

    const Settings& GetSettings() const { return m_settings; }
    void SetSettings(const Settings& settings) { m_settings = settings; }
    int EditProperties(platform::ui::WindowHandle owner) override;

protected:
    std::unique_ptr<DataColumnRow> MakeRow() const override;
    int Compute(CQuoteItem& item, DataColumnRow& row) override;
    std::string TitleStem() const override { return "ROCAdj"; }
    void SaveItems(CTaggedFile& file) const override;
    void LoadItem(const CTaggedItem& item) override;

private:
    Settings m_settings;
};
