#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/log_font.h"
#include "plotmere/charts/view/child_view.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/dialogs/colors/dlg_prop_level2_colors.h"
#include "plotmere/feed/level2_book.h"

struct Level2Layout;

// The level-2 view: the market depth of one symbol, bids on the left half
// and asks on the right, each row the quoting source, the price and the
// size, the first price bands of each side in their level colours. The book
// is the adapter's (ZEBL2Create): its callback, which may come on the feed's
// thread, only asks for a repaint of the window by its handle; painting reads
// the book under ZEBL2Lock on the window's thread. The book has no word for
// a symbol the feed doesn't know, so each new symbol's daily closes are
// asked of the router as well: when the servers have none, the user is told
// and the window shows again the symbol it showed before.
class CLevel2Wnd final : public CChildView {
public:
    // The commands of its menu.
    static constexpr uint32_t kCmdChangeSymbol = 32789;
    static constexpr uint32_t kCmdSymbolLock = 32790;
    static constexpr uint32_t kCmdClose = 32795;
    static constexpr uint32_t kCmdColors = 34806;
    static constexpr uint32_t kCmdFont = 34807;
    static constexpr uint32_t kCmdLoadLayout = 34866;
    static constexpr uint32_t kCmdSaveLayout = 34867;
    // Width of the raised bar between the halves.
    static constexpr int32_t kSeparatorWidth = 6;
    // The ".llo" file's record version.
    static constexpr int32_t kLayoutFileVersion = 1000;

    CLevel2Wnd();
    ~CLevel2Wnd() override;

    uint32_t GetBookHandle() const { return m_book.Id(); }
    const std::string& GetSymbol() const { return m_symbol; }
    bool GetSymbolLock() const { return m_symbolLock; }
    void SetSymbolLock(bool lock) { m_symbolLock = lock; }
    const Level2ColorsValues& GetColors() const { return m_colors; }
    // The colours (and the show-only-coloured flag); the coloured-level counts
    // follow.
    void SetColors(const Level2ColorsValues& colors);
    int32_t GetBidColoredCount() const { return m_bidColored; }
    int32_t GetAskColoredCount() const { return m_askColored; }
    const platform::ui::LogFont& GetFont() const { return m_font; }
    // A new font: the row height and the space width follow.
    void SetFont(const platform::ui::LogFont& font);
    int32_t GetRowHeight() const { return m_rowHeight; }

    void Draw(platform::ui::DeviceContext& dc) override;
    // Nothing for an empty symbol, one the router refuses (IsRefusedSymbol),
    // or unforced while the symbol is locked. Otherwise the old book's handle
    // goes, the symbol's book is asked for (its first callback may come at
    // once) and the title "Level 2: <symbol>" reaches the frame. A symbol
    // that then proves unknown is told (TellSymbolNotFound) and gives way to
    // the last symbol the servers knew; without one the window shows none.
    void SetSymbol(const std::string& symbol, int32_t interval, int32_t allSessions,
                   bool force) override;
    // A damaged record leaves the window as it was and throws
    // CWorkspaceException with the reason.
    void LoadLayout(CTaggedFile& file, bool applySymbol, bool layoutOnly) override;
    void SaveLayout(CTaggedFile& file, bool layoutOnly) override;

    // The ".llo" files: false (after telling the user) when the file can't
    // be read or written, or isn't a level-2 layout; a load keeps the symbol
    // and the frame's place, and a failed one changes nothing.
    bool LoadLayoutFile(const std::string& path);
    bool SaveLayoutFile(const std::string& path);

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnDestroy() override;
    bool OnContextMenu(platform::ui::WindowHandle clicked, platform::ui::Point screen) override;
    bool OnCommand(uint32_t id) override;

private:
    // The adapter's callback; `user` is the window's handle.
    static void OnBook(uint32_t handle, int32_t reason, uint32_t user);

    void MeasureFont();
    void ReleaseBook();
    // The symbol's book and title, none for an empty symbol.
    void ShowSymbol(const std::string& symbol);
    void AskWhetherKnown();
    void OnSeriesUpdate(uint32_t code, CDataSeries* series);
    void ForgetUnknownSymbol();
    void DrawSide(platform::ui::DeviceContext& dc, bool bids, int32_t left, int32_t right,
                  int32_t columnWidth, int32_t centreOffset, int32_t height);
    Level2Layout CurrentLayout() const;
    void ApplyLayout(const Level2Layout& layout, bool layoutOnly);
    void ChangeSymbol();
    void EditColors();
    void EditFont();
    void AskLoadLayout();
    void AskSaveLayout();
    void MarkModified();

    feed::Level2Book m_book;
    std::string m_symbol;
    // Whether the servers had daily closes for the symbol; the last symbol
    // they had them for, while another is shown.
    bool m_symbolKnown = false;
    std::string m_fallbackSymbol;
    CSeriesSubscriber m_symbolCheck;
    int32_t m_checkId = 0;
    bool m_symbolLock = false;
    Level2ColorsValues m_colors;
    int32_t m_bidColored = 0;
    int32_t m_askColored = 0;
    platform::ui::LogFont m_font;
    int32_t m_rowHeight = 1;
    int32_t m_spaceWidth = 0;
};
