/*
 * Tests the tree view's item store, notices, hit testing, painting and scroll bar. The fixture
 * puts a 200 x 200 tree in a TreeViewHost, which records each notice as a code and item. Tests add
 * items, act on them by direct calls or dispatched input, and compare the tree's state, the host's
 * record or rendered pixels. Row positions derive from GetItemHeight and column positions mostly
 * from kIndent, and only items under open parents take up a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/frame_window.h"
#include "platform/ui/window/scroll_bars.h"
#include "platform/ui/window/tree_view.h"
#include "platform/ui/window/window_input.h"

namespace platform::ui {
namespace {

// A window keeping its tree's notices.
class TreeViewHost final : public FrameWindow {
public:
    // Destroys the window while OnNotify still overrides the base.
    ~TreeViewHost() override { DestroyWindow(); }
    std::vector<std::pair<int32_t, TreeItem>> notices;

protected:
    bool OnNotify(uint32_t, NotifyHeader& header) override {
        TreeItem item = kTviNone;
        // A right click is taken as a bare header without an item, so it is recorded with
        // kTviNone. Casting it to TreeNotice would read past what the code promises.
        if (header.code != kNmRClick) item = reinterpret_cast<TreeNotice&>(header).newItem;
        notices.emplace_back(header.code, item);
        return true;
    }
};

// Four 16 x 16 images: solid blue, green, red, and yellow for an overlay
// square in the top left corner only.
ImageList Images() {
    // The strip starts in the mask colour, so whatever isn't painted below is transparent. That
    // leaves the fourth image as a 4 x 4 square.
    Bitmap strip(64, 16, 0xFF00FF);
    const COLORREF colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) strip.Set(16 * i + x, y, colors[i]);
        }
    }
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) strip.Set(48 + x, y, 0x00FFFF);
    }
    ImageList list(strip, 16, 0xFF00FF);
    // Makes image 3 overlay number 1, the one IndexToOverlayMask(1) selects.
    list.SetOverlayImage(3, 1);
    return list;
}

class TreeViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(host.Create(nullptr, {0, 0, 300, 300}, kWsCaption));
        // Both image lists are set before the window exists, so the tree has to keep them through
        // Create.
        tree.SetImageList(Images());
        tree.SetStateImageList(Images());
        ASSERT_TRUE(tree.Create(&host, {0, 0, 200, 200}, kWsChild | kWsVisible, 101));
    }

    // The fields after the text are the item's data, its normal image, its selected image and its
    // state bits.
    TreeItem Add(TreeItem parent, const std::string& text,
                 TreeInsertAt where = TreeInsertAt::kLast) {
        return tree.InsertItem(parent, {text, 0, 0, 0, 0}, where);
    }
    // Follows siblings from the first root item and never goes down into children.
    std::vector<std::string> RootTexts() const {
        std::vector<std::string> texts;
        for (TreeItem i = tree.GetRootItem(); i != kTviNone; i = tree.GetNextSiblingItem(i)) {
            texts.push_back(tree.GetItemText(i));
        }
        return texts;
    }

    TreeViewHost host;
    TreeView tree;
};

TEST_F(TreeViews, SortedItemsGoInNameOrderAndLastItemsAtTheEnd) {
    // The order ignores case: compared by byte values, "my lists" would come after "Pairs".
    // "Custom Scans" is added after "Zed" was put at the end and must still find its place among
    // the sorted ones.
    Add(kTviRoot, "Pairs", TreeInsertAt::kSort);
    Add(kTviRoot, "*Favorites", TreeInsertAt::kSort);
    Add(kTviRoot, "my lists", TreeInsertAt::kSort);
    Add(kTviRoot, "Zed");
    Add(kTviRoot, "Custom Scans", TreeInsertAt::kSort);
    EXPECT_EQ(RootTexts(),
              (std::vector<std::string>{"*Favorites", "Custom Scans", "my lists", "Pairs", "Zed"}));
    // An unknown parent handle adds nothing and returns kTviNone.
    EXPECT_EQ(tree.InsertItem(12345, {"orphan"}), kTviNone);
}

TEST_F(TreeViews, DataStateAndImagesAreKeptPerItem) {
    const TreeItem folder = tree.InsertItem(
        kTviRoot, {"Scans", 77, 0, 1, IndexToStateImageMask(1) | IndexToOverlayMask(1)});
    EXPECT_EQ(tree.GetItemData(folder), 77u);
    EXPECT_EQ(tree.GetItemState(folder, kTvisStateImageMask), IndexToStateImageMask(1));
    EXPECT_EQ(tree.GetItemState(folder, kTvisOverlayMask), IndexToOverlayMask(1));
    // The mask names the bits to change, so clearing the state image leaves the overlay bits as
    // they were.
    tree.SetItemState(folder, 0, kTvisStateImageMask);
    EXPECT_EQ(tree.GetItemState(folder, kTvisStateImageMask | kTvisOverlayMask),
              IndexToOverlayMask(1));
    tree.SetItemImage(folder, 2, 2);
    int32_t image = 0;
    int32_t selected = 0;
    ASSERT_TRUE(tree.GetItemImage(folder, image, selected));
    EXPECT_EQ(image, 2);
}

TEST_F(TreeViews, ExpandAndSelectionTellTheParentAndDeletingTheCaretClearsIt) {
    const TreeItem folder = Add(kTviRoot, "Folder");
    const TreeItem leaf = Add(folder, "Leaf");
    EXPECT_FALSE(tree.Expand(leaf, kTveExpand));  // no children
    EXPECT_TRUE(tree.Expand(folder, kTveExpand));
    EXPECT_FALSE(tree.Expand(folder, kTveExpand));  // no change
    EXPECT_NE(tree.GetItemState(folder, kTvisExpanded), 0u);
    EXPECT_TRUE(tree.SelectItem(leaf));
    EXPECT_EQ(tree.GetItemState(leaf, kTvisSelected), kTvisSelected);
    // Closing the folder moves the caret up to it.
    EXPECT_TRUE(tree.Expand(folder, kTveCollapse));
    EXPECT_EQ(tree.GetSelectedItem(), folder);
    // Deletes the leaf along with its folder. As the folder holds the caret, a last selection
    // notice with kTviNone goes out.
    EXPECT_TRUE(tree.DeleteItem(folder));
    EXPECT_FALSE(tree.IsItem(leaf));
    EXPECT_EQ(tree.GetSelectedItem(), kTviNone);
    // Five notices for the calls above: the two Expand calls that returned false sent none.
    const std::vector<std::pair<int32_t, TreeItem>> expected = {
        {kTvnItemExpanded, folder}, {kTvnSelChanged, leaf},   {kTvnSelChanged, folder},
        {kTvnItemExpanded, folder}, {kTvnSelChanged, kTviNone}};
    EXPECT_EQ(host.notices, expected);
    EXPECT_FALSE(tree.DeleteItem(folder));
}

TEST_F(TreeViews, HitTestFindsStateIconIconAndLabelAndClicksActOnThem) {
    const TreeItem folder = tree.InsertItem(kTviRoot, {"Folder", 0, 0, 0, IndexToStateImageMask(1)});
    const TreeItem plain = Add(kTviRoot, "Plain");
    const TreeItem leaf = Add(folder, "Leaf");
    // From left to right a root row has the button column (kIndent wide), 16 pixels of state icon,
    // 16 of icon, then the label. Each probe point lies a few pixels inside its part.
    const int32_t y = tree.GetItemHeight() / 2;
    uint32_t where = 0;
    EXPECT_EQ(tree.HitTest({4, y}, &where), folder);
    EXPECT_EQ(where, kTvhtOnItemButton);
    EXPECT_EQ(tree.HitTest({TreeView::kIndent + 4, y}, &where), folder);
    EXPECT_EQ(where, kTvhtOnItemStateIcon);
    EXPECT_EQ(tree.HitTest({TreeView::kIndent + 16 + 5, y}, &where), folder);
    EXPECT_EQ(where, kTvhtOnItemIcon);
    EXPECT_EQ(tree.HitTest({TreeView::kIndent + 32 + 8, y}, &where), folder);
    EXPECT_EQ(where, kTvhtOnItemLabel);
    EXPECT_EQ(tree.HitTest({190, y}, &where), folder);
    EXPECT_EQ(where, kTvhtOnItemRight);
    // A sibling without a state image keeps its icon in line.
    EXPECT_EQ(tree.HitTest({TreeView::kIndent + 16 + 5, y + tree.GetItemHeight()}, &where), plain);
    EXPECT_EQ(where, kTvhtOnItemIcon);
    EXPECT_EQ(tree.HitTest({TreeView::kIndent + 4, y + tree.GetItemHeight()}, &where), plain);
    EXPECT_EQ(where, kTvhtOnItemIndent);
    EXPECT_EQ(tree.HitTest({4, 150}, &where), kTviNone);
    EXPECT_EQ(where, kTvhtNowhere);

    // Opening the folder puts the leaf in the second row and pushes "Plain" to the third, so the
    // next click, one row down, selects the leaf.
    DispatchMouse(tree, kWmLButtonDown, kMkLButton, {4, y});
    EXPECT_NE(tree.GetItemState(folder, kTvisExpanded), 0u);
    DispatchMouse(tree, kWmLButtonDown, kMkLButton, {60, y + tree.GetItemHeight()});
    EXPECT_EQ(tree.GetSelectedItem(), leaf);
    DispatchKeyDown(tree, kVkUp, false, false);
    EXPECT_EQ(tree.GetSelectedItem(), folder);
    // Cleared so that the right click's notice stands alone.
    host.notices.clear();
    DispatchMouse(tree, kWmRButtonUp, 0, {60, y});
    EXPECT_EQ(host.notices, (std::vector<std::pair<int32_t, TreeItem>>{{kNmRClick, kTviNone}}));
}

TEST_F(TreeViews, PaintsImagesOverlayButtonLinesAndSelectedLabel) {
    const COLORREF shadow = GetSysColor(kColorBtnShadow);
    const TreeItem folder = tree.InsertItem(
        kTviRoot, {"Folder", 0, 0, 1, IndexToStateImageMask(1) | IndexToOverlayMask(1)});
    Add(folder, "Leaf");
    const int32_t h = tree.GetItemHeight();
    // Images are centred in the row: with a height of 20, top would be 2.
    const int32_t top = (h - 16) / 2;
    Bitmap shot = tree.RenderClient();
    // The state image (green), then the image (blue) with the yellow overlay
    // in its corner.
    EXPECT_EQ(shot.At(TreeView::kIndent + 8, top + 8), 0x00FF00u);
    // The image starts at kIndent + 17, one pixel after the 16-pixel state image; adding 8 samples
    // its middle, clear of the 4 x 4 overlay.
    EXPECT_EQ(shot.At(TreeView::kIndent + 17 + 8, top + 8), 0xFF0000u);
    EXPECT_EQ(shot.At(TreeView::kIndent + 17 + 1, top + 1), 0x00FFFFu);
    // The closed button's plus: its vertical stroke at the centre column.
    EXPECT_EQ(shot.At(TreeView::kIndent / 2, h / 2 - 2), GetSysColor(kColorWindowText));
    // Below the one row the background.
    EXPECT_EQ(shot.At(50, h + 4), GetSysColor(kColorWindow));
    // Opened, a dotted line comes down to the leaf under its parent's icon
    // and turns right to the leaf's own.
    tree.Expand(folder, kTveExpand);
    shot = tree.RenderClient();
    // The middle of the second indent column, where the line to a child of a root item runs.
    const int32_t line = TreeView::kIndent + TreeView::kIndent / 2;
    int32_t dots = 0;
    // Each comparison adds 0 or 1. The line is dotted, so the test asks for a minimum of shadow
    // pixels, not for an unbroken run.
    for (int32_t y = h; y < h + h / 2; ++y) dots += shot.At(line, y) == shadow;
    EXPECT_GE(dots, 3);
    int32_t stub = 0;
    for (int32_t x = line; x < 2 * TreeView::kIndent; ++x) stub += shot.At(x, h + h / 2) == shadow;
    EXPECT_GE(stub, 4);
    tree.Expand(folder, kTveCollapse);

    tree.SelectItem(folder);
    shot = tree.RenderClient();
    // Selected: the selected image (green) and a highlighted label.
    EXPECT_EQ(shot.At(TreeView::kIndent + 17 + 8, top + 8), 0x00FF00u);
    EXPECT_EQ(shot.At(TreeView::kIndent + 17 + 16 + 4, 1), GetSysColor(kColorHighlight));
}

// The bar appears once the rows outgrow the window and scrolls them; it
// goes again when they fit.
TEST_F(TreeViews, TheScrollBarFollowsTheRows) {
    TreeView scrolled;
    ASSERT_TRUE(scrolled.Create(&host, {0, 0, 200, 100}, kWsChild | kWsVisible | kWsVScroll, 102));
    // The style was asked for at creation, but an empty tree has nothing to scroll, so the tree
    // has taken it off.
    EXPECT_EQ(scrolled.GetStyle() & kWsVScroll, 0u);
    const TreeItem folder = scrolled.InsertItem(kTviRoot, {"Folder"});
    for (int i = 0; i < 20; ++i) scrolled.InsertItem(folder, {"Leaf " + std::to_string(i)});
    scrolled.Expand(folder, kTveExpand);
    // Opened, the tree has 21 rows, far more than 100 pixels can show.
    EXPECT_NE(scrolled.GetStyle() & kWsVScroll, 0u);
    DispatchScroll(scrolled, kSbVert, kSbLineDown);
    uint32_t where = 0;
    // One line down moves the folder's row out at the top, so the first visible row is its first
    // leaf.
    EXPECT_EQ(scrolled.GetItemText(scrolled.HitTest({60, 2}, &where)), "Leaf 0");
    scrolled.Expand(folder, kTveCollapse);
    EXPECT_EQ(scrolled.GetStyle() & kWsVScroll, 0u);
    // With a single row left the scroll position must return to the top, or this point would miss
    // the folder.
    EXPECT_EQ(scrolled.HitTest({60, 2}, &where), folder);
}

}  // namespace
}  // namespace platform::ui
