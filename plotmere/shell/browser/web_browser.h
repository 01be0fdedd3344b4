#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window/web_view_window.h"

// The browser window's web control: the window (child id 500, named
// "Browser") that shows the pages, with the two calls the browser view makes
// of it.
class CWebBrowser final : public platform::ui::WebViewWindow {
public:
    static constexpr uint32_t kControlId = 500;
    static constexpr const char* kWindowName = "Browser";
    // ExecWB's command and option as the view passes them.
    static constexpr int32_t kOleCmdIdPrint = 6;
    static constexpr int32_t kOleCmdExecOptPromptUser = 1;

    // Goes to the address; flags, target frame, post data and headers are
    // not used by any caller and are ignored.
    void Navigate(const std::string& url, int32_t flags = 0, const std::string& targetFrame = {},
                  const std::string& postData = {}, const std::string& headers = {});
    // Print (kOleCmdIdPrint) through the print dialog, asking the user when
    // the option is kOleCmdExecOptPromptUser; other commands do nothing.
    // True when something was printed.
    bool ExecWB(int32_t command, int32_t option);
};
