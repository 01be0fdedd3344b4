#include <cstdio>

#include "platform/base/profile_store.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/format/temp_workspace.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_file_replace.h"
#include "plotmere/core/stream/workspace_frame.h"
#include "plotmere/shell/workspace/template_files.h"
#include "plotmere/shell/workspace/workspace_manager.h"

using namespace platform::ui;

namespace {

constexpr const char* kMessageCaption = "Plotmere";
constexpr const char* kDamagedFile = "Load Error: The file is damaged or incomplete.";

// The file's name without its folder and extension, as titles show it.
std::string FileTitle(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// A template window's help page: the template's name and the window's number.
std::string TemplatePageName(const std::string& templateName, int32_t number) {
    char text[300];
    std::snprintf(text, sizeof text, "%s%d.htm", templateName.c_str(), number);
    return text;
}

}  // namespace

bool CWorkspaceManager::Save(const std::string& path, bool remember) {
    std::vector<WorkspaceWindowWriter> windows;
    // Back to front: loading makes each window on top of the ones before,
    // which restores the stacking.
    for (CBaseFrame* frame : ChildrenBackToFront()) {
        CChildView* view = frame->GetView();
        windows.push_back(
            {frame->GetKind(), [view](CTaggedFile& file) { view->SaveLayout(file, false); }});
    }
    std::string error;
    const bool written = WriteTaggedFileReplacing(
        path, [&](CTaggedFile& file) { WriteWorkspaceFrame(file, windows); }, &error);
    if (!written) {
        Report("The workspace could not be saved to \"" + path + "\".\n" + error);
        return false;
    }
    if (!remember) return true;
    Adopt(path);
    m_modified = false;
    return true;
}

CWorkspaceManager::LoadResult CWorkspaceManager::Load(const std::string& path, bool keepSymbols,
                                                      bool quiet, int32_t templateIndex) {
    LoadResult result;
    if (m_frame == nullptr) return result;
    CTaggedFile file;
    std::string error;
    if (!file.Open(path, CTaggedFile::kModeRead, &error)) {
        if (!quiet) Report("The workspace \"" + path + "\" could not be opened.\n" + error);
        return result;
    }
    Window& client = m_frame->GetMdiClient();
    client.SetRedraw(false);
    const std::string templateName = TemplateName(templateIndex);
    int32_t number = 0;
    // The windows go only once the file has shown itself a workspace: a
    // file that isn't one (or a template that can't be had) keeps them.
    const WorkspaceLoadResult frame = ReadWorkspaceFrame(
        file,
        [&](int32_t kind, CTaggedFile& in) {
            CChildView* view = CreateFrameOfKind(kind);
            if (view == nullptr) return false;
            ++number;
            view->LoadLayout(in, keepSymbols, false);
            if (!templateName.empty() && view->GetTitle().empty()) {
                view->SetTitle(TemplatePageName(templateName, number));
            }
            return true;
        },
        [this] { CloseAllChildren(); });
    if (!frame.hasVersion) {
        client.SetRedraw(true);
        if (!quiet) Report("The file \"" + path + "\" is not a workspace.");
        return result;
    }
    result.opened = true;
    result.windows = frame.windowCount;
    std::string loadError = frame.error;
    if (loadError.empty() && (file.HasError() || frame.damaged)) loadError = kDamagedFile;
    if (loadError.empty() && frame.hasArrangement) TileOldWorkspace(frame.arrangement);
    client.SetRedraw(true);

    if (!loadError.empty()) {
        GetDialogService().MessageBox(nullptr, loadError, kMessageCaption, kMbOk | kMbIconStop);
        result.damaged = true;
        Untitle();
        m_modified = true;
        return result;
    }
    m_modified = false;
    return result;
}

// An old workspace was arranged when loaded: four windows in the order
// 1, 3, 2, 4, then side by side (1) or one above the other.
void CWorkspaceManager::TileOldWorkspace(int32_t arrangement) {
    std::vector<CBaseFrame*> children = ChildrenFrontToBack();
    if (children.size() == 4) std::swap(children[1], children[2]);
    for (CBaseFrame* child : children) m_frame->MdiActivate(*child);
    m_frame->MdiTile(arrangement == kArrangeSideBySide ? kMdiTileVertical : kMdiTileHorizontal);
}

void CWorkspaceManager::Adopt(const std::string& path) {
    m_recentFiles.Add(path);
    m_path = path;
    m_title = std::string(kTitleWorkspace) + FileTitle(path);
}

void CWorkspaceManager::Untitle() {
    m_path.clear();
    m_title.clear();
    m_templateMode = false;
}

// The fresh chart is the new workspace itself, nothing the user changed:
// opening another workspace right after has nothing to ask about.
bool CWorkspaceManager::NewWorkspace() {
    if (!AskSave()) return false;
    Untitle();
    CloseAllChildren();
    NewChart();
    m_modified = false;
    return true;
}

bool CWorkspaceManager::OpenWorkspace() {
    if (!AskSave()) return false;
    std::string path;
    if (!m_context.promptFileName || m_context.promptFileName(false, path) != kIdOk) return false;
    return OpenFile(path, false);
}

bool CWorkspaceManager::OpenWorkspaceFile(const std::string& path) {
    if (!AskSave()) return false;
    return OpenFile(path, false);
}

bool CWorkspaceManager::OpenRecentFile(int32_t index) {
    const std::string path = m_recentFiles.GetPath(index);
    if (path.empty() || !AskSave()) return false;
    return OpenFile(path, true);
}

// An entry of the recent list that doesn't load leaves the list (found by
// its path: saving first may have put another entry on top).
bool CWorkspaceManager::OpenFile(const std::string& path, bool fromRecentList) {
    if (!Load(path, true, false).Succeeded()) {
        if (fromRecentList) m_recentFiles.Remove(m_recentFiles.IndexOf(path));
        return false;
    }
    m_templateMode = false;
    Adopt(path);
    return true;
}

bool CWorkspaceManager::SaveWorkspace() {
    if (m_templateMode || m_path.empty()) return SaveWorkspaceAs();
    return Save(m_path, true);
}

bool CWorkspaceManager::SaveWorkspaceAs() {
    std::string path = m_path;
    if (!m_context.promptFileName || m_context.promptFileName(true, path) != kIdOk) return false;
    return Save(path, true);
}

bool CWorkspaceManager::SaveTempWorkspace() {
    const std::string path = TempWorkspaceFilePath();
    return !path.empty() && Save(path, false);
}

bool CWorkspaceManager::LoadTempWorkspace() {
    const std::string path = TempWorkspaceFilePath();
    return !path.empty() && Load(path, true, true).Succeeded();
}

bool CWorkspaceManager::LoadTemplateFrom(const std::string& name, int32_t templateIndex,
                                         int32_t interval) {
    if (m_settings.overrideTemplates != 0) {
        for (const TemplateFile& file :
             UserTemplateFiles(m_context.userDataFolder, name, interval)) {
            if (!Load(file.path, false, file.quiet, templateIndex).Succeeded()) continue;
            m_title = kTitleUserTemplate;
            return true;
        }
    }
    for (const TemplateFile& file : ProgramTemplateFiles(m_context.programFolder, name, interval)) {
        if (!Load(file.path, false, file.quiet, templateIndex).Succeeded()) continue;
        m_title = kTitleTemplate;
        return true;
    }
    return false;
}

bool CWorkspaceManager::LoadTemplate(int32_t templateIndex, int32_t interval, int32_t second) {
    if (!AskSave()) return false;
    const std::string name = TemplateName(templateIndex);
    if (name.empty() || m_frame == nullptr) return false;
    if (!LoadTemplateFrom(name, templateIndex, interval)) return false;
    m_path.clear();
    m_title += name;
    m_templateMode = true;
    m_templateIndex = templateIndex;
    m_frame->MdiTile(kMdiTileVertical);
    ApplyInterval(interval, second);
    // The windows lock to the interval as part of the template: nothing the
    // user changed, which switching to another tab would ask to save.
    m_modified = false;
    return true;
}

bool CWorkspaceManager::AskSave() {
    if (m_settings.askSave == 0 || !m_modified) return true;
    std::string question;
    if (m_templateMode) {
        question =
            "This Template has been modified.\nDo you want to save it as a Custom Workspace?";
    } else if (m_path.empty()) {
        question = "This Workspace has been modified.\nDo you want to save it?";
    } else {
        question = FileTitle(m_path) + " has been modified.\nDo you want to save it?";
    }
    AskAgainAnswer answer;
    if (m_context.askAgain) {
        answer = m_context.askAgain(question);
    } else {
        answer.result = GetDialogService().MessageBox(nullptr, question, kMessageCaption,
                                                      kMbYesNoCancel | kMbIconQuestion);
    }
    if (answer.dontAskAgain) {
        m_settings.askSave = 0;
        if (m_context.profile) {
            m_context.profile->SetInt("SETTINGS", "ASKSAVE", 0);
            m_context.profile->Save();
        }
    }
    if (answer.result == kIdCancel) return false;
    // A save that failed or was cancelled keeps the workspace.
    if (answer.result == kIdYes) return SaveWorkspace();
    return true;
}
