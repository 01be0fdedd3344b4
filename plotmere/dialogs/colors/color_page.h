#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plotmere/core/chart_data/theme_colors.h"
#include "plotmere/dialogs/engine/dialog.h"

// One chart colour edited by one colour combo of a page.
struct ColorField {
    size_t color;  // index into the chart's 36 colours
    int32_t controlId;
    platform::ui::COLORREF value = 0;
};

// A page of the "Colors" sheet: colour combos bound to fields, each field one
// of the chart's colours. The sheet copies colours in and out of the fields;
// the page exchanges the fields with its combos.
class CColorPage : public dialogs::Dialog {
public:
    CColorPage(const dialogs::DialogDecl& decl, std::vector<ColorField> fields);

    // Takes (or gives back) the colours this page edits; the rest are untouched.
    void LoadFrom(const ThemeColors& colors);
    void StoreTo(ThemeColors& colors) const;
    // False when the page does not edit that colour.
    bool SetField(size_t color, platform::ui::COLORREF value);
    const std::vector<ColorField>& Fields() const { return m_fields; }

protected:
    void DoDataExchange(dialogs::DataExchange& dx) override;

private:
    std::vector<ColorField> m_fields;
};

class CColorPageCharts final : public CColorPage {
public:
    static constexpr int32_t kTemplateId = 103;
    static const dialogs::DialogDecl& Declaration();
    CColorPageCharts();
};

class CColorPageScales final : public CColorPage {
public:
    static constexpr int32_t kTemplateId = 104;
    static const dialogs::DialogDecl& Declaration();
    CColorPageScales();
};

class CColorPageCrosshairs final : public CColorPage {
public:
    static constexpr int32_t kTemplateId = 105;
    static const dialogs::DialogDecl& Declaration();
    CColorPageCrosshairs();
};
