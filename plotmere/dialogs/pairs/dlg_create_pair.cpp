/*
 * Edits one pair in a modal dialog. Only the name and folder are bound to controls; the two grids
 * and the multipliers are filled by hand in OnInitDone. Save reads everything back itself, the
 * bound fields too, and writes to Values() only after the name has passed its checks, so a refused
 * name changes nothing there. Imports go into a grid and not into the pair, which means that
 * imported legs reach Values() through Save like typed ones.
 */
#include "plotmere/dialogs/pairs/dlg_create_pair.h"

#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/format/number_parse.h"
#include "plotmere/core/format/symbol_chars.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/pairs/imported_legs.h"
#include "plotmere/dialogs/pairs/weight_text.h"

namespace {

constexpr int32_t kGridWidth = 200;
constexpr int32_t kGridHeight = 150;
// A symbol list is a few lines a symbol; anything near this is not one.
constexpr size_t kLargestListFile = 16 * 1024 * 1024;

// A multiplier or weight as typed; 0 (or no number) weighs 1.
double WeightOf(const std::string& text) {
    const double value = ParseNumber(text);
    return value == 0.0 ? 1.0 : value;
}

// Drops blanks and tabs at both ends; a text of nothing else gives an empty string, which Save
// then refuses as a missing name.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For "  AB " first is 2 and the last non-blank is at 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Both sides have the same three controls and differ only in their ids, which must be distinct
// because OnCommand and Save tell the sides apart by them.
dialogs::decl::Controls Side(int32_t gridId, int32_t multiplierId, int32_t importId) {
    using namespace dialogs::decl;
    return {Custom(gridId, CEditGridCtrl::kClassName, "", kGridWidth, kGridHeight),
            TextEdit(multiplierId, "Muliplier:"), Button(importId, "Import List...")};
}

// Meant to run once per grid, since it adds the columns as well as the rows.
void ShowLegs(CEditGridCtrl& grid, const std::vector<CPairLeg>& legs) {
    grid.AddColumn("Symbol", 0.6);
    grid.AddColumn("Mult", 0.4);
    // One row more than there are legs: two legs give three rows. The extra one is the empty input
    // row, which ImportList counts on finding last.
    grid.SetRowCount(static_cast<int32_t>(legs.size()) + 1);
    for (size_t i = 0; i < legs.size(); ++i) {
        grid.SetCell(0, static_cast<int32_t>(i), legs[i].symbol);
        grid.SetCell(1, static_cast<int32_t>(i), WeightText(legs[i].weight));
    }
}

// Rows without a symbol are skipped, whatever their weight, which also drops the empty input row.
// A missing grid gives no legs.
std::vector<CPairLeg> LegsOf(const CEditGridCtrl* grid) {
    std::vector<CPairLeg> legs;
    if (grid == nullptr) return legs;
    for (int32_t row = 0; row < grid->GetRowCount(); ++row) {
        // Fresh strings for each row, so a cell that yields nothing can't pass on the text of the
        // row before.
        std::string symbol;
        std::string weight;
        grid->GetCell(0, row, symbol);
        grid->GetCell(1, row, weight);
        if (!symbol.empty()) legs.push_back({symbol, WeightOf(weight)});
    }
    return legs;
}

}  // namespace

const dialogs::DialogDecl& CDlgCreatePair::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Create Pair",
        dialogs::BaseKind::kPlain,
        Join({{TextEdit(kIdName, "Pair Name:"), TextEdit(kIdFolder, "Folder:")},
              InGroup("Long Side", Side(kIdLongGrid, kIdLongMultiplier, kIdImportLong)),
              InGroupBeside("Short Side", Side(kIdShortGrid, kIdShortMultiplier, kIdImportShort)),
              {FooterButton(kIdSave, "Save"), Button(dialogs::kIdCancel, "Cancel")}}),
        {}};
    return decl;
}

CDlgCreatePair::CDlgCreatePair()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdName, &CPairSeries::name),
                                  dialogs::Bind(kIdFolder, &CPairSeries::group)}) {}

void CDlgCreatePair::OnInitDone() {
    for (const int32_t id : {kIdLongGrid, kIdShortGrid}) {
        if (CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(id)) {
            grid->RegisterDropTarget();
            ShowLegs(*grid, id == kIdLongGrid ? Values().longLegs : Values().shortLegs);
        }
    }
    Controls().SetText(kIdLongMultiplier, WeightText(Values().longMultiplier));
    Controls().SetText(kIdShortMultiplier, WeightText(Values().shortMultiplier));
}

// Commands not handled here return false and are left to the dialog engine.
bool CDlgCreatePair::OnCommand(int32_t id) {
    switch (id) {
        case kIdSave:
        case dialogs::kIdOk:  // Enter ends the dialog only through the name checks
            Save();
            return true;
        case kIdImportLong:
            ImportList(kIdLongGrid);
            return true;
        case kIdImportShort:
            ImportList(kIdShortGrid);
            return true;
        default:
            return false;
    }
}

void CDlgCreatePair::Save() {
    std::string name = Trimmed(Controls().GetText(kIdName));
    // A lone '#' is the prefix without a name, so it counts as empty.
    if (name.empty() || name == "#") {
        MessageBox("You must name this pair\nFormat is #NAME");
        Controls().SetFocus(kIdName);
        return;
    }
    // The name is checked as typed, before the prefix is added and before Values() is touched.
    if (HasBadSymbolChars(name)) {
        MessageBox("Your pair name contains illegal characters");
        Controls().SetFocus(kIdName);
        return;
    }
    // "ABC" becomes "#ABC" while "#ABC" stays as it is. front() needs the check for an empty name
    // above.
    if (name.front() != '#') name.insert(name.begin(), '#');
    CPairSeries& pair = Values();
    pair.name = name;
    pair.group = Controls().GetText(kIdFolder);
    if (pair.group.empty()) pair.group = "MyPairs";
    pair.longMultiplier = WeightOf(Controls().GetText(kIdLongMultiplier));
    pair.shortMultiplier = WeightOf(Controls().GetText(kIdShortMultiplier));
    pair.longLegs = LegsOf(CustomControl<CEditGridCtrl>(kIdLongGrid));
    pair.shortLegs = LegsOf(CustomControl<CEditGridCtrl>(kIdShortGrid));
    // Ends the dialog directly: the values, bound ones included, were already read above.
    EndDialog(dialogs::kIdOk);
}

// Appends to the side's grid and keeps the rows already there. A cancelled prompt or an unreadable
// file leaves the grid as it was.
void CDlgCreatePair::ImportList(int32_t gridId) {
    CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(gridId);
    if (grid == nullptr) return;
    platform::ui::FileDialogRequest request;
    request.filter = "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||";
    request.defaultExtension = "txt";
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk) {
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(request.path, bytes, kLargestListFile)) {
        MessageBox("The file " + request.path + " could not be read.");
        return;
    }
    // A view into bytes, which must outlive the parsing; the legs that come back own their
    // strings.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const ImportedLeg& leg : ParseImportedLegs(text)) {
        // The last row is the empty input row; filling it appends the next.
        const int32_t row = grid->GetRowCount() - 1;
        grid->SetCell(0, row, leg.symbol);
        grid->SetCell(1, row, leg.weight);
    }
    grid->SetModified(true);
}
