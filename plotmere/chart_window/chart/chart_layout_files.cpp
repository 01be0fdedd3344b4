/*
 * Loads and saves a chart's layout through the view, and runs the layout menu commands on top of
 * that. Menu loads go through LoadAsLayout, which drops the file's symbol and placement and then
 * applies the current symbol, while a clone keeps both. Copying a chart passes through a file in
 * the user data folder: CopyChart writes it before asking for the new frame, and LoadClone reads
 * and deletes it.
 */
#include "plotmere/chart_window/chart/chart_layout_files.h"

#include <filesystem>
#include <system_error>

#include "platform/base/folders.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/view_layout_file.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/core/files/file_problem.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/workspace_exception.h"

using namespace platform::ui;

namespace {

constexpr const char* kDamagedFile = "Load Error: The file is damaged or incomplete.";

std::string InUserData(const char* name) {
    return platform::UserDataFolder() + "/" + name;
}

}  // namespace

bool CChartLayoutFiles::LoadLayoutFile(const std::string& path, bool keepSymbol,
                                       bool ignorePlacement) {
    CTaggedFile file;
    if (!file.Open(path, CTaggedFile::kModeRead)) return false;
    // The version item is checked before the chart is touched, so a file that can't be opened or
    // is of another kind leaves the chart as it was.
    const CTaggedItem* first = file.ReadItem();
    if (!first || first->GetTag() != kLayoutFileTagVersion || first->GetType() != CTaggedItem::kInt)
        return false;
    // The version is set before LoadLayout runs, so the record is read with it already known to
    // the file.
    file.SetVersion(first->GetInt());
    m_host.ClearForLoad();
    try {
        m_view.LoadLayout(file, keepSymbol, ignorePlacement);
    } catch (const CWorkspaceException& e) {
        ReportFileProblem(std::string("Load Error: ") + e.what());
        // True although reading failed: the chart has already been cleared and perhaps partly
        // filled, so callers must treat it as changed.
        return true;
    }
    if (!file.IsReadWhole()) ReportFileProblem(kDamagedFile);
    return true;
}

bool CChartLayoutFiles::SaveLayoutFile(const std::string& path, bool withoutPlacement) {
    return SaveViewLayoutFile(m_view, path, kLayoutVersion, withoutPlacement, "chart");
}

// The layout without its symbol: the chart shows the application's.
bool CChartLayoutFiles::LoadAsLayout(const std::string& path) {
    if (!LoadLayoutFile(path, false, true)) return false;
    m_view.ApplyCurrentSymbol(false);
    return true;
}

void CChartLayoutFiles::LoadDefaultLayout() {
    LoadAsLayout(InUserData(kDefaultLayoutFile));
}

// The clone goes whatever became of it: it was written for this chart alone.
void CChartLayoutFiles::LoadClone() {
    const std::string path = InUserData(kCloneFile);
    LoadLayoutFile(path, true, false);
    std::error_code ignored;
    // The error_code overload doesn't throw, so a clone that is absent or can't be deleted doesn't
    // stop the new chart.
    std::filesystem::remove(path, ignored);
}

std::optional<std::string> CChartLayoutFiles::AskLayoutPath(bool save) const {
    FileDialogRequest request;
    request.save = save;
    request.filter = kLayoutFilter;
    request.defaultExtension = kLayoutExtension;
    request.initialFolder = platform::UserDataFolder();
    if (GetDialogService().PromptFileName(nullptr, request) != kIdOk) return std::nullopt;
    return request.path;
}

// The copy opens where this chart is, with its title and symbol.
void CChartLayoutFiles::CopyChart() {
    const auto& newChartFrame = GetViewServices().newChartFrame;
    // The frame callback is tested first, so no clone is written when no chart could be opened to
    // read it. A failed save opens no chart either.
    if (!newChartFrame || !SaveLayoutFile(InUserData(kCloneFile), false)) return;
    newChartFrame();
}

// Saving leaves the workspace as it was; a loaded layout changed it.
bool CChartLayoutFiles::OnLayoutCommand(uint32_t id) {
    switch (id) {
        case chart_ids::kLoadLayout:
            // A cancelled dialog or a file that was refused leaves the workspace unmarked, yet the
            // command still counts as handled. A damaged file does mark it, since LoadLayoutFile
            // returns true once the chart has been cleared.
            if (const std::optional<std::string> path = AskLayoutPath(false);
                path && LoadAsLayout(*path))
                m_host.MarkModified();
            return true;
        case chart_ids::kSaveLayout:
            if (const std::optional<std::string> path = AskLayoutPath(true))
                SaveLayoutFile(*path, true);
            return true;
        case chart_ids::kLoadDefaultLayout:
            if (LoadAsLayout(InUserData(kDefaultLayoutFile))) m_host.MarkModified();
            return true;
        case chart_ids::kSaveDefaultLayout:
            SaveLayoutFile(InUserData(kDefaultLayoutFile), true);
            return true;
        case chart_ids::kCopyChart:
            CopyChart();
            return true;
        case chart_ids::kRemoveAllStudies:
            m_host.RemoveAllStudies();
            m_host.MarkModified();
            return true;
        default:
            return false;
    }
}
