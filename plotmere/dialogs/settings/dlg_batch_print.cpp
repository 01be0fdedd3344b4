/*
 * Edits a batch set-up with the two list boxes as the working copy: moves and loads change only
 * the controls, and Values().batch is replaced only on OK. The batch list leads and the available
 * list is derived from it, by leaving out the reports already batched. ListedBatch reads the order
 * on screen, dragged rows included, for OK, for saving and for that derivation.
 */
#include "plotmere/dialogs/settings/dlg_batch_print.h"

#include <algorithm>
#include <cctype>

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/settings/batch_print_list_file.h"
#include "plotmere/dialogs/settings/file_prompts.h"

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has, which
// would run past a shorter b. "Tech" equals "TECH" but not "Technology". The casts are needed
// since std::tolower is undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const dialogs::DialogDecl& CDlgBatchPrint::Declaration() {
    using namespace dialogs::decl;
    // The rule at the end ties the starting page and the restart box to the page numbers box: they
    // are enabled while it is 1.
    static const dialogs::DialogDecl decl{
        IDD,
        "Setup Batch Print",
        dialogs::BaseKind::kPlain,
        Join({InGroup("Batch Print Reports",
                      {WithSize(DragList(kIdBatch, ""), 200, 200), Button(kIdRemove, "Remove >>")}),
              InGroupBeside("Available Reports", {WithSize(ListBox(kIdAvailable, ""), 200, 200),
                                                  Button(kIdAdd, "<< Add")}),
              {Check(kIdPageNumbers, "Print page numbers starting at:"),
               Beside(IntEdit(kIdStartingPage, "", dialogs::Range{1, 1000}), kIdPageNumbers),
               Check(kIdRestart, "Restart numbering for each report."), Button(kIdLoad, "Load..."),
               Beside(Button(kIdSave, "Save..."), kIdLoad)},
              OkCancel()}),
        {{dialogs::ControlRule::Effect::kEnable,
          kIdPageNumbers,
          {1},
          {kIdStartingPage, kIdRestart}}}};
    return decl;
}

CDlgBatchPrint::CDlgBatchPrint()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdPageNumbers, &BatchPrintValues::pageNumbers),
                                  dialogs::Bind(kIdStartingPage, &BatchPrintValues::startingPage),
                                  dialogs::Bind(kIdRestart, &BatchPrintValues::restart)}) {}

void CDlgBatchPrint::OnFillLists() {
    ShowBatch(Values().batch);
}

bool CDlgBatchPrint::OnCommand(int32_t id) {
    switch (id) {
        case kIdAdd:
        case kIdAvailable:  // a double click on a report
            Move(kIdAvailable, kIdBatch);
            return true;
        case kIdRemove:
        case kIdBatch:
            Move(kIdBatch, kIdAvailable);
            return true;
        case kIdSave:
            Save();
            return true;
        case kIdLoad:
            Load();
            return true;
        default:
            return false;
    }
}

// The batch list has no binding, so UpdateData doesn't bring it over and it is read here by hand.
// When UpdateData refuses an entry, the dialog stays open and Values().batch keeps its old order.
void CDlgBatchPrint::OnOK() {
    if (!UpdateData(true)) return;
    Values().batch = ListedBatch();
    EndDialog(dialogs::kIdOk);
}

// Does nothing without a valid selection. The name is read before its row is deleted, as the text
// can't be fetched afterwards. Neither list is rebuilt, so a removed report stays at the end of
// the available ones until RebuildAvailable next restores the offered order.
void CDlgBatchPrint::Move(int32_t from, int32_t to) {
    const int32_t row = Controls().GetCurSel(from);
    if (row < 0 || row >= Controls().GetCount(from)) return;
    const std::string name = Controls().GetItemText(from, row);
    Controls().DeleteString(from, row);
    Controls().AddString(to, name);
}

void CDlgBatchPrint::ShowBatch(const std::vector<std::string>& batch) {
    Controls().ResetContent(kIdBatch);
    for (const std::string& name : batch) Controls().AddString(kIdBatch, name);
    RebuildAvailable();
}

// Names are matched whole: a report whose name only begins a batched one's
// ("Tech" beside "Technology") is still offered.
void CDlgBatchPrint::RebuildAvailable() {
    const std::vector<std::string> batch = ListedBatch();
    Controls().ResetContent(kIdAvailable);
    for (const std::string& report : Values().reports) {
        const bool batched = std::any_of(batch.begin(), batch.end(), [&](const std::string& name) {
            return SameName(name, report);
        });
        if (!batched) Controls().AddString(kIdAvailable, report);
    }
}

std::vector<std::string> CDlgBatchPrint::ListedBatch() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Controls().GetCount(kIdBatch); ++i) {
        names.push_back(Controls().GetItemText(kIdBatch, i));
    }
    return names;
}

void CDlgBatchPrint::Save() {
    std::string path;
    if (!dialogs::PromptFile(dialogs::FileKind::kBatchList, true, path)) return;
    // A starting number OK would refuse is saved as it was last taken.
    for (const int32_t id : {kIdPageNumbers, kIdStartingPage, kIdRestart}) StoreOne(id);
    // The reports come from the list box, since Values().batch still holds the order from before
    // the dialog's edits.
    const BatchPrintList list{Values().pageNumbers, Values().startingPage, Values().restart,
                              ListedBatch()};
    std::string error;
    if (!SaveBatchPrintList(path, list, &error)) {
        MessageBox("The file " + path + " could not be saved.\n" + error);
    }
}

void CDlgBatchPrint::Load() {
    std::string path;
    if (!dialogs::PromptFile(dialogs::FileKind::kBatchList, false, path)) return;
    std::string error;
    const std::optional<BatchPrintList> list = LoadBatchPrintList(path, &error);
    if (!list) {
        MessageBox("The file " + path + " could not be loaded.\n" + error);
        return;
    }
    // The loaded numbering goes into the controls, not into Values(), so it counts only once OK or
    // a save stores it.
    Controls().SetCheck(kIdPageNumbers, list->pageNumbers != 0 ? 1 : 0);
    Controls().SetText(kIdStartingPage, std::to_string(list->startingPage));
    Controls().SetCheck(kIdRestart, list->restart != 0 ? 1 : 0);
    // No report list and an empty one differ: without one the batch rows stay and only the
    // available list is derived anew, while an empty list clears the batch and so offers every
    // report.
    if (list->reports) {
        ShowBatch(*list->reports);
    } else {
        RebuildAvailable();
    }
    // The page numbers box may have changed above, so the enabling of the two controls that depend
    // on it is brought into line.
    ApplyRules();
}
