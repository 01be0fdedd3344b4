#pragma once

#include <string>
#include <utility>

// A file dialog (open or save) with the check box "Replace Contents" below
// the file name, for imports that either add to what a window holds or
// replace it. The replace flag starts unticked and is read when the user
// accepts a file.
class CReplaceFileDialog {
public:
    static constexpr int kIdReplace = 1030;
    static constexpr const char* kReplaceText = "Replace Contents";

    // The filter in the file dialog's form ("Text(*.txt)|*.txt||"); the
    // default extension without its dot goes to a name typed without one.
    CReplaceFileDialog(bool open, std::string defaultExtension, std::string fileName,
                       std::string filter);

    // Where the dialog starts (an import's last folder); empty: where the
    // file dialog likes.
    void SetInitialFolder(std::string folder) { m_initialFolder = std::move(folder); }
    // 1 (OK) with the path and the flag taken, else 2 (Cancel) and neither.
    int DoModal();
    const std::string& GetPathName() const { return m_path; }
    bool GetReplace() const { return m_replace; }

private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_filter;
    std::string m_path;
    std::string m_initialFolder;
    bool m_replace = false;
};
