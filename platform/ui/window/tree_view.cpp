#include "platform/ui/window/tree_view.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/gdi/system_fonts.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"

namespace platform::ui {

namespace {

constexpr uint32_t kStoredStateBits = kTvisExpanded | kTvisOverlayMask | kTvisStateImageMask;
constexpr int32_t kButtonSize = 9;
constexpr int32_t kTextGap = 3;

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

TreeView::TreeView() : m_font(GetStatusFont()) {}

TreeView::~TreeView() {
    DestroyWindow();
}

void TreeView::SetFont(const LogFont& font) {
    m_font = font;
    ImageContext measure(1, 1);
    measure.SelectFont(m_font);
    m_itemHeight = std::max({measure.GetTextMetrics().height + 2, m_images.GetImageHeight() + 2,
                             m_stateImages.GetImageHeight() + 2, kButtonSize + 4});
    UpdateScrollBar();
    Invalidate();
}

void TreeView::OnCreate() {
    m_scrolls = (GetStyle() & kWsVScroll) != 0;
    SetFont(m_font);
}

void TreeView::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    Window::OnSize(type, cx, cy);
    UpdateScrollBar();
}

// --- Items -------------------------------------------------------------------

const TreeView::Item* TreeView::Find(TreeItem item) const {
    const auto it = m_items.find(item);
    return it != m_items.end() ? &it->second : nullptr;
}

TreeView::Item* TreeView::Find(TreeItem item) {
    const auto it = m_items.find(item);
    return it != m_items.end() ? &it->second : nullptr;
}

std::vector<TreeItem>& TreeView::ChildrenOf(TreeItem parent) {
    return parent == kTviRoot ? m_roots : Find(parent)->children;
}

const std::vector<TreeItem>* TreeView::ChildrenOf(TreeItem parent) const {
    if (parent == kTviRoot) return &m_roots;
    const Item* found = Find(parent);
    return found != nullptr ? &found->children : nullptr;
}

TreeItem TreeView::InsertItem(TreeItem parent, const TreeItemSpec& spec, TreeInsertAt where) {
    if (parent != kTviRoot && Find(parent) == nullptr) return kTviNone;
    const TreeItem id = m_nextItem++;
    Item item;
    item.text = spec.text;
    item.data = spec.data;
    item.image = spec.image;
    item.selectedImage = spec.selectedImage;
    item.state = spec.state & kStoredStateBits;
    item.parent = parent == kTviRoot ? kTviNone : parent;
    std::vector<TreeItem>& siblings = ChildrenOf(parent);
    auto at = siblings.end();
    if (where == TreeInsertAt::kFirst) {
        at = siblings.begin();
    } else if (where == TreeInsertAt::kSort) {
        at = std::find_if(siblings.begin(), siblings.end(), [&](TreeItem sibling) {
            return LessNoCase(spec.text, m_items.at(sibling).text);
        });
    }
    siblings.insert(at, id);
    m_items.emplace(id, std::move(item));
    UpdateScrollBar();
    Invalidate();
    return id;
}

void TreeView::Forget(TreeItem item) {
    const Item* found = Find(item);
    if (found == nullptr) return;
    const std::vector<TreeItem> children = found->children;
    for (const TreeItem child : children) Forget(child);
    m_items.erase(item);
}

bool TreeView::DeleteItem(TreeItem item) {
    const TreeItem caret = m_caret;
    if (item == kTviRoot) {
        m_items.clear();
        m_roots.clear();
    } else {
        const Item* found = Find(item);
        if (found == nullptr) return false;
        auto& siblings = found->parent == kTviNone ? m_roots : Find(found->parent)->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        Forget(item);
    }
    if (caret != kTviNone && !IsItem(caret)) {
        m_caret = kTviNone;
        Notify(kTvnSelChanged, kTvcUnknown, kTviNone, kTviNone);
    }
    m_firstRow = std::min(m_firstRow, std::max(0, static_cast<int32_t>(VisibleRows().size()) - 1));
    UpdateScrollBar();
    Invalidate();
    return true;
}

TreeItem TreeView::GetRootItem() const {
    return m_roots.empty() ? kTviNone : m_roots.front();
}

TreeItem TreeView::GetChildItem(TreeItem item) const {
    const std::vector<TreeItem>* children = ChildrenOf(item);
    return children == nullptr || children->empty() ? kTviNone : children->front();
}

TreeItem TreeView::GetNextSiblingItem(TreeItem item) const {
    const Item* found = Find(item);
    if (found == nullptr) return kTviNone;
    const std::vector<TreeItem>& siblings =
        found->parent == kTviNone ? m_roots : Find(found->parent)->children;
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    return it + 1 == siblings.end() ? kTviNone : *(it + 1);
}

TreeItem TreeView::GetParentItem(TreeItem item) const {
    const Item* found = Find(item);
    return found != nullptr ? found->parent : kTviNone;
}

bool TreeView::ItemHasChildren(TreeItem item) const {
    const Item* found = Find(item);
    return found != nullptr && !found->children.empty();
}

std::string TreeView::GetItemText(TreeItem item) const {
    const Item* found = Find(item);
    return found != nullptr ? found->text : std::string();
}

uintptr_t TreeView::GetItemData(TreeItem item) const {
    const Item* found = Find(item);
    return found != nullptr ? found->data : 0;
}

bool TreeView::GetItemImage(TreeItem item, int32_t& image, int32_t& selectedImage) const {
    const Item* found = Find(item);
    if (found == nullptr) return false;
    image = found->image;
    selectedImage = found->selectedImage;
    return true;
}

bool TreeView::SetItemImage(TreeItem item, int32_t image, int32_t selectedImage) {
    Item* found = Find(item);
    if (found == nullptr) return false;
    found->image = image;
    found->selectedImage = selectedImage;
    Invalidate();
    return true;
}

uint32_t TreeView::GetItemState(TreeItem item, uint32_t mask) const {
    const Item* found = Find(item);
    if (found == nullptr) return 0;
    const uint32_t state = found->state | (item == m_caret ? kTvisSelected : 0);
    return state & mask;
}

bool TreeView::SetItemState(TreeItem item, uint32_t state, uint32_t mask) {
    Item* found = Find(item);
    if (found == nullptr) return false;
    const uint32_t bits = mask & (kTvisOverlayMask | kTvisStateImageMask);
    found->state = (found->state & ~bits) | (state & bits);
    if ((mask & kTvisExpanded) != 0 && !found->children.empty()) {
        found->state = (found->state & ~kTvisExpanded) | (state & kTvisExpanded);
        UpdateScrollBar();
    }
    Invalidate();
    return true;
}

bool TreeView::Expand(TreeItem item, uint32_t code, uint32_t action) {
    Item* found = Find(item);
    if (found == nullptr || found->children.empty()) return false;
    const bool open = (found->state & kTvisExpanded) != 0;
    const bool want = code == kTveToggle ? !open : code == kTveExpand;
    if (want == open || (code != kTveToggle && code != kTveExpand && code != kTveCollapse)) {
        return false;
    }
    found->state ^= kTvisExpanded;
    // A caret inside a closing item moves up to it, as the window system does.
    if (!want) {
        for (TreeItem up = GetParentItem(m_caret); up != kTviNone; up = GetParentItem(up)) {
            if (up == item) {
                SelectItem(item, action);
                break;
            }
        }
    }
    UpdateScrollBar();
    Invalidate();
    Notify(kTvnItemExpanded, want ? kTveExpand : kTveCollapse, kTviNone, item);
    return true;
}

bool TreeView::SelectItem(TreeItem item, uint32_t action) {
    if (item != kTviNone && !IsItem(item)) return false;
    if (item == m_caret) return true;
    const TreeItem old = m_caret;
    m_caret = item;
    EnsureVisible(item);
    Invalidate();
    Notify(kTvnSelChanged, action, old, item);
    return true;
}

void TreeView::Notify(int32_t code, uint32_t action, TreeItem oldItem, TreeItem newItem) {
    Window* parent = GetParent();
    if (parent == nullptr) return;
    TreeNotice notice;
    notice.header = {GetHandle(), GetDlgCtrlID(), code};
    notice.action = action;
    notice.oldItem = oldItem;
    notice.newItem = newItem;
    parent->SendMessage(kWmNotify, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notice.header));
}

// --- Geometry ----------------------------------------------------------------

std::vector<TreeView::Row> TreeView::VisibleRows() const {
    std::vector<Row> rows;
    const auto walk = [&](const auto& self, const std::vector<TreeItem>& items, int32_t depth,
                          uint64_t outer) -> void {
        const bool stateSpace =
            m_stateImages.GetImageCount() > 0 &&
            std::any_of(items.begin(), items.end(), [this](TreeItem id) {
                return (m_items.at(id).state & kTvisStateImageMask) != 0;
            });
        for (size_t i = 0; i < items.size(); ++i) {
            const bool more = i + 1 < items.size();
            const uint64_t bit = depth < 64 ? uint64_t{1} << depth : 0;
            const uint64_t continues = more ? outer | bit : outer & ~bit;
            rows.push_back({items[i], depth, stateSpace, continues, depth > 0 || i > 0});
            const Item& item = m_items.at(items[i]);
            if ((item.state & kTvisExpanded) != 0) {
                self(self, item.children, depth + 1, continues);
            }
        }
    };
    walk(walk, m_roots, 0, 0);
    return rows;
}

int32_t TreeView::IconLeft(const Row& row) const {
    return StateLeft(row.depth) + (row.stateSpace ? m_stateImages.GetImageSize() + 1 : 0);
}

int32_t TreeView::TextLeft(const Row& row) const {
    const int32_t iconWidth = m_images.GetImageCount() > 0 ? m_images.GetImageSize() : 0;
    return IconLeft(row) + iconWidth + kTextGap;
}

TreeItem TreeView::HitTest(Point point, uint32_t* flags) const {
    const auto answer = [flags](uint32_t value, TreeItem item) {
        if (flags != nullptr) *flags = value;
        return item;
    };
    if (point.y < 0 || point.x < 0) return answer(kTvhtNowhere, kTviNone);
    const std::vector<Row> rows = VisibleRows();
    const size_t index = static_cast<size_t>(point.y / m_itemHeight + m_firstRow);
    if (index >= rows.size()) return answer(kTvhtNowhere, kTviNone);
    const Row& row = rows[index];
    const Item& item = m_items.at(row.item);
    if (point.x < ButtonLeft(row.depth)) return answer(kTvhtOnItemIndent, row.item);
    if (point.x < StateLeft(row.depth)) {
        return answer(item.children.empty() ? kTvhtOnItemIndent : kTvhtOnItemButton, row.item);
    }
    if (point.x < IconLeft(row)) {
        return answer((item.state & kTvisStateImageMask) != 0 ? kTvhtOnItemStateIcon
                                                               : kTvhtOnItemIndent,
                      row.item);
    }
    if (point.x < TextLeft(row)) return answer(kTvhtOnItemIcon, row.item);
    ImageContext measure(1, 1);
    measure.SelectFont(m_font);
    const int32_t textRight =
        TextLeft(row) + measure.GetTextExtent(item.text).cx + 2 * kTextGap;
    return answer(point.x < textRight ? kTvhtOnItemLabel : kTvhtOnItemRight, row.item);
}

bool TreeView::GetItemRect(TreeItem item, Rect& rect, bool textOnly) const {
    const std::vector<Row> rows = VisibleRows();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [item](const Row& row) { return row.item == item; });
    if (it == rows.end()) return false;
    const int32_t top = static_cast<int32_t>(it - rows.begin() - m_firstRow) * m_itemHeight;
    rect = {0, top, GetClientRect().right, top + m_itemHeight};
    if (!textOnly) return true;
    ImageContext measure(1, 1);
    measure.SelectFont(m_font);
    rect.left = TextLeft(*it);
    rect.right = rect.left + measure.GetTextExtent(m_items.at(item).text).cx + 2 * kTextGap;
    return true;
}

// --- Scrolling ---------------------------------------------------------------

void TreeView::UpdateScrollBar() {
    if (!IsCreated() || !m_scrolls) return;
    ScrollInfo info;
    info.mask = kSifRange | kSifPage | kSifPos;
    info.max = std::max(0, static_cast<int32_t>(VisibleRows().size()) - 1);
    info.page = static_cast<uint32_t>(std::max(1, GetClientRect().Height() / m_itemHeight));
    info.pos = m_firstRow;
    m_firstRow = SetScrollInfo(*this, kSbVert, info);
}

void TreeView::ScrollTo(int32_t firstRow) {
    const int32_t rows = static_cast<int32_t>(VisibleRows().size());
    const int32_t page = std::max(1, GetClientRect().Height() / m_itemHeight);
    firstRow = std::clamp(firstRow, 0, std::max(0, rows - page));
    if (firstRow == m_firstRow) return;
    m_firstRow = firstRow;
    UpdateScrollBar();
    Invalidate();
}

void TreeView::EnsureVisible(TreeItem item) {
    if (item == kTviNone || !IsCreated()) return;
    const std::vector<Row> rows = VisibleRows();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [item](const Row& row) { return row.item == item; });
    if (it == rows.end()) return;
    const int32_t index = static_cast<int32_t>(it - rows.begin());
    const int32_t page = std::max(1, GetClientRect().Height() / m_itemHeight);
    if (index < m_firstRow) ScrollTo(index);
    if (index >= m_firstRow + page) ScrollTo(index - page + 1);
}

void TreeView::OnVScroll(uint32_t code, int32_t position) {
    const int32_t page = std::max(1, GetClientRect().Height() / m_itemHeight);
    switch (code) {
        case kSbLineUp:
            ScrollTo(m_firstRow - 1);
            return;
        case kSbLineDown:
            ScrollTo(m_firstRow + 1);
            return;
        case kSbPageUp:
            ScrollTo(m_firstRow - page);
            return;
        case kSbPageDown:
            ScrollTo(m_firstRow + page);
            return;
        case kSbThumbTrack:
        case kSbThumbPosition:
            ScrollTo(position);
            return;
        default:
            return;
    }
}

bool TreeView::OnMouseWheel(uint32_t /*flags*/, int32_t delta, Point /*screen*/) {
    ScrollTo(m_firstRow - 3 * delta / static_cast<int32_t>(kWheelDelta));
    return true;
}

// --- Input -------------------------------------------------------------------

void TreeView::OnMouse(uint32_t message, uint32_t flags, Point point) {
    uint32_t where = 0;
    const TreeItem item = HitTest(point, &where);
    switch (message) {
        case kWmLButtonDown:
            platform::ui::SetFocus(*this);
            if (item == kTviNone) return;
            if (where == kTvhtOnItemButton) {
                Expand(item, kTveToggle, kTvcByMouse);
                return;
            }
            SelectItem(item, kTvcByMouse);
            return;
        case kWmLButtonDblClk:
            if (item != kTviNone && where != kTvhtOnItemButton) {
                Expand(item, kTveToggle, kTvcByMouse);
            }
            return;
        case kWmRButtonUp: {
            if (Window* parent = GetParent()) {
                NotifyHeader header{GetHandle(), GetDlgCtrlID(), kNmRClick};
                parent->SendMessage(kWmNotify, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&header));
            }
            return;
        }
        default:
            Window::OnMouse(message, flags, point);
            return;
    }
}

void TreeView::MoveCaret(int32_t step) {
    const std::vector<Row> rows = VisibleRows();
    if (rows.empty()) return;
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [this](const Row& row) { return row.item == m_caret; });
    const int32_t index = it == rows.end() ? 0 : static_cast<int32_t>(it - rows.begin()) + step;
    SelectItem(rows[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(rows.size()) - 1))]
                   .item,
               kTvcByKeyboard);
}

void TreeView::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    switch (virtualKey) {
        case kVkUp:
            MoveCaret(-1);
            return;
        case kVkDown:
            MoveCaret(1);
            return;
        case kVkRight:
            if (m_caret == kTviNone) return;
            if (!Expand(m_caret, kTveExpand, kTvcByKeyboard) && ItemHasChildren(m_caret)) {
                SelectItem(GetChildItem(m_caret), kTvcByKeyboard);
            }
            return;
        case kVkLeft:
            if (m_caret == kTviNone) return;
            if (!Expand(m_caret, kTveCollapse, kTvcByKeyboard) &&
                GetParentItem(m_caret) != kTviNone) {
                SelectItem(GetParentItem(m_caret), kTvcByKeyboard);
            }
            return;
        default:
            Window::OnKeyDown(virtualKey, repeat);
            return;
    }
}

// --- Painting ----------------------------------------------------------------

bool TreeView::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorWindow));
    return true;
}

void TreeView::OnPaint(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.SelectFont(m_font);
    dc.SetBkMode(kTransparent);
    const std::vector<Row> rows = VisibleRows();
    int32_t top = 0;
    for (size_t i = static_cast<size_t>(m_firstRow); i < rows.size() && top < client.bottom; ++i) {
        DrawRow(dc, rows[i], top, client.right);
        top += m_itemHeight;
    }
}

void TreeView::DrawButton(DeviceContext& dc, int32_t left, int32_t top, bool expanded) {
    const int32_t x = left + (kIndent - kButtonSize) / 2;
    const int32_t y = top + (m_itemHeight - kButtonSize) / 2;
    dc.SelectPen(Pen{kPsSolid, 1, GetSysColor(kColorBtnShadow)});
    Brush fill;
    fill.color = GetSysColor(kColorWindow);
    dc.SelectBrush(fill);
    dc.Rectangle(x, y, x + kButtonSize, y + kButtonSize);
    const COLORREF sign = GetSysColor(kColorWindowText);
    const int32_t middle = kButtonSize / 2;
    dc.FillSolidRect({x + 2, y + middle, x + kButtonSize - 2, y + middle + 1}, sign);
    if (!expanded) dc.FillSolidRect({x + middle, y + 2, x + middle + 1, y + kButtonSize - 2}, sign);
}

// Dotted lines join each item to its parent and its siblings, as the window
// system's trees draw them.
void TreeView::DrawLines(DeviceContext& dc, const Row& row, int32_t top) {
    const COLORREF color = GetSysColor(kColorBtnShadow);
    const int32_t middle = top + m_itemHeight / 2;
    const auto vertical = [&](int32_t x, int32_t from, int32_t to) {
        for (int32_t y = from + ((from + x) & 1); y < to; y += 2) dc.SetPixel(x, y, color);
    };
    for (int32_t depth = 0; depth < row.depth && depth < 64; ++depth) {
        if ((row.continues >> depth & 1) != 0) {
            vertical(ButtonLeft(depth) + kIndent / 2, top, top + m_itemHeight);
        }
    }
    const int32_t x = ButtonLeft(row.depth) + kIndent / 2;
    const bool below = row.depth < 64 && (row.continues >> row.depth & 1) != 0;
    vertical(x, row.lineAbove ? top : middle, below ? top + m_itemHeight : middle + 1);
    for (int32_t h = x + ((x + middle) & 1); h < StateLeft(row.depth); h += 2) {
        dc.SetPixel(h, middle, color);
    }
}

void TreeView::DrawRow(DeviceContext& dc, const Row& row, int32_t top, int32_t /*width*/) {
    const Item& item = m_items.at(row.item);
    DrawLines(dc, row, top);
    if (!item.children.empty()) {
        DrawButton(dc, ButtonLeft(row.depth), top, (item.state & kTvisExpanded) != 0);
    }
    const int32_t stateImage = static_cast<int32_t>((item.state & kTvisStateImageMask) >> 12);
    if (stateImage > 0) {
        const Bitmap image = m_stateImages.GetImage(stateImage);
        if (!image.IsNull()) {
            DrawIcon(dc, StateLeft(row.depth), top + (m_itemHeight - image.Height()) / 2, image);
        }
    }
    const bool selected = row.item == m_caret;
    const int32_t iconLeft = IconLeft(row);
    const Bitmap icon = m_images.GetImage(selected ? item.selectedImage : item.image);
    if (!icon.IsNull()) {
        const int32_t y = top + (m_itemHeight - icon.Height()) / 2;
        DrawIcon(dc, iconLeft, y, icon);
        const int32_t overlay = static_cast<int32_t>((item.state & kTvisOverlayMask) >> 8);
        const int32_t overlayImage = overlay > 0 ? m_images.GetOverlayImage(overlay) : -1;
        if (overlayImage >= 0) DrawIcon(dc, iconLeft, y, m_images.GetImage(overlayImage));
    }
    const int32_t textLeft = TextLeft(row);
    const Size extent = dc.GetTextExtent(item.text);
    const Rect label{textLeft, top, textLeft + extent.cx + 2 * kTextGap, top + m_itemHeight};
    if (selected) dc.FillSolidRect(label, GetSysColor(kColorHighlight));
    dc.SetTextColor(GetSysColor(selected ? kColorHighlightText : kColorWindowText));
    dc.TextOut(textLeft + kTextGap, top + (m_itemHeight - extent.cy) / 2, item.text);
}

}  // namespace platform::ui
