#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plotmere/chart_window/embedded/snapshot_panel.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/snapshot/snapshot_cell.h"
#include "plotmere/windows/snapshot/snapshot_look.h"

struct QuoteFieldInfo;

// The snapshot panel of a chart: a few live quote fields of the chart's
// symbol, each cell a short label and a value, stacked (the default) or side
// by side. One CQuoteItem holds the quote; quote columns give the values; a
// value that changes flashes for 3 seconds. It takes its colours, font and
// row height from the chart (SnapshotLookOf), sizes itself to its cells and
// is moved by a drag anywhere on it.
//
// Locks: the panel's lock guards the cells and the item's symbol and handle;
// the quote callback (on the feed's thread) finds the panel by id and takes
// it before any lock of the feed; handles are released after leaving it.
class CSnapshotWnd final : public CSnapshotPanel {
public:
    static constexpr uintptr_t kFlashTimer = 1;
    static constexpr uint32_t kFlashTimerPeriod = 1000;
    static constexpr uint64_t kFlashDuration = 3000;
    static constexpr uint32_t kCmdVertical = 35053;
    static constexpr uint32_t kCmdInsertCell = 34896;
    static constexpr uint32_t kCmdDeleteCell = 34895;
    // The cells a record may hold; more are not read.
    static constexpr int32_t kMaxCells = 256;
    // Record tags.
    static constexpr int32_t kTagVertical = 340;
    static constexpr int32_t kTagCount = 131;
    static constexpr int32_t kTagCaption = 212;
    static constexpr int32_t kTagLabel = 346;
    static constexpr int32_t kTagKind = 132;

    // Cells for Symbol, Trade and Net%.
    explicit CSnapshotWnd(CChartData* chart);
    ~CSnapshotWnd() override;

    // The cells' columns forget the old quote, whose handle goes; a pair
    // ("#...") quotes its first long symbol (none when the pair list has
    // none); then the columns take the new quote, which is asked for.
    void SetSymbol(const std::string& symbol) override;
    void Save(CTaggedFile& file) const override;
    // A damaged record (a read error, a cell count past kMaxCells) leaves the
    // panel as it was and throws CWorkspaceException. Cells whose kind is
    // not a quote field's (1 to 4) load empty.
    void Load(CTaggedFile& file) override;
    void Draw(platform::ui::DeviceContext& dc) override;

    const std::string& GetSymbol() const { return m_item.GetSymbol(); }
    uint32_t GetQuoteHandle() const { return m_item.GetQuoteHandle(); }
    const CQuoteItem& GetItem() const { return m_item; }
    bool IsVertical() const { return m_vertical; }
    int32_t GetCellCount() const { return static_cast<int32_t>(m_cells.size()); }
    // Null outside 0..count-1.
    const CSnapshotCell* GetCell(int32_t index) const;
    // The cell of the last context menu; -1 none.
    int32_t GetClickedCell() const { return m_clicked; }
    int32_t GetLabelWidth() const { return m_labelWidth; }
    int32_t GetValueWidth() const { return m_valueWidth; }
    SnapshotLook Look() const;

protected:
    platform::ui::LRESULT WindowProc(uint32_t message, platform::ui::WPARAM wParam,
                                     platform::ui::LPARAM lParam) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnTimer(uintptr_t id) override;
    void OnNcRButtonUp(platform::ui::Point screen) override;
    bool OnCommand(uint32_t id) override;

private:
    using Cells = std::vector<std::unique_ptr<CSnapshotCell>>;

    static void OnQuote(uint32_t handle, int32_t reason, uint32_t user);
    void OnQuoteUpdated(uint32_t handle);
    // The cell of a field with its column (none when the factory makes none).
    std::unique_ptr<CSnapshotCell> MakeCell(const QuoteFieldInfo& field) const;
    int32_t CellAt(platform::ui::Point client) const;
    void ReleaseQuote();
    void Changed();

    const uint32_t m_id;
    mutable std::recursive_mutex m_lock;
    CQuoteItem m_item;
    Cells m_cells;
    int32_t m_labelWidth = 0;
    int32_t m_valueWidth = 0;
    bool m_vertical = true;
    int32_t m_clicked = -1;
};

// Charts get this panel from now on (the chart window layer's maker).
void InstallSnapshotPanel();
