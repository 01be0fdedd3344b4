/*
 * Keeps an ordered row or column of overlapping coloured buttons, paints it and reports clicks to
 * an owner window. Layout turns the button order and the first visible index into rectangles;
 * drawing, hit testing and scrolling work from these, so a changed list needs a new layout. The
 * selected, pressed and tooltip buttons are held as indices, which is why edits correct the
 * selection when buttons move. A press captures the mouse, a move then reorders or else times the
 * tooltip, and a release selects and notifies. Saving and loading use one tagged group per button.
 */
#include "plotmere/shell/panel/quick_load_bar.h"

#include <algorithm>
#include <utility>

#include "platform/ui/gdi/draw_icon.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/resources/resource_table.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/timers.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/stream/tagged_group_list.h"

using namespace platform::ui;

namespace {

constexpr uintptr_t kHoverTimer = 1;

constexpr int32_t kTagCount = 131;
constexpr int32_t kTagId = 198;
constexpr int32_t kTagTipStringId = 330;
constexpr int32_t kTagColor = 163;
constexpr int32_t kTagLabel = 328;
constexpr int32_t kTagTipText = 219;
constexpr int32_t kTagValue = 331;
// A string item holds at most this many bytes; a longer text takes the long
// string item, which readers of the tip text accept too.
constexpr size_t kShortStringLimit = 255;

// The negative height asks for a character height of 11, without internal leading. Angles are in
// tenths of a degree, so 900 turns the text by 90 degrees to read upwards.
LogFont BarFont(bool turned) {
    LogFont font;
    font.height = -11;
    font.weight = kFwNormal;
    font.SetFaceName("Arial");
    if (turned) {
        font.escapement = 900;
        font.orientation = 900;
    }
    return font;
}

// Puts x in the low 16 bits and y in the high 16. The masks keep a negative x out of y's half:
// (-5, 10) becomes 0x000AFFFB, so the receiver has to read each half as a signed 16-bit value.
LPARAM PackPoint(Point p) {
    return static_cast<LPARAM>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                               (static_cast<uint32_t>(p.y) & 0xFFFF) << 16);
}

}  // namespace

CQuickLoadBar::CQuickLoadBar() : m_font(BarFont(false)), m_background(GetSysColor(kColorBtnFace)) {}

CQuickLoadBar::~CQuickLoadBar() {
    DestroyWindow();
}

bool CQuickLoadBar::Init(int32_t normalBitmap, int32_t highlightBitmap, int32_t margin,
                         int32_t colorX, int32_t colorY, int32_t colorWidth, int32_t colorHeight,
                         int32_t textX, int32_t textY, int32_t overlap) {
    const std::optional<Bitmap> normal = LoadBitmapResource(normalBitmap);
    const std::optional<Bitmap> highlight = LoadBitmapResource(highlightBitmap);
    // Leaves before any member changes, so a failed Init keeps the former images and measures.
    if (!normal || !highlight || normal->IsNull()) return false;
    m_buttonWidth = normal->Width();
    m_buttonHeight = normal->Height();
    // Both images side by side in one strip, as the image list keeps them.
    Bitmap strip(m_buttonWidth * 2, m_buttonHeight, kMaskColor);
    for (int32_t y = 0; y < m_buttonHeight; ++y) {
        for (int32_t x = 0; x < m_buttonWidth; ++x) {
            strip.Set(x, y, normal->At(x, y));
            // The normal image sets the button size. Where a smaller highlight doesn't reach, the
            // strip keeps the mask colour and so stays transparent.
            if (x < highlight->Width() && y < highlight->Height()) {
                strip.Set(m_buttonWidth + x, y, highlight->At(x, y));
            }
        }
    }
    m_images = ImageList(std::move(strip), m_buttonWidth, m_buttonHeight, kMaskColor);
    m_margin = margin;
    m_colorArea = {colorX, colorY, colorX + colorWidth, colorY + colorHeight};
    m_textOffset = {textX, textY};
    m_overlap = overlap;
    return true;
}

// Set this before the window is created, because OnCreate picks the spin's style from it.
void CQuickLoadBar::SetOrientation(int32_t orientation) {
    m_orientation = orientation;
    m_font = BarFont(orientation == kVertical);
}

void CQuickLoadBar::SetOwner(Window* owner, uint32_t clickMessage, uint32_t rightClickMessage) {
    // Keeps the handle instead of the pointer; each notice looks the window up again and is
    // dropped when there is none.
    m_owner = owner != nullptr ? owner->GetHandle() : kNoWindow;
    m_clickMessage = clickMessage;
    m_rightClickMessage = rightClickMessage;
}

void CQuickLoadBar::Changed() {
    m_modified = true;
    Layout();
}

void CQuickLoadBar::Add(int32_t id, int32_t tipStringId, COLORREF color, std::string label,
                        int32_t value) {
    Insert(GetCount(), id, tipStringId, color, std::move(label), value);
}

// A position outside the list appends. This doesn't lay out: the new button gets its rectangle
// from the next Layout, for example after a resize.
void CQuickLoadBar::Insert(int32_t position, int32_t id, int32_t tipStringId, COLORREF color,
                           std::string label, int32_t value) {
    QuickLoadButton button;
    button.id = id;
    button.tipStringId = tipStringId;
    button.color = color;
    button.label = std::move(label);
    button.value = value;
    const bool append = position < 0 || position >= GetCount();
    const int32_t at = append ? GetCount() : position;
    m_buttons.insert(m_buttons.begin() + at, std::move(button));
    // The selection stays with its button: with 2 selected, an insert at 1 makes it 3. No
    // selection (-1) is below any insert position and stays.
    if (m_selected >= at) ++m_selected;
    m_modified = true;
}

int32_t CQuickLoadBar::FindById(int32_t id) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].id == id) return i;
    }
    return -1;
}

void CQuickLoadBar::SelectById(int32_t id) {
    // An unknown id clears the selection. The owner isn't notified here, only on a click.
    m_selected = FindById(id);
    if (m_selected >= 0) ScrollIntoView(m_selected);
    if (IsCreated()) Invalidate();
}

const QuickLoadButton* CQuickLoadBar::GetButton(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_buttons[static_cast<size_t>(index)];
}

void CQuickLoadBar::SetItem(int32_t index, COLORREF color, std::string label, std::string tipText) {
    if (GetButton(index) == nullptr) return;
    QuickLoadButton& button = m_buttons[static_cast<size_t>(index)];
    button.color = color;
    button.label = std::move(label);
    button.tipText = std::move(tipText);
    Changed();
}

// An index out of range is ignored. With button 4 selected, removing 1 makes the selection 3, and
// removing 4 itself clears it.
void CQuickLoadBar::RemoveAt(int32_t index) {
    if (GetButton(index) == nullptr) return;
    m_buttons.erase(m_buttons.begin() + index);
    if (m_selected == index) {
        m_selected = -1;
    } else if (m_selected > index) {
        --m_selected;
    }
    // The tip is tied to an index that may now mean another button.
    if (m_tipButton >= 0) HideToolTip();
    Changed();
}

void CQuickLoadBar::RemoveIdsBelow(int32_t id) {
    // Runs from the end, since each removal shifts the later buttons down and a forward loop would
    // skip one.
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (m_buttons[static_cast<size_t>(i)].id < id) RemoveAt(i);
    }
}

bool CQuickLoadBar::RemoveIdsFrom(int32_t id) {
    bool removed = false;
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (m_buttons[static_cast<size_t>(i)].id < id) continue;
        RemoveAt(i);
        removed = true;
    }
    return removed;
}

// Gives one more than the highest id at or above `start`, in whatever order the ids stand; gaps
// aren't filled. From 100 with ids 100, 105 and 103 it goes 101, 106, 106. INT32_MAX is passed
// over because adding one would overflow.
int32_t CQuickLoadBar::NextFreeId(int32_t start) const {
    int32_t next = start;
    for (const QuickLoadButton& button : m_buttons) {
        if (button.id >= next && button.id < INT32_MAX) next = button.id + 1;
    }
    return next;
}

void CQuickLoadBar::Swap(int32_t first, int32_t second) {
    if (GetButton(first) == nullptr || GetButton(second) == nullptr) return;
    std::swap(m_buttons[static_cast<size_t>(first)], m_buttons[static_cast<size_t>(second)]);
    // The selection follows the button to its new place.
    if (m_selected == first) {
        m_selected = second;
    } else if (m_selected == second) {
        m_selected = first;
    }
    Changed();
}

int32_t CQuickLoadBar::PreferredLength() const {
    if (IsHorizontal() && GetCount() >= 2) {
        // Neighbours share the overlap, so each button adds its width less the overlap, and the
        // overlap is added back once. Three buttons of 60 with overlap 10 and margin 4 need 10 +
        // 150 + 8 = 168.
        return m_overlap + (m_buttonWidth - m_overlap) * GetCount() + 2 * m_margin;
    }
    return m_buttonWidth + 2 * m_margin;
}

void CQuickLoadBar::Save(CTaggedFile& file) {
    file.BeginGroup();
    // The count must come first in the group, because Load takes the buttons only when its first
    // item is the count.
    file.WriteInt(kTagCount, GetCount());
    for (const QuickLoadButton& button : m_buttons) {
        file.BeginGroup();
        file.WriteInt(kTagId, button.id);
        file.WriteInt(kTagTipStringId, button.tipStringId);
        file.WriteInt(kTagColor, static_cast<int32_t>(button.color));
        file.WriteString(kTagLabel, button.label);
        if (button.tipText.size() > kShortStringLimit) {
            file.WriteLongString(kTagTipText, button.tipText);
        } else if (!button.tipText.empty()) {
            file.WriteString(kTagTipText, button.tipText);
        }
        file.WriteInt(kTagValue, button.value);
        file.EndGroup();
    }
    file.EndGroup();
    m_modified = false;
}

void CQuickLoadBar::Load(CTaggedFile& file) {
    file.BeginGroup();
    const CTaggedItem* first = file.ReadItem();
    if (first != nullptr && first->GetTag() == kTagCount) {
        // Loaded buttons are appended to those already in the bar. An item missing from a group
        // leaves that field at its default, and an unknown tag is ignored.
        LoadGroupList(file, first->GetInt(), [this](CTaggedFile& group) {
            QuickLoadButton button;
            while (const CTaggedItem* item = group.ReadItem()) {
                switch (item->GetTag()) {
                    case kTagId:
                        button.id = item->GetInt();
                        break;
                    case kTagTipStringId:
                        button.tipStringId = item->GetInt();
                        break;
                    case kTagColor:
                        button.color = static_cast<COLORREF>(item->GetInt());
                        break;
                    case kTagLabel:
                        button.label = std::string(item->GetTextBytes());
                        break;
                    case kTagTipText:
                        button.tipText = std::string(item->GetTextBytes());
                        break;
                    case kTagValue:
                        button.value = item->GetInt();
                        break;
                    default:
                        break;
                }
            }
            m_buttons.push_back(std::move(button));
        });
    }
    file.EndGroup();
    Layout();
    // What was just read matches the file, so it doesn't count as a change.
    m_modified = false;
}

int32_t CQuickLoadBar::LengthOf(const Rect& r) const {
    return IsHorizontal() ? r.Width() : r.Height();
}

bool CQuickLoadBar::IsSpinShown() const {
    return m_spin.IsCreated() && (m_spin.GetStyle() & kWsVisible) != 0;
}

// Whether the buttons fit decides the spin's showing and range, and the
// first visible button.
void CQuickLoadBar::UpdateScrolling() {
    if (!IsCreated()) return;
    const int32_t count = GetCount();
    const int32_t length = LengthOf(GetClientRect());
    const int32_t step = Size() - m_overlap;
    // A step of zero or less never overflows, which also keeps the division below from dividing by
    // zero.
    const bool overflows = count > 1 && step > 0 && length < m_overlap + step * count + m_margin;
    if (!overflows) {
        m_spin.ShowWindow(false);
        m_firstVisible = 0;
        return;
    }
    // With step 50, overlap 10, margin 4 and length 268, (268 - 8 - 10) / 50 gives 5 whole
    // buttons. Of 8 buttons the last useful first one is then 8 - 5 = 3.
    const int32_t fits = std::max(0, (length - 2 * m_margin - m_overlap) / step);
    const int32_t last = std::max(0, count - fits);
    m_spin.SetRange(0, last);
    m_firstVisible = std::min(m_firstVisible, last);
    m_spin.SetPos(m_firstVisible);
    m_spin.ShowWindow(true);
}

void CQuickLoadBar::Layout() {
    // The inner max keeps the upper bound at 0 for an empty bar, as clamp needs bounds in order.
    // UpdateScrolling may lower the first index further, so it has to run before the offsets are
    // computed.
    m_firstVisible = std::clamp(m_firstVisible, 0, std::max(0, GetCount() - 1));
    UpdateScrolling();
    const int32_t step = Size() - m_overlap;
    // With size 60, overlap 10, margin 4 and button 2 first, button 2 starts at 4, button 3 at 54,
    // button 1 at -46 and button 0 at -96. The spacing is even across the first visible one, which
    // ScrollIntoView relies on.
    for (int32_t i = 0; i < GetCount(); ++i) {
        // Those before the first visible one lie to its left, outside.
        const int32_t offset =
            i >= m_firstVisible ? m_margin + (i - m_firstVisible) * step
                                : m_margin + m_overlap - Size() - (m_firstVisible - 1 - i) * step;
        QuickLoadButton& button = m_buttons[static_cast<size_t>(i)];
        button.rect =
            IsHorizontal()
                ? Rect{offset, m_margin, offset + m_buttonWidth, m_margin + m_buttonHeight}
                : Rect{m_margin, offset, m_margin + m_buttonWidth, offset + m_buttonHeight};
    }
    if (IsCreated()) Invalidate();
}

void CQuickLoadBar::ScrollIntoView(int32_t index) {
    const QuickLoadButton* button = GetButton(index);
    // Without the spin the bar isn't scrolled, so there is nothing to do.
    if (button == nullptr || !IsSpinShown()) return;
    const Rect client = GetClientRect();
    const int32_t thickness = IsHorizontal() ? client.Height() : client.Width();
    // Reserves a stretch at the far end, as long as the bar is thick without its margins, so the
    // button doesn't end up under the spin.
    const int32_t usable = LengthOf(client) - (thickness - 2 * m_margin);
    int32_t first = m_firstVisible;
    if (Near(button->rect) < m_margin) {
        first = index;
    } else if (Far(button->rect) > usable) {
        first = index;
        // Looks for the earliest button from which the wanted one still fits, to scroll as little
        // as needed. With usable 220, size 60 and step 50, button 5 measured from 1 spans 260 and
        // from 2 spans 210, so 2 becomes first. If none fits, the button itself does.
        for (int32_t i = 0; i < index; ++i) {
            if (Far(button->rect) - Near(m_buttons[static_cast<size_t>(i)].rect) <= usable) {
                first = i;
                break;
            }
        }
    }
    if (first == m_firstVisible) return;
    m_firstVisible = first;
    Layout();
}

void CQuickLoadBar::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    dc.FillSolidRect(client, m_background);
    dc.SelectFont(m_font);
    dc.SetTextAlign(kTaCenter | kTaTop);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(0xFFFFFF);
    // Goes backwards so that an earlier button covers the one after it, in line with HitTest. The
    // selected button comes last and lies on top of both neighbours.
    for (int32_t i = GetCount() - 1; i >= m_firstVisible; --i) {
        if (i != m_selected) DrawButton(dc, m_buttons[static_cast<size_t>(i)], false);
    }
    if (m_selected >= m_firstVisible && m_selected < GetCount()) {
        DrawButton(dc, m_buttons[static_cast<size_t>(m_selected)], true);
    }
    // The band along the bar's edge takes the selected button's colour, even when that button is
    // scrolled out of view.
    const QuickLoadButton* selected = GetButton(m_selected);
    if (selected == nullptr) return;
    Rect band = client;
    switch (m_orientation) {
        case kBandBottom:
            band.top = band.bottom - m_margin;
            break;
        case kBandTop:
            band.bottom = band.top + m_margin;
            break;
        default:
            band.left = band.right - m_margin;
            break;
    }
    dc.FillSolidRect(band, selected->color);
}

void CQuickLoadBar::DrawButton(DeviceContext& dc, const QuickLoadButton& button,
                               bool selected) const {
    const int32_t x = button.rect.left;
    const int32_t y = button.rect.top;
    // The order matters: the colour goes under the image and shows through its masked pixels, the
    // label goes over the image, and the highlight covers them both.
    dc.FillSolidRect(
        {x + m_colorArea.left, y + m_colorArea.top, x + m_colorArea.right, y + m_colorArea.bottom},
        button.color);
    DrawIcon(dc, x, y, m_images.GetImage(0));
    dc.TextOut(x + m_textOffset.x, y + m_textOffset.y, button.label);
    if (selected) DrawIcon(dc, x, y, m_images.GetImage(1));
}

void CQuickLoadBar::OnCreate() {
    CBufferedWnd::OnCreate();
    // Created without the visible style; UpdateScrolling shows the spin once the buttons overflow.
    const uint32_t style = kWsChild | (IsHorizontal() ? kUdsHorz : 0);
    m_spin.Create(this, {0, 0, 32, 32}, style, kSpinId);
    m_toolTip.Create(this);
}

void CQuickLoadBar::OnDestroy() {
    KillTimer(GetHandle(), kHoverTimer);
    m_toolTip.DestroyWindow();
}

void CQuickLoadBar::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CBufferedWnd::OnSize(type, cx, cy);
    PlaceSpin();
    Layout();
}

void CQuickLoadBar::PlaceSpin() {
    if (!m_spin.IsCreated()) return;
    const Rect client = GetClientRect();
    // The spin is two scroll bar arrows long and leaves free the margin where Draw puts the colour
    // band: the top one for kBandTop, the right one for a vertical bar, otherwise the bottom one.
    const int32_t spin = 2 * GetSystemMetrics(kSmCxHScroll);
    if (IsHorizontal()) {
        const int32_t top = m_orientation == kBandTop ? m_margin : 0;
        m_spin.MoveWindow({client.right - spin, top, client.right,
                           top + std::max(0, client.Height() - m_margin)});
    } else {
        m_spin.MoveWindow(
            {0, client.bottom - spin, std::max(0, client.Width() - m_margin), client.bottom});
    }
}

void CQuickLoadBar::OnHScroll(uint32_t code, int32_t position) {
    // Only these two codes carry a position; others, such as the end of scrolling, would set a
    // wrong first button.
    if (code != kSbThumbPosition && code != kSbThumbTrack) return;
    m_firstVisible = position;
    Layout();
}

void CQuickLoadBar::OnVScroll(uint32_t code, int32_t position) {
    OnHScroll(code, position);
}

// The visible buttons in order; where two overlap, the earlier wins.
int32_t CQuickLoadBar::HitTest(Point point) const {
    for (int32_t i = m_firstVisible; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)].rect.Contains(point.x, point.y)) return i;
    }
    return -1;
}

void CQuickLoadBar::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
        // A double click arrives in place of the second press, so it is handled as a press.
        case kWmLButtonDblClk: {
            HideToolTip();
            const int32_t hit = HitTest(point);
            if (hit < 0) return;
            SetCapture(*this);
            m_pressed = hit;
            m_dragged = false;
            const QuickLoadButton* selected = GetButton(m_selected);
            // Noted by id because a drag changes the indices.
            m_pressedSelectedId = selected != nullptr ? selected->id : 0;
            return;
        }
        case kWmLButtonUp:
            OnLeftUp(point);
            return;
        case kWmRButtonUp:
            OnRightUp(point);
            return;
        case kWmMouseMove:
            OnMove(point);
            return;
        default:
            return;
    }
}

void CQuickLoadBar::OnMove(Point point) {
    // While a button is held, moves only reorder: it trades places with the button under the
    // pointer, and m_pressed follows it so that the next move carries the same button on.
    if (m_pressed >= 0 && GetCapture() == GetHandle()) {
        if (!m_reorderAllowed) return;
        const int32_t hit = HitTest(point);
        if (hit < 0 || hit == m_pressed) return;
        const bool hadSelection = m_selected >= 0;
        Swap(hit, m_pressed);
        if (hadSelection) m_selected = FindById(m_pressedSelectedId);
        m_pressed = hit;
        m_dragged = true;
        Invalidate();
        return;
    }
    // Leave tracking ends after one notice, so it is asked for again on the first move after each
    // leave.
    if (!m_trackingLeave) {
        TrackMouseLeave(*this);
        m_trackingLeave = true;
    }
    m_hoverPoint = point;
    if (m_tipButton >= 0) {
        if (HitTest(point) != m_tipButton) HideToolTip();
        return;
    }
    // Setting the same timer again restarts it, so the tip comes only once the pointer has rested
    // for the full hover time.
    SetTimer(GetHandle(), kHoverTimer, kHoverTimeMs);
}

void CQuickLoadBar::OnLeftUp(Point) {
    if (m_pressed < 0) return;
    const int32_t pressed = m_pressed;
    // Cleared before the owner is called, so the press is over by then. A drag ends without a
    // click, and the place of release isn't checked.
    m_pressed = -1;
    ReleaseCapture();
    if (m_dragged || GetButton(pressed) == nullptr) return;
    m_selected = pressed;
    ScrollIntoView(pressed);
    Invalidate();
    const QuickLoadButton& button = m_buttons[static_cast<size_t>(pressed)];
    // This stays the last step: the owner may change the bar while handling the message, which
    // would leave `button` dangling.
    if (Window* owner = Window::FromHandle(m_owner)) {
        owner->SendMessage(m_clickMessage, static_cast<WPARAM>(button.id),
                           static_cast<LPARAM>(button.color));
    }
}

void CQuickLoadBar::OnRightUp(Point point) {
    const int32_t hit = HitTest(point);
    if (hit >= 0) ScrollIntoView(hit);
    Point screen = point;
    ClientToScreen(screen);
    if (Window* owner = Window::FromHandle(m_owner)) {
        // Sends the button's index, not its id as a left click does, and -1 for a click beside the
        // buttons. The position is in screen coordinates.
        owner->SendMessage(m_rightClickMessage, static_cast<WPARAM>(static_cast<intptr_t>(hit)),
                           PackPoint(screen));
    }
}

void CQuickLoadBar::OnMouseLeave() {
    m_trackingLeave = false;
    KillTimer(GetHandle(), kHoverTimer);
    HideToolTip();
}

void CQuickLoadBar::OnTimer(uintptr_t id) {
    if (id != kHoverTimer) return;
    // Timers repeat until killed, and one tip per rest is enough.
    KillTimer(GetHandle(), kHoverTimer);
    if (m_pressed >= 0) return;
    ShowToolTipFor(HitTest(m_hoverPoint));
}

void CQuickLoadBar::ShowToolTipFor(int32_t index) {
    const QuickLoadButton* button = GetButton(index);
    // A tipStringId of 0 means no tip. A miss from HitTest ends here too, as GetButton gives null
    // for -1.
    if (button == nullptr || button->tipStringId == 0 || !m_toolTip.IsCreated()) return;
    m_toolTip.SetTitle(button->label);
    m_toolTip.SetTitleColor(button->color);
    m_toolTip.SetBody(button->tipStringId == kTipFromText
                          ? button->tipText
                          : LoadStringResource(button->tipStringId));
    m_toolTip.ShowAtCursor();
    // Set only once the tip is up; OnMove compares it with the button under the pointer to decide
    // when to hide.
    m_tipButton = index;
}

void CQuickLoadBar::HideToolTip() {
    m_tipButton = -1;
    if (m_toolTip.IsCreated()) m_toolTip.Hide();
}
