#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/print/print_dialog.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// What the auto-print dialogs edit: the printer with its copies, and the
// layout the workspace is printed in. The caller fills it from its settings
// and takes it back only after OK.
struct AutoPrintValues {
    // The printer chosen; empty for the application's current one.
    std::string printer;
    int32_t copies = 1;  // 1..9999
    int32_t collate = 0;

    std::string workspace;
    int32_t useCurrent = 0;
    // Charts per page: 0 (custom: columns x rows), 1, 2, 4, 6, 8 or 9. A
    // value between them shows as the next choice up; one above 9 shows as
    // none and comes back unchanged when nothing is chosen.
    int32_t perPage = 1;
    int32_t columns = 1;  // forced into 1..100 on OK
    int32_t rows = 1;
    int32_t printTitle = 0;
    int32_t pageNumbers = 0;
    int32_t startingPage = 1;
    int32_t makeDefault = 0;

    // The custom dialog's title text and symbol list; after OK the list
    // holds the grid's non-empty cells in row order.
    std::string title;
    std::vector<std::string> symbols;
};

// The print set-up of automatic printing: the printer, its copies and
// collation, and the "Layout" group. OK reads every value back (columns and
// rows forced into 1..100, a column, row or starting page that is not a
// number giving 1) and opens the chosen printer for the job (the PDF entry
// asks for its file first, and a file not given keeps the dialog open);
// Cancel leaves the values as they came.
class CAutoPrintDialogBase : public dialogs::BoundDialog<AutoPrintValues> {
public:
    static constexpr int32_t kIdPrinter = 1139;
    static constexpr int32_t kIdCopies = 1154;
    static constexpr int32_t kIdCopiesSpin = 1155;
    static constexpr int32_t kIdCollate = 1041;

    // After OK: the chosen printer opened for the job, with the copies and
    // collation. No printer in it when the printer can't be found (the
    // caller says so); taken once.
    platform::ui::PrintJob TakePrintJob() { return std::move(m_job); }

protected:
    explicit CAutoPrintDialogBase(const dialogs::DialogDecl& decl);
    // The printer controls and the "Layout" group, without its custom title.
    static std::vector<dialogs::ControlDecl> PrinterControls();
    static std::vector<dialogs::ControlDecl> LayoutControls(
        std::vector<dialogs::ControlDecl> title);
    static std::vector<dialogs::ControlRule> LayoutRules();

    void OnFillLists() override;
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnOK() override;
    // On OK, after the shared values were read back: the dialog's own.
    virtual void ReadBackOwn() {}

private:
    platform::ui::PrintJob m_job;
};

// The auto-print dialog of a report's or list's symbols.
class CAutoPrintDialog final : public CAutoPrintDialogBase {
public:
    static constexpr int32_t IDD = 225;
    static const dialogs::DialogDecl& Declaration();

    CAutoPrintDialog();
};

// The auto-print dialog of the user's own symbol list, edited in its grid
// with one empty row to type into; "Import..." replaces the grid with a
// text file's symbols (each line up to its first space), "Export..." writes
// the non-empty cells one a line, "Clear" empties it. The title text is
// enabled by "Print report title.".
class CAutoPrintCustomDialog final : public CAutoPrintDialogBase {
public:
    static constexpr int32_t IDD = 278;
    static constexpr int32_t kIdGrid = 1263;
    static constexpr int32_t kIdImport = 1264;
    static constexpr int32_t kIdExport = 1265;
    static constexpr int32_t kIdClear = 1267;
    static const dialogs::DialogDecl& Declaration();

    CAutoPrintCustomDialog();

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void ReadBackOwn() override;

private:
    void ShowSymbols(const std::vector<std::string>& symbols);
    std::vector<std::string> GridSymbols();
    void Import();
    void Export();
};
