#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/sources/script_face.h"

class CSeries;
class CScriptSource;

// One named series as scripts see it: an output of a script study, a field of
// a script source, or a series a script made. It addresses bars by offsets
// back from its current bar (offset 0 the current bar, 1 the bar before) and
// carries the plot style a script gives its outputs.
//
// The series belongs to the field's owner (the study's outputs, the source's
// fields), which deletes the field with it. Everything here runs on the
// interface thread.
class CScriptField {
public:
    // The series flag that hides an output from drawing, value ranges and the
    // data window (it is still computed).
    static constexpr int32_t kHiddenFlag = 0x20;
    // The colour scripts pass to leave a colour as it is.
    static constexpr platform::ui::COLORREF kColorIgnore = 0xFFFFFFFFu;

    // Without a series: reads give the missing value, writes do nothing.
    CScriptField();
    // Over the owner's series; index is its place in the owner's list (-1
    // for a field of a source), source the source that owns it (null for a
    // study's output).
    CScriptField(CSeries* series, int32_t index, CScriptSource* source);
    ~CScriptField();
    CScriptField(const CScriptField&) = delete;
    CScriptField& operator=(const CScriptField&) = delete;

    CSeries* GetSeries() const { return m_series; }
    int32_t GetIndex() const { return m_index; }
    CScriptSource* GetSource() const { return m_source; }

    // The bar offset 0 addresses; -1 (before the first run) reads nothing.
    int32_t GetCurrentBar() const { return *m_currentBar; }
    // A bar of the field's own from then on, whatever bar it followed.
    void SetCurrentBar(int32_t bar) {
        m_ownBar = bar;
        m_currentBar = &m_ownBar;
    }
    // The bar the owner keeps in that cell, for all its fields alike: a run
    // moves every field of a study or a source to the next bar with one store
    // instead of a loop over them. The cell must outlive the field.
    void FollowBar(const int32_t& bar) { m_currentBar = &bar; }

    // The value at the current bar less the offset; the missing value outside
    // the series. Inline, as SetValue: scripts call both on every bar.
    double GetValue(int32_t offset) const {
        const int64_t bar = BarAt(offset);
        if (!m_series || bar < 0 || bar >= m_series->GetCount()) return kNoValue;
        return m_series->GetValue(static_cast<int32_t>(bar));
    }
    // Stores the value at the current bar less the offset, growing the count
    // to reach it. Nothing happens (false) at a negative index, at or past
    // the series' capacity, or on a read-only field.
    bool SetValue(int32_t offset, double value) {
        const int64_t bar = BarAt(offset);
        // Only a buffer of the field's own has a capacity; a view or a
        // borrowed buffer has none and is never written.
        if (!m_series || m_readOnly || bar < 0 || bar >= m_series->GetCapacity()) return false;
        const auto index = static_cast<int32_t>(bar);
        m_series->GetBuffer()[index] = value;
        const int32_t count = m_series->GetCount();
        if (index >= count) m_series->SetCount(index + 1);
        if (index < count - 1) ++m_rewrites;
        return true;
    }
    // How many values SetValue stored before the field's last bar, where a
    // running average that reads its field or its source back may have
    // read already: it knows from it whether a script changed them since
    // its last run. The current bar's value written again is none of them.
    uint32_t GetRewriteCount() const { return m_rewrites; }
    // The value at the current bar less the offset or, when that is missing,
    // the nearest earlier present one; the missing value when there is none
    // or the bar lies outside the series.
    double GetValidValue(int32_t offset) const;
    // The value at the series' last bar or the nearest earlier present one.
    double GetLastValue() const;

    // A field whose series belongs to data shared beyond its owner (a price
    // source's): scripts read it but never write it, and its hidden state is
    // kept here rather than in the series.
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsHidden() const;
    void SetHidden(bool hidden);

    // Style. The colour setters leave the colour alone for kColorIgnore.
    CPlotStyle& Style() { return m_style; }
    const CPlotStyle& Style() const { return m_style; }
    void SetPenColor(platform::ui::COLORREF color);
    void SetMarkerColor(platform::ui::COLORREF color);
    int32_t GetDisplayType() const { return m_displayType; }
    void SetDisplayType(int32_t type) { m_displayType = type; }
    int32_t GetDecimals() const { return m_decimals; }
    void SetDecimals(int32_t decimals) { m_decimals = decimals; }
    double GetUpperBand() const { return m_upperBand; }
    void SetUpperBand(double level) { m_upperBand = level; }
    double GetLowerBand() const { return m_lowerBand; }
    void SetLowerBand(double level) { m_lowerBand = level; }
    platform::ui::COLORREF GetUpperBandColor() const { return m_upperBandColor; }
    void SetUpperBandColor(platform::ui::COLORREF color);
    platform::ui::COLORREF GetLowerBandColor() const { return m_lowerBandColor; }
    void SetLowerBandColor(platform::ui::COLORREF color);
    // The style values, display type, bands and decimals back to a new
    // field's; the level set is kept.
    void ResetStyle();

    // The field whose value at offset 0 the study copies into this one
    // before each run of the script; null for none. Not owned: whoever
    // deletes that field clears this first.
    CScriptField* GetCopySource() const { return m_copySource; }
    void SetCopySource(CScriptField* field) { m_copySource = field; }

    // The automation face the scripting layer attached; null until then.
    CScriptFace* GetFace() const { return m_face.get(); }
    void SetFace(std::unique_ptr<CScriptFace> face) { m_face = std::move(face); }

    // The running windows of the averages a script extends this field with,
    // bar by bar, and the source and offset they belong to.
    struct AverageWindow {
        const CSeries* source = nullptr;
        int32_t offset = 0;
        SmaState simple;
        AmaState adaptive;
        // What the last extension found at the source's end and left at
        // the field's (the source's count and last value, the field's
        // count and last value), and the average's parameters.
        struct End {
            int32_t parameters[4] = {-1, 0, 0, 0};
            int32_t count = -1;
            int32_t written = -1;
            double input = 0.0;
            double output = 0.0;
        } end;
        // The exponential average's run, kept while no script rewrites the
        // field (whose last average the plain run reads back) nor, before
        // the seed, the source: their rewrite counts when it was kept.
        EmaState exponential;
        uint32_t fieldRewrites = 0;
        uint32_t sourceRewrites = 0;
    };
    AverageWindow& GetAverageWindow() { return m_averageWindow; }

private:
    // The bar the offset addresses; may lie outside the series.
    int64_t BarAt(int32_t offset) const { return int64_t{*m_currentBar} - offset; }

    CSeries* m_series = nullptr;
    int32_t m_index = -1;
    CScriptSource* m_source = nullptr;
    int32_t m_ownBar = -1;
    const int32_t* m_currentBar = &m_ownBar;
    bool m_readOnly = false;
    bool m_hidden = false;  // of a read-only field only
    int32_t m_displayType = 0;
    CPlotStyle m_style;
    double m_upperBand = 75.0;
    double m_lowerBand = 25.0;
    platform::ui::COLORREF m_upperBandColor = 0xC0C0C0;
    platform::ui::COLORREF m_lowerBandColor = 0xC0C0C0;
    int32_t m_decimals = 4;
    CScriptField* m_copySource = nullptr;
    uint32_t m_rewrites = 0;
    // Last, so the face detaches before anything else of the field goes.
    std::unique_ptr<CScriptFace> m_face;
    AverageWindow m_averageWindow;
};
