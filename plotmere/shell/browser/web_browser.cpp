#include "plotmere/shell/browser/web_browser.h"

void CWebBrowser::Navigate(const std::string& url, int32_t, const std::string&, const std::string&,
                           const std::string&) {
    WebViewWindow::Navigate(url);
}

bool CWebBrowser::ExecWB(int32_t command, int32_t /*option*/) {
    // The print dialog is the one way this stand-in prints, so the prompt is
    // always shown.
    if (command != kOleCmdIdPrint) return false;
    return PrintWithDialog();
}
