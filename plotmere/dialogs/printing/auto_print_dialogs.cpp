/*
 * Sets up an automatic print job: which printer, how many copies, what page layout and, in the
 * custom dialog, which symbols. The base class moves simple fields through bindings and handles
 * the printer, page grid and starting page by hand, filling them in OnInitDone and reading them in
 * OnOK. OnOK also calls ReadBackOwn, where the custom dialog collects its grid, and then opens the
 * printer, leaving the result in m_job for TakePrintJob. Import, Export and Clear work on the grid
 * alone, so the symbol list in Values() changes only on OK.
 */
#include "plotmere/dialogs/printing/auto_print_dialogs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/format/charts_per_page.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/printing/print_layout_controls.h"
#include "plotmere/dialogs/printing/symbol_lines.h"
#include "plotmere/dialogs/settings/file_prompts.h"

namespace layout = dialogs::print_layout;
using platform::ui::GetPrintDialogService;

namespace {

constexpr dialogs::Range kCopies{1, 9999};
// A symbol list file larger than this is not a symbol list.
constexpr size_t kLargestSymbolFile = 16u << 20;

// The whole number a layout edit starts with (blanks and a sign first);
// `otherwise` for a text that doesn't start with one.
int32_t LeadingNumber(std::string_view text, int32_t otherwise) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument) return otherwise;
    // On overflow from_chars leaves value unchanged, so the sign has to come from the text itself.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? INT32_MIN : INT32_MAX;
    // A number that fits 64 bits but not 32 is held at the limit: 3000000000 gives 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Never refuses a text: "0" and "abc" give 1, "250" gives 100.
int32_t GridCount(const std::string& text) {
    const auto range = layout::kGridRange;
    return std::clamp(LeadingNumber(text, 1), static_cast<int32_t>(range.min),
                      static_cast<int32_t>(range.max));
}

}  // namespace

// The printer, charts per page, columns, rows, starting page and symbols have no binding here; a
// new field of that kind needs a line in both OnInitDone and OnOK.
CAutoPrintDialogBase::CAutoPrintDialogBase(const dialogs::DialogDecl& decl)
    : BoundDialog(decl, {dialogs::Bind(kIdCopies, &AutoPrintValues::copies),
                         dialogs::Bind(kIdCollate, &AutoPrintValues::collate),
                         dialogs::Bind(layout::kIdWorkspace, &AutoPrintValues::workspace),
                         dialogs::Bind(layout::kIdUseCurrent, &AutoPrintValues::useCurrent),
                         dialogs::Bind(layout::kIdPrintTitle, &AutoPrintValues::printTitle),
                         dialogs::Bind(layout::kIdTitle, &AutoPrintValues::title),
                         dialogs::Bind(layout::kIdPageNumbers, &AutoPrintValues::pageNumbers),
                         dialogs::Bind(layout::kIdMakeDefault, &AutoPrintValues::makeDefault)}) {}

dialogs::decl::Controls CAutoPrintDialogBase::PrinterControls() {
    using namespace dialogs::decl;
    return Join(
        {InGroup("Printer", {WithSize(DropList(kIdPrinter, "Name:"), 260, 0)}),
         InGroup("Copies",
                 Join({IntEditWithSpin(kIdCopies, "Number of copies:", kIdCopiesSpin, kCopies),
                       {Check(kIdCollate, "Collate")}}))});
}

// The title controls go between the title check box and the page numbers; the plain dialog passes
// none. Columns, rows and starting page are unchecked texts here, because OnOK forces them into
// range instead of refusing them.
dialogs::decl::Controls CAutoPrintDialogBase::LayoutControls(dialogs::decl::Controls title) {
    using namespace dialogs::decl;
    return InGroup("Layout",
                   Join({layout::WorkspaceControls(),
                         layout::PerPageControls(/*checked=*/false),
                         {Check(layout::kIdPrintTitle, "Print report title.")},
                         std::move(title),
                         layout::PageNumberControls(/*checked=*/false),
                         {Check(layout::kIdMakeDefault, "Make these settings the default.")}}));
}

std::vector<dialogs::ControlRule> CAutoPrintDialogBase::LayoutRules() {
    return layout::Rules();
}

// The printer names must be in the list before OnInitDone looks for the one to select.
void CAutoPrintDialogBase::OnFillLists() {
    for (const std::string& name : GetPrintDialogService().PrinterNames()) {
        Controls().AddString(kIdPrinter, name);
    }
}

void CAutoPrintDialogBase::OnInitDone() {
    // An empty name stands for the application's current printer, which is shown selected by its
    // own name.
    const std::string printer =
        Values().printer.empty() ? GetPrintDialogService().CurrentPrinterName() : Values().printer;
    // A printer that is no longer in the list matches nothing, and no selection is made here.
    for (int32_t i = 0; i < Controls().GetCount(kIdPrinter); ++i) {
        if (Controls().GetItemText(kIdPrinter, i) == printer) Controls().SetCurSel(kIdPrinter, i);
    }
    Controls().SetCurSel(layout::kIdPerPage, ChartsPerPageToIndex(Values().perPage));
    Controls().SetText(layout::kIdColumns, std::to_string(Values().columns));
    Controls().SetText(layout::kIdRows, std::to_string(Values().rows));
    Controls().SetText(layout::kIdStartingPage, std::to_string(Values().startingPage));
}

// Only the browse button is handled; the derived dialog passes on what it doesn't know itself.
bool CAutoPrintDialogBase::OnCommand(int32_t id) {
    if (id != layout::kIdBrowse) return false;
    dialogs::BrowseForWorkspace(Controls(), layout::kIdWorkspace);
    return true;
}

// Everything is read here, on OK only: a dialog cancelled keeps nothing of
// what was typed or imported.
void CAutoPrintDialogBase::OnOK() {
    // If a bound field is refused, the dialog stays open and none of the fields below are read.
    if (!UpdateData(true)) return;
    AutoPrintValues& values = Values();
    const int32_t printer = Controls().GetCurSel(kIdPrinter);
    // With nothing selected the name becomes empty, which again means the current printer.
    values.printer = printer >= 0 ? Controls().GetItemText(kIdPrinter, printer) : std::string();
    const int32_t perPage = IndexToChartsPerPage(Controls().GetCurSel(layout::kIdPerPage));
    // A negative result means no choice, and the value that came in is kept.
    if (perPage >= 0) values.perPage = perPage;
    values.columns = GridCount(Controls().GetText(layout::kIdColumns));
    values.rows = GridCount(Controls().GetText(layout::kIdRows));
    values.startingPage = LeadingNumber(Controls().GetText(layout::kIdStartingPage), 1);
    // Comes before the printer is opened, so the values are complete by the time the dialog can
    // end.
    ReadBackOwn();
    // The job is kept even when it holds no printer: for a printer other than the PDF entry the
    // dialog still ends as OK, and the caller finds out from the job. When the PDF entry returns
    // to the dialog, the next OK reads all fields again and replaces m_job.
    m_job = GetPrintDialogService().OpenPrinter(values.printer, values.copies, values.collate != 0);
    // The PDF file's name was asked for and not given: back to this dialog.
    if (!m_job.printer && values.printer == platform::ui::kPrintToPdfName) return;
    EndDialog(dialogs::kIdOk);
}

const dialogs::DialogDecl& CAutoPrintDialog::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{IDD, "Print", dialogs::BaseKind::kPlain,
                                          Join({PrinterControls(), LayoutControls({}), OkCancel()}),
                                          LayoutRules()};
    return decl;
}

CAutoPrintDialog::CAutoPrintDialog() : CAutoPrintDialogBase(Declaration()) {}

const dialogs::DialogDecl& CAutoPrintCustomDialog::Declaration() {
    using namespace dialogs::decl;
    // Built in a lambda so that one more rule can be added to the shared ones before the
    // declaration becomes const.
    static const dialogs::DialogDecl decl = [] {
        dialogs::DialogDecl d{
            IDD, "Print", dialogs::BaseKind::kPlain,
            Join({PrinterControls(),
                  LayoutControls({Beside(WithSize(TextEdit(layout::kIdTitle, ""), 180, 0),
                                         layout::kIdPrintTitle)}),
                  InGroupBeside("Symbols",
                                {Custom(kIdGrid, CEditGridCtrl::kClassName, "", 160, 300),
                                 Button(kIdImport, "Import..."), Button(kIdExport, "Export..."),
                                 Button(kIdClear, "Clear")}),
                  OkCancel()}),
            LayoutRules()};
        // The title text is enabled only while its check box has the value 1.
        d.rules.push_back({dialogs::ControlRule::Effect::kEnable,
                           layout::kIdPrintTitle,
                           {1},
                           {layout::kIdTitle}});
        return d;
    }();
    return decl;
}

CAutoPrintCustomDialog::CAutoPrintCustomDialog() : CAutoPrintDialogBase(Declaration()) {}

void CAutoPrintCustomDialog::OnInitDone() {
    // The base part selects the printer and fills the layout fields; the grid is this class's own
    // addition.
    CAutoPrintDialogBase::OnInitDone();
    CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(kIdGrid);
    if (grid == nullptr) return;
    grid->RegisterDropTarget();
    // The column has to exist before ShowSymbols writes cells into it.
    grid->AddColumn("Symbol List", 1.0);
    ShowSymbols(Values().symbols);
    // ShowSymbols marks the grid as modified, which is right for Import and Clear but not for the
    // first filling, so the mark is taken off again.
    grid->SetModified(false);
}

bool CAutoPrintCustomDialog::OnCommand(int32_t id) {
    switch (id) {
        case kIdImport:
            Import();
            return true;
        case kIdExport:
            Export();
            return true;
        case kIdClear:
            ShowSymbols({});
            return true;
        default:
            return CAutoPrintDialogBase::OnCommand(id);
    }
}

void CAutoPrintCustomDialog::ReadBackOwn() {
    // Without a grid the symbols stay as they came; GridSymbols alone would return an empty list
    // and wipe them.
    if (CustomControl<CEditGridCtrl>(kIdGrid) != nullptr) Values().symbols = GridSymbols();
}

// The symbols in rows of their own and the empty row to type into.
void CAutoPrintCustomDialog::ShowSymbols(const std::vector<std::string>& symbols) {
    CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(kIdGrid);
    if (grid == nullptr) return;
    // Three symbols give four rows, and an empty list leaves just the row to type into.
    grid->SetRowCount(static_cast<int32_t>(symbols.size()) + 1);
    for (size_t row = 0; row < symbols.size(); ++row) {
        grid->SetCell(0, static_cast<int32_t>(row), symbols[row]);
    }
    grid->SetModified(true);
    grid->Invalidate();
}

// Reads what the grid holds now, skipping empty cells and keeping order and duplicates. A missing
// grid gives an empty list.
std::vector<std::string> CAutoPrintCustomDialog::GridSymbols() {
    std::vector<std::string> symbols;
    const CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(kIdGrid);
    std::string cell;
    for (int32_t row = 0; grid != nullptr && row < grid->GetRowCount(); ++row) {
        if (grid->GetCell(0, row, cell) && !cell.empty()) symbols.push_back(cell);
    }
    return symbols;
}

void CAutoPrintCustomDialog::Import() {
    std::string path;
    // The false asks for a file to open; Export passes true for one to save. Cancelling leaves the
    // grid alone.
    if (!dialogs::PromptFile(dialogs::FileKind::kText, false, path)) return;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kLargestSymbolFile)) {
        MessageBox("The file " + path + " could not be read.");
        return;
    }
    // bytes must live until SymbolLines returns, as it reads through a view; the strings it
    // returns are copies.
    std::vector<std::string> symbols =
        SymbolLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An empty line would only make a row that OK drops.
    std::erase(symbols, std::string());
    // Reached only after a successful read, so a failed import doesn't lose the symbols already
    // listed.
    ShowSymbols(symbols);
}

void CAutoPrintCustomDialog::Export() {
    std::string path;
    if (!dialogs::PromptFile(dialogs::FileKind::kText, true, path)) return;
    // Taken from the grid and not from Values(), so edits not yet confirmed with OK are exported
    // too.
    const std::string text = SymbolListText(GridSymbols());
    if (!ReplaceWholeFile(path,
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        MessageBox("The file " + path + " could not be written.");
    }
}
