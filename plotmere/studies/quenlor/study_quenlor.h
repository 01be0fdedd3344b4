#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_subscription.h"

class CDataSeries;
class StudyRecord;
struct DataTypeEntry;

// The data-type study (32805): one named value array that the maker's
// server fills in a symbol's series (a record of the server's data-type
// catalogue), shown by its display type with two levels, fixed or computed
// scaling and, for group and sector data, the group's or sector's name in
// its title. It computes nothing and has no input: its one output "Quenlor"
// (main) holds the array's values. The array is the chart series', or with
// the override on that of the override symbol, loaded through a
// subscription of the study's own (given up when the study goes).
class CStudyQuenlor final : public RecordedStudy<CStudyQuenlor, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32805;
    static constexpr int32_t kTagKey = 169;
    static constexpr int32_t kTagTitleFormat = 170;
    static constexpr int32_t kTagUseFixedScale = 164;
    static constexpr int32_t kTagFixedMax = 165;
    static constexpr int32_t kTagFixedMin = 166;
    static constexpr int32_t kTagUpperLevel = 147;
    static constexpr int32_t kTagLowerLevel = 148;
    static constexpr int32_t kTagUpperColor = 149;
    static constexpr int32_t kTagLowerColor = 150;
    static constexpr int32_t kTagDisplayType = 132;
    static constexpr int32_t kTagValueFormat = 167;
    static constexpr int32_t kTagFirstNames = 285;
    static constexpr int32_t kTagOverride = 326;
    static constexpr int32_t kTagOverrideSymbol = 102;

    // The input is ignored.
    CStudyQuenlor(CStudy* input, CChartData* chart, int32_t id);

    // What the chart's data-type command takes from a catalogue record: the
    // key, the title format (the record's, else its name), the display text
    // (its display name, else the key), value format, display type, levels
    // and their colours, the style's pen and marker, fixed scaling, the
    // value scale's inversion and format and, for a record with a default
    // level set, the style's conditional colours on that set.
    void FillFromDataType(const DataTypeEntry& entry);

    // Nothing while the key is empty or the series is missing. Empties the
    // output; a series of another kind than a stock, sector or group index
    // goes on only for "Mkt" keys. Builds the title (MakeDataTypeTitle;
    // without a title nothing more) and either asks for the array through
    // the chart's subscriber (the server fills it and reloads the series)
    // or, when the series has it, takes its values.
    void Calculate() override;
    // Without the override: the chart's series, calculated; the drawing tools
    // re-bound. With it: the override series, calculated afresh with the
    // dependents; the chart's series, the override symbol asked for at its
    // interval once it has bars; the tools re-bound.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    // The series in use with a known, filled array: its values become the
    // output's and the dependents compute afresh.
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // The series in use grew or changed: its array's values from the last
    // computed bar on.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // By the display type 0-7, the line joined across missing values;
    // nothing without values.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The fixed range, or the visible values' (from 0 for the histogram);
    // the label at the last value present up to the last visible bar.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row named by the display text, in the value format.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return valueFormat; }
    // CDlgPropQuenlorStudy; on OK the value scale takes the value format
    // and a changed override is asked for at once.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = m_title; }
    // Each output not hidden under the title alone.
    void RegisterOutputs(CStudyInputList& inputs, bool paneDialog) override;
    // The array forgotten, so the next Calculate finds or asks for it again.
    void ResetCalculation() override;
    // The common items, then 169, 170, 164, 165, 166, 147, 148, 149, 150,
    // 132, 167, 285, 326, 102; the style; the value scale; the drawing
    // tools.
    static const StudyRecord& Record();
    // The record; then a key the catalogue doesn't hold is emptied (the
    // study stays blank), a known one gives the display text.
    void Load(CTaggedFile& file) override;
    // The catalogue record's source (mask 3); null for a key it lacks.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    // -1 until the override is first asked for.
    int32_t GetSubscriptionId() const { return m_override.GetId(); }
    // Where the values come from: the array's index in the series in use, -1
    // while none is known.
    int32_t GetArrayIndex() const { return m_arrayIndex; }

    std::string key;
    std::string titleFormat;
    std::string displayText;
    int32_t useFixedScale = 0;
    double fixedMax = 100.0;
    double fixedMin = 0.0;
    double upperLevel = 0.0;
    double lowerLevel = 0.0;
    platform::ui::COLORREF upperColor = 0xC0C0C0;
    platform::ui::COLORREF lowerColor = 0xC0C0C0;
    int32_t displayType = 0;
    int32_t valueFormat = 2;
    // The group's and sector's first names in the title (else the second).
    int32_t firstNames = 0;
    int32_t overrideBaseSymbol = 0;
    std::string overrideSymbol;

private:
    // The subscription whose series holds the array: the study's own with
    // the override, else the chart's.
    bool InUse(int32_t subscriptionId) const;
    CDataSeries* SeriesInUse() const;
    // No array and no values; the dependents, which read them, start again.
    void Blank();
    // The array's values from bar `from` on into the output, then the end of
    // a calculation. The values are copied, not borrowed: the feed thread may
    // grow the array of an override series while the pane draws.
    void TakeArray(CDataSeries& series, int32_t from);

    StudySubscription m_override;
    int32_t m_arrayIndex = -1;
    std::string m_requestKey;
    std::string m_title;
};
