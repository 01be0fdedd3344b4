/*
 * Builds the three colour pages from tables. Each table row gives both a combo in the page's
 * declaration and a ColorField that ties the combo's id to an index into ThemeColors, so the two
 * can't drift apart. LoadFrom copies the chart's colours into the fields, DoDataExchange moves
 * them between fields and combos, and StoreTo writes them back, so an edit has to be exchanged
 * before it is stored.
 */
#include "plotmere/dialogs/colors/color_page.h"

#include "plotmere/dialogs/engine/decl_builders.h"

using dialogs::ControlDecl;
using dialogs::DialogDecl;
using namespace dialogs::decl;

namespace {

// One row of a page's table. The color member is an index into ThemeColors, not a colour value,
// and an empty group leaves the combo outside any group box. The strings are not owned; the tables
// pass literals.
struct Entry {
    size_t color;
    int32_t id;
    const char* label;
    const char* group;
    bool allowNone;
};

// The page's controls in their order on the page, and the fields behind them.
DialogDecl MakeDecl(int32_t templateId, const char* caption, const std::vector<Entry>& entries) {
    DialogDecl decl;
    decl.templateId = templateId;
    decl.caption = caption;
    for (const Entry& e : entries) {
        ControlDecl control = ColorCombo(e.id, e.label, e.allowNone);
        control.group = e.group;
        decl.controls.push_back(std::move(control));
    }
    return decl;
}

// The values start at 0 and mean nothing until LoadFrom has run.
std::vector<ColorField> MakeFields(const std::vector<Entry>& entries) {
    std::vector<ColorField> fields;
    for (const Entry& e : entries) fields.push_back({e.color, e.id});
    return fields;
}

// An id need only be unique within its page: 1089 is "Above Close:" here and the right scale's
// background on the Scales page. No colour index appears twice, here or across the three tables,
// so the order in which pages are stored doesn't matter.
const std::vector<Entry>& ChartsEntries() {
    static const std::vector<Entry> entries{
        {7, 1081, "OHLC Bars:", "", false},
        {0, 1087, "Background Start:", "", false},
        {1, 1088, "Background End:", "", false},
        {3, 1095, "Grid:", "", true},
        {8, 1082, "Up:", "Candlesticks", false},
        {9, 1083, "Down:", "Candlesticks", false},
        {10, 1103, "Wick:", "Candlesticks", false},
        {33, 1316, "Up:", "Heikin-Ashi", false},
        {34, 1093, "Down:", "Heikin-Ashi", false},
        {35, 1104, "Wick:", "Heikin-Ashi", false},
        {11, 1084, "Close:", "Line", false},
        {12, 1085, "High:", "Line", true},
        {13, 1086, "Low:", "Line", true},
        {21, 1089, "Above Close:", "Equivolume", false},
        {22, 1090, "Below Close:", "Equivolume", false},
        {23, 1091, "Outline:", "Equivolume", false},
    };
    return entries;
}

// Row order sets the order on the page, not the index order: 25 and 24 come before 6 and 2. Rows
// of one group are kept together.
const std::vector<Entry>& ScalesEntries() {
    static const std::vector<Entry> entries{
        {25, 1092, "Text:", "Left Scale", false},
        {24, 1093, "Background:", "Left Scale", false},
        {6, 1108, "Text:", "Right Scale", false},
        {2, 1089, "Background:", "Right Scale", false},
        {26, 1094, "Text:", "Time Scale", false},
        {14, 1090, "Even Years:", "Time Scale", false},
        {15, 1091, "Odd Years:", "Time Scale", false},
        {20, 1104, "Grayed Label:", "Time Scale", false},
    };
    return entries;
}

const std::vector<Entry>& CrosshairsEntries() {
    static const std::vector<Entry> entries{
        {4, 1096, "Crosshairs:", "", false},
        {5, 1097, "Anchor Line:", "", false},
        {16, 1098, "Background:", "Window", false},
        {17, 1099, "Text:", "Window", false},
        {18, 1100, "Difference - Positive:", "Window", false},
        {19, 1101, "Difference - Negative:", "Window", false},
    };
    return entries;
}

}  // namespace

CColorPage::CColorPage(const DialogDecl& decl, std::vector<ColorField> fields)
    : Dialog(decl), m_fields(std::move(fields)) {}

// The index is used unchecked, so every table entry must lie within ThemeColors.
void CColorPage::LoadFrom(const ThemeColors& colors) {
    for (ColorField& field : m_fields) field.value = colors[field.color];
}

void CColorPage::StoreTo(ThemeColors& colors) const {
    // Writes only this page's indices, so several pages can store into the same ThemeColors in
    // turn.
    for (const ColorField& field : m_fields) colors[field.color] = field.value;
}

// Changes the field, not the combo, which follows at the next data exchange. The search can stop
// at the first match because a page holds each colour once.
bool CColorPage::SetField(size_t color, platform::ui::COLORREF value) {
    for (ColorField& field : m_fields) {
        if (field.color != color) continue;
        field.value = value;
        return true;
    }
    return false;
}

void CColorPage::DoDataExchange(dialogs::DataExchange& dx) {
    Dialog::DoDataExchange(dx);
    // Bound by reference to the element in m_fields, so that an exchange can write the chosen
    // colour into it.
    for (ColorField& field : m_fields) dx.Bind(field.controlId, field.value);
}

const DialogDecl& CColorPageCharts::Declaration() {
    static const DialogDecl decl = MakeDecl(kTemplateId, "Charts", ChartsEntries());
    return decl;
}

// Declaration is static and so can be called before the base is constructed. It and MakeFields
// read the same table, which gives each combo its field.
CColorPageCharts::CColorPageCharts() : CColorPage(Declaration(), MakeFields(ChartsEntries())) {}

const DialogDecl& CColorPageScales::Declaration() {
    static const DialogDecl decl = MakeDecl(kTemplateId, "Scales", ScalesEntries());
    return decl;
}

CColorPageScales::CColorPageScales() : CColorPage(Declaration(), MakeFields(ScalesEntries())) {}

const DialogDecl& CColorPageCrosshairs::Declaration() {
    static const DialogDecl decl = MakeDecl(kTemplateId, "Crosshairs", CrosshairsEntries());
    return decl;
}

CColorPageCrosshairs::CColorPageCrosshairs()
    : CColorPage(Declaration(), MakeFields(CrosshairsEntries())) {}
