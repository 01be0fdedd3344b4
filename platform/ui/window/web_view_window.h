#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/window/window.h"

namespace platform::ui {

class PrintTarget;

// A window that shows web pages: what an http or https address serves as
// HTML or plain text is fetched on the interface thread's event loop and
// shown by the toolkit's rich-text browser, which fills the window. A link
// followed goes the same way; an address of another kind, or content the
// view can't show (anything but HTML and plain text), goes to the desktop's
// browser through DialogService::OpenUrl. A page that can't be had shows a
// short page saying why. Pages are read up to kMostPageBytes. A right click
// on the page is the window's kWmContextMenu, which climbs to its parents.
class WebViewWindow : public Window {
public:
    static constexpr int64_t kMostPageBytes = 8 << 20;

    WebViewWindow();
    ~WebViewWindow() override;

    // Starts loading the address; a load still under way is abandoned.
    // Before the window is created the address waits for OnCreate.
    void Navigate(const std::string& url);
    // The address last navigated to (also while it loads).
    const std::string& GetLocationUrl() const { return m_location; }
    bool IsLoading() const;
    // The page shown as plain text, and its title; empty before a page came.
    std::string GetPageText() const;
    std::string GetPageTitle() const;
    // Called on the interface thread whenever a load ends (shown or failed).
    void SetLoadedHandler(std::function<void()> handler) { m_loaded = std::move(handler); }

    // Prints the page shown, a sheet at a time, on the printer: with the
    // page's layout when the printer's pages are pictures, else as its
    // lines of text. Returns the number of sheets printed (0 when the
    // printer refused the document, which the user is told).
    int32_t PrintPage(PrintTarget& printer, int32_t copies = 1) const;
    // The print dialog (DoPrintDialog), then PrintPage; false when cancelled or
    // nothing printed (a printer that can't start says why).
    bool PrintWithDialog() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    bool OnEraseBkgnd(DeviceContext&) override { return true; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_location;
    std::function<void()> m_loaded;
};

}  // namespace platform::ui
