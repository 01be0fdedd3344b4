/*
 * Runs a file dialog with an extra check box by copying the members into a request and, on OK, the
 * path and tick back. A cancelled run changes no member, so the next DoModal proposes the same
 * path and tick; an accepted one becomes the next proposal.
 */
#include "plotmere/dialogs/settings/replace_file_dialog.h"

#include <utility>

#include "platform/ui/dialog_service.h"

CReplaceFileDialog::CReplaceFileDialog(bool open, std::string defaultExtension,
                                       std::string fileName, std::string filter)
    : m_open(open),
      m_defaultExtension(std::move(defaultExtension)),
      m_filter(std::move(filter)),
      m_path(std::move(fileName)) {}

int CReplaceFileDialog::DoModal() {
    platform::ui::FileDialogRequest request;
    request.save = !m_open;
    request.path = m_path;
    request.initialFolder = m_initialFolder;
    request.filter = m_filter;
    request.defaultExtension = m_defaultExtension;
    request.checkText = kReplaceText;
    request.checked = m_replace;
    const int result = platform::ui::GetDialogService().PromptFileName(nullptr, request);
    if (result != platform::ui::kIdOk) return platform::ui::kIdCancel;
    m_path = request.path;
    m_replace = request.checked;
    return platform::ui::kIdOk;
}
