#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/window/window_placement.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/charts/view/print_view_command.h"
#include "plotmere/shell/browser/web_browser.h"

// Where browser windows start and where their web-page list is.
struct BrowserSettings {
    // The URL format of a new browser window: a quote page with "%s" for the
    // symbol.
    std::string initialUrlFormat;
    // "Templates/URL.cfg" in the program folder.
    std::string urlTemplatesPath;
};

// What a browser window keeps in a workspace.
struct BrowserRecord {
    std::string urlFormat;
    std::string symbol;
    bool locked = false;
    std::string title;
    std::optional<platform::ui::WindowPlacement> placement;
};

// Writes the record in two groups: 212 the URL format, 102 the symbol, 104
// the lock, 334 the title only when it is not empty, then 284 the placement
// when one is given.
void WriteBrowserRecord(CTaggedFile& file, const BrowserRecord& record);
// Reads the record's two groups over `record`; false (with the reason) when
// the record is damaged or an item has a type its tag never has.
bool ReadBrowserRecord(CTaggedFile& file, BrowserRecord& record, std::string* error);

// The browser view (kind 10): a web page for the current symbol, the URL
// format's "%s" taking the symbol. It follows the current symbol (0x8009
// wParam 1) unless its symbol is locked; "Change Symbol...", choosing a web
// page and a custom page navigate even when locked.
class CBrowserView final : public CChildView {
public:
    static constexpr uint32_t kCmdPrintWebPage = kPrintViewCommand;
    static constexpr uint32_t kCmdChangeSymbol = 32789;
    static constexpr uint32_t kCmdSymbolLock = 32790;
    static constexpr uint32_t kCmdSetWebPage = 35035;
    static constexpr uint32_t kCmdCustomWebPage = 35036;

    explicit CBrowserView(BrowserSettings settings);
    ~CBrowserView() override;

    const std::string& GetUrlFormat() const { return m_urlFormat; }
    void SetUrlFormat(std::string format) { m_urlFormat = std::move(format); }
    const std::string& GetSymbol() const { return m_symbol; }
    bool IsLocked() const { return m_locked; }
    CWebBrowser& Browser() { return m_browser; }

    // Nothing for an empty symbol, or unforced while locked; otherwise the
    // symbol becomes the view's and the control goes to its page.
    void SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                   bool force) override;
    void Draw(platform::ui::DeviceContext& dc) override;
    void SaveLayout(CTaggedFile& file, bool withoutPlacement) override;
    // skipSymbol keeps the view's symbol and the frame's place. A damaged
    // record leaves the view as it was and throws CWorkspaceException.
    void LoadLayout(CTaggedFile& file, bool keepSymbol, bool skipSymbol) override;

    // The items of the browser frames' menu, added to the program's.
    static void AddMenuItems(platform::ui::Menu& menu);

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommandUi(platform::ui::CommandUi& ui) override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;

private:
    void NavigateToSymbol();
    void ChangeSymbol();
    void ChooseWebPage();
    void EditCustomWebPage();
    void MarkModified();

    BrowserSettings m_settings;
    CWebBrowser m_browser;
    std::string m_urlFormat;
    std::string m_symbol;
    bool m_locked = false;
};

// Installs kind 10 for the workspace; each window starts with the settings.
void InstallBrowserView(BrowserSettings settings);
