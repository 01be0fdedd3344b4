#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/resources/image_list.h"
#include "platform/ui/window/notify.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// A tree item's handle: a stable id, 0 for none. Never reused while the
// control lives, so a handle kept past a delete finds nothing.
using TreeItem = uint32_t;
inline constexpr TreeItem kTviNone = 0;
// InsertItem's parent for a top-level item, and DeleteItem's "everything".
inline constexpr TreeItem kTviRoot = 0xFFFF0000u;
// Where InsertItem puts the new item among its siblings.
enum class TreeInsertAt { kFirst, kLast, kSort };

// Item state bits (TVIS_...): the overlay image in bits 8-11 and the state
// image in bits 12-15, each numbered from 1 (0 none).
inline constexpr uint32_t kTvisSelected = 0x0002;
inline constexpr uint32_t kTvisExpanded = 0x0020;
inline constexpr uint32_t kTvisOverlayMask = 0x0F00;
inline constexpr uint32_t kTvisStateImageMask = 0xF000;
constexpr uint32_t IndexToOverlayMask(uint32_t index) {
    return index << 8;
}
constexpr uint32_t IndexToStateImageMask(uint32_t index) {
    return index << 12;
}

// Expand codes (TVE_...).
inline constexpr uint32_t kTveCollapse = 1;
inline constexpr uint32_t kTveExpand = 2;
inline constexpr uint32_t kTveToggle = 3;

// Hit-test results (TVHT_...).
inline constexpr uint32_t kTvhtNowhere = 0x0001;
inline constexpr uint32_t kTvhtOnItemIcon = 0x0002;
inline constexpr uint32_t kTvhtOnItemLabel = 0x0004;
inline constexpr uint32_t kTvhtOnItemIndent = 0x0008;
inline constexpr uint32_t kTvhtOnItemButton = 0x0010;
inline constexpr uint32_t kTvhtOnItemRight = 0x0020;
inline constexpr uint32_t kTvhtOnItemStateIcon = 0x0040;
inline constexpr uint32_t kTvhtOnItem = kTvhtOnItemIcon | kTvhtOnItemLabel | kTvhtOnItemStateIcon;

// The control's notices to its parent (kWmNotify, lParam a TreeNotice).
inline constexpr int32_t kNmRClick = -5;
inline constexpr int32_t kTvnSelChanged = -402;
inline constexpr int32_t kTvnItemExpanded = -406;
// What caused a selection or expansion (TVC_...).
inline constexpr uint32_t kTvcUnknown = 0;
inline constexpr uint32_t kTvcByMouse = 1;
inline constexpr uint32_t kTvcByKeyboard = 2;

struct TreeNotice {
    NotifyHeader header;
    uint32_t action = kTvcUnknown;
    // kTvnSelChanged: the caret before and after; kTvnItemExpanded: the item
    // in newItem, action kTveExpand or kTveCollapse.
    TreeItem oldItem = kTviNone;
    TreeItem newItem = kTviNone;
};

// What InsertItem takes.
struct TreeItemSpec {
    std::string text;
    uintptr_t data = 0;
    int32_t image = 0;
    int32_t selectedImage = 0;
    // Only the bits of kTvisExpanded, kTvisOverlayMask and
    // kTvisStateImageMask are taken.
    uint32_t state = 0;
};

// A tree control drawn by us: items with a text, item data, an image (and
// one when selected), a state image and an overlay, in lines from the top
// with plus/minus buttons on items that have children. One item holds the
// caret (the selection). A left click on a button toggles it and anywhere
// else on a row selects the item; a double click on an item with children
// toggles it; a right click sends kNmRClick; the arrow keys move the caret
// and open and close. The parent hears kTvnSelChanged and kTvnItemExpanded
// as they happen, also for changes made through the calls below.
class TreeView : public Window {
public:
    TreeView();
    ~TreeView() override;

    // Images are drawn from the lists: the normal list's images beside the
    // text (an overlay on top), the state list's left of them.
    void SetImageList(ImageList images) { m_images = std::move(images); }
    void SetStateImageList(ImageList images) { m_stateImages = std::move(images); }
    void SetFont(const LogFont& font);

    // The new item, or kTviNone when the parent is no item. kSort places it
    // before the first sibling whose text is greater (case-insensitive);
    // equal texts keep their order of insertion.
    TreeItem InsertItem(TreeItem parent, const TreeItemSpec& spec,
                        TreeInsertAt where = TreeInsertAt::kLast);
    // The item and its children go (kTviRoot: every item). The caret moves
    // nowhere (and kTvnSelChanged says so) when it was among them. False
    // for no item.
    bool DeleteItem(TreeItem item);
    void DeleteAllItems() { DeleteItem(kTviRoot); }

    // Navigation; kTviNone when there is none.
    TreeItem GetRootItem() const;
    TreeItem GetChildItem(TreeItem item) const;
    TreeItem GetNextSiblingItem(TreeItem item) const;
    TreeItem GetParentItem(TreeItem item) const;
    bool ItemHasChildren(TreeItem item) const;
    size_t GetCount() const { return m_items.size(); }
    bool IsItem(TreeItem item) const { return m_items.count(item) != 0; }

    // Item fields; empty, 0 or false for no item.
    std::string GetItemText(TreeItem item) const;
    uintptr_t GetItemData(TreeItem item) const;
    bool GetItemImage(TreeItem item, int32_t& image, int32_t& selectedImage) const;
    bool SetItemImage(TreeItem item, int32_t image, int32_t selectedImage);
    // The state bits under the mask (kTvisSelected for the caret).
    uint32_t GetItemState(TreeItem item, uint32_t mask) const;
    // Sets the overlay and state-image bits under the mask; kTvisExpanded
    // goes through Expand (without its notice, as the window system does).
    bool SetItemState(TreeItem item, uint32_t state, uint32_t mask);

    // Opens, closes or toggles an item with children; kTvnItemExpanded when
    // its state changed. False for no item, one without children, or no
    // change.
    bool Expand(TreeItem item, uint32_t code, uint32_t action = kTvcUnknown);

    // The caret: kTviNone clears it. kTvnSelChanged when it moved.
    bool SelectItem(TreeItem item, uint32_t action = kTvcUnknown);
    TreeItem GetSelectedItem() const { return m_caret; }

    // The item on the row at a client point and what part of it, or
    // kTviNone with kTvhtNowhere.
    TreeItem HitTest(Point point, uint32_t* flags = nullptr) const;
    // The item's row (the whole width, or just the text); false when it is
    // not showing (a closed ancestor).
    bool GetItemRect(TreeItem item, Rect& rect, bool textOnly) const;
    int32_t GetItemHeight() const { return m_itemHeight; }
    // Rows per indent step.
    static constexpr int32_t kIndent = 19;

protected:
    void OnCreate() override;
    void OnSize(uint32_t type, int32_t cx, int32_t cy) override;
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
    void OnVScroll(uint32_t code, int32_t position) override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, Point screen) override;

private:
    struct Item {
        std::string text;
        uintptr_t data = 0;
        int32_t image = 0;
        int32_t selectedImage = 0;
        uint32_t state = 0;
        TreeItem parent = kTviNone;
        std::vector<TreeItem> children;
    };
    struct Row {
        TreeItem item;
        int32_t depth;
        // Some sibling has a state image: the icons of all of them leave
        // room for it, so they stay in line.
        bool stateSpace;
        // The connecting lines: bit k set when the line of depth k goes on
        // below this row (a later sibling of the item or of its ancestor at
        // that depth); whether a line comes from above into this row.
        uint64_t continues;
        bool lineAbove;
    };

    std::vector<TreeItem>& ChildrenOf(TreeItem parent);
    const std::vector<TreeItem>* ChildrenOf(TreeItem parent) const;
    const Item* Find(TreeItem item) const;
    Item* Find(TreeItem item);
    void Forget(TreeItem item);
    void Notify(int32_t code, uint32_t action, TreeItem oldItem, TreeItem newItem);
    // The showing items, top to bottom.
    std::vector<Row> VisibleRows() const;
    // Where the parts of a row at a depth begin.
    int32_t ButtonLeft(int32_t depth) const { return depth * kIndent; }
    int32_t StateLeft(int32_t depth) const { return ButtonLeft(depth) + kIndent; }
    int32_t IconLeft(const Row& row) const;
    int32_t TextLeft(const Row& row) const;
    void DrawRow(DeviceContext& dc, const Row& row, int32_t top, int32_t width);
    void DrawButton(DeviceContext& dc, int32_t left, int32_t top, bool expanded);
    void DrawLines(DeviceContext& dc, const Row& row, int32_t top);
    void UpdateScrollBar();
    void ScrollTo(int32_t firstRow);
    void EnsureVisible(TreeItem item);
    void MoveCaret(int32_t step);

    std::map<TreeItem, Item> m_items;
    std::vector<TreeItem> m_roots;
    TreeItem m_nextItem = 1;
    TreeItem m_caret = kTviNone;
    ImageList m_images;
    ImageList m_stateImages;
    LogFont m_font;
    int32_t m_itemHeight = 18;
    int32_t m_firstRow = 0;
    // Made with kWsVScroll: the bar comes and goes with the rows (its style
    // bit with it).
    bool m_scrolls = false;
};

}  // namespace platform::ui
