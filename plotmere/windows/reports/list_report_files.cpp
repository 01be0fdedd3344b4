// The report's copy as a CSV file.
#include <span>

#include "platform/ui/dialog_service.h"
#include "plotmere/core/files/file_problem.h"
#include "plotmere/core/files/whole_file.h"
#include "plotmere/core/format/file_names.h"
#include "plotmere/windows/market_services.h"
#include "plotmere/windows/reports/list_report_wnd.h"
#include "plotmere/windows/reports/report_csv.h"

using namespace platform::ui;

namespace {

constexpr const char* kCsvFilter = "Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||";

}  // namespace

// Returns true only once the file is written. A cancelled dialog returns false silently, while a
// report without data and a failed write each show a message.
bool CListReportWnd::ExportCsv() {
    if (!m_copy || m_copy->GetColumnCount() == 0 || m_copy->GetRowCount() == 0) {
        ReportFileProblem("No data to export.");
        return false;
    }
    const MarketServices& market = GetMarketServices();
    FileDialogRequest request;
    request.save = true;
    // The caption names the file; what a file name can't hold is replaced.
    request.path = m_copy->caption;
    SanitizeFileName(request.path);
    // Both folder callbacks may be unset, so each is tested before its call; without one the
    // dialog gets an empty initial folder.
    request.initialFolder = market.lastFolder ? market.lastFolder() : std::string();
    request.filter = kCsvFilter;
    request.defaultExtension = "csv";
    if (GetDialogService().PromptFileName(nullptr, request) != kIdOk) return false;
    // Handed over before the write, so the choice is remembered even when writing fails. It is the
    // full path, not just the folder.
    if (market.setLastFolder) market.setLastFolder(request.path);
    const std::string text = ReportCsvText(*m_copy);
    // The span only views text, which must outlive the call; its length leaves out the terminating
    // zero.
    if (!ReplaceWholeFile(request.path, std::span(reinterpret_cast<const uint8_t*>(text.data()),
                                                  text.size()))) {
        ReportFileProblem("The file " + request.path + " could not be written.");
        return false;
    }
    return true;
}
