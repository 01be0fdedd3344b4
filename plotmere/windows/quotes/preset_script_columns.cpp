/*
 * Maps a menu command to a ready script column through one constant table. A command is looked up
 * there; the row found gives its text to CreateScriptColumn and then its title to the column that
 * comes back. The span for listing the presets and the lookup read the same rows, so a preset
 * added to the table reaches both. In each script Calculate calls SetValue only when both inputs
 * differ from INVALID, and the two that divide also test the divisor for 0.
 */
#include "plotmere/windows/quotes/preset_script_columns.h"

#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/quote_column.h"

namespace {

// The texts are the users' own: layouts saved with these columns hold them
// as they are, so they keep their exact wording and line ends.
constexpr PresetScriptColumn kPresets[] = {
    {35042, "Shrs Shrt %Flt",
     "Dim SShort As Object\nDim SFloat As Object\nSub Initialize()\nSetDecimal(102)\n"
     "Set SShort = QQuenlor(\"SharesShort\",\"\")\nSet SFloat = QQuenlor(\"RealFloat\",\"\")\n"
     "End Sub\n\nSub Calculate()\nDim dShort As Double\nDim dFloat As Double\n"
     "dShort = SShort.Value()\ndFloat = SFloat.Value()\n"
     "If dShort <> INVALID And dFloat <> INVALID And dFloat <> 0 Then\n"
     "SetValue((dShort/dFloat)*100)\nEnd If\nEnd Sub"},
    {35068, "Shrt Ratio Chng",
     "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(2)\n"
     "Set Cur = QQuenlor(\"ShortRatio\",\"\")\nSet Prior = QQuenlor(\"PriorShortRatio\",\"\")\n"
     "End Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\n"
     "dCur = Cur.Value()\ndPrior = Prior.Value()\n"
     "If dCur <> INVALID And dPrior <> INVALID Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n"},
    {35063, "Shrt Int Rnk Chng",
     "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(0)\n"
     "Set Cur = QQuenlor(\"ShortRank\",\"\")\nSet Prior = QQuenlor(\"PriorShortRank\",\"\")\n"
     "End Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\n"
     "dCur = Cur.Value()\ndPrior = Prior.Value()\n"
     "If dCur <> INVALID And dPrior <> INVALID Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n"},
    {35065, "Shares Shrt Chng",
     "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(0)\n"
     "Set Cur = QQuenlor(\"SharesShort\",\"\")\nSet Prior = QQuenlor(\"PriorSharesShort\",\"\")\n"
     "End Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\n"
     "dCur = Cur.Value()\ndPrior = Prior.Value()\n"
     "If dCur <> INVALID And dPrior <> INVALID Then\nSetValue(dCur-dPrior)\nEnd If\nEnd Sub\n"},
    {35067, "Shares Shrt %Chng",
     "Dim Cur As Object\nDim Prior As Object\nSub Initialize()\nSetDecimal(102)\n"
     "Set Cur = QQuenlor(\"SharesShort\",\"\")\nSet Prior = QQuenlor(\"PriorSharesShort\",\"\")\n"
     "End Sub\n\nSub Calculate()\nDim dCur As Double\nDim dPrior As Double\n"
     "dCur = Cur.Value()\ndPrior = Prior.Value()\n"
     // Like its sibling's test of dFloat: a prior of 0 has no percentage.
     "If dCur <> INVALID And dPrior <> INVALID And dPrior <> 0 Then\n"
     "SetValue(((dCur-dPrior)/dPrior) * 100)\nEnd If\nEnd Sub\n"},
};

}  // namespace

// The span views the table itself, which has static storage, so the rows and their text pointers
// stay valid for the whole run. Its length comes from the array, so no count has to be kept in
// step here.
std::span<const PresetScriptColumn> PresetScriptColumns() {
    return kPresets;
}

// Searches row by row because the table stands in menu order, not in order of command: 35068 comes
// before 35063. The result points into the table and must not be deleted.
const PresetScriptColumn* FindPresetScriptColumn(int32_t command) {
    for (const PresetScriptColumn& preset : kPresets) {
        if (preset.command == command) return &preset;
    }
    return nullptr;
}

std::unique_ptr<CQuoteColumn> CreatePresetScriptColumn(int32_t command,
                                                       platform::ui::WindowHandle owner) {
    const PresetScriptColumn* preset = FindPresetScriptColumn(command);
    if (preset == nullptr) return nullptr;
    // The creation may give null, so the title is set only on a column that exists; the caller
    // owns what is returned.
    std::unique_ptr<CQuoteColumn> column = CreateScriptColumn(owner, preset->text);
    if (column != nullptr) column->SetTitle(preset->title);
    return column;
}
