/*
 * Builds the library tree from list folders, draws its small images in code, and turns tree items
 * back into the folders or entries they show. Each inserted item gets a record of its root folder
 * and its own folder or entry, and the item's data is the record's number. Resolve goes the other
 * way: it takes the number, finds the record and searches from the root before handing out a
 * pointer. Items and records therefore have to be cleared together.
 */
#include "plotmere/shell/panel/library_tree.h"

#include <string_view>

#include "platform/ui/gdi/bitmap.h"
#include "platform/ui/resources/image_list.h"
#include "plotmere/windows/lists/list_entry.h"
#include "plotmere/windows/lists/list_folder.h"

using namespace platform::ui;

namespace {

constexpr int32_t kImageSize = 16;
// Pixels of this colour become transparent in both image lists, so no drawing colour may equal it.
constexpr COLORREF kTreeMask = 0xFF00FF;
constexpr COLORREF kOutline = 0x404040;
constexpr COLORREF kFolderFace = 0x4CC8F0;
constexpr COLORREF kFolderBack = 0x2C98C8;
constexpr COLORREF kTreePaper = 0xFFFFFF;
constexpr COLORREF kRule = 0xA06030;
constexpr COLORREF kPairUp = 0x209020;
constexpr COLORREF kPairDown = 0x2020C0;
constexpr COLORREF kBatchMark = 0x208020;
constexpr COLORREF kStar = 0x00C8FF;

// Coordinates are relative to one image, with right and bottom exclusive. Nothing is clipped: a
// `right` above 16 would paint into the next image of the strip.
void Fill(Bitmap& strip, int32_t image, int32_t left, int32_t top, int32_t right, int32_t bottom,
          COLORREF color) {
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) strip.Set(image * kImageSize + x, y, color);
    }
}

void Frame(Bitmap& strip, int32_t image, int32_t left, int32_t top, int32_t right, int32_t bottom,
           COLORREF color) {
    Fill(strip, image, left, top, right, top + 1, color);
    Fill(strip, image, left, bottom - 1, right, bottom, color);
    Fill(strip, image, left, top, left + 1, bottom, color);
    Fill(strip, image, right - 1, top, right, bottom, color);
}

// A folder: its tab and back, then a front that is upright when closed and
// tilted open.
void DrawFolder(Bitmap& strip, int32_t image, bool open) {
    Fill(strip, image, 1, 3, 7, 5, kFolderBack);
    Fill(strip, image, 1, 4, 15, 14, kFolderBack);
    Frame(strip, image, 1, 4, 15, 14, kOutline);
    if (!open) {
        Fill(strip, image, 2, 6, 14, 13, kFolderFace);
        return;
    }
    // Every three rows the front moves one pixel left: rows 0 to 2 start at x 3, rows 3 to 5 at 2
    // and row 6 at 1. It is drawn after the outline and covers part of it.
    for (int32_t row = 0; row < 7; ++row) {
        Fill(strip, image, 3 - row / 3, 7 + row, 15 - row / 3, 8 + row, kFolderFace);
    }
}

// A sheet with ruled lines.
void DrawList(Bitmap& strip, int32_t image) {
    Fill(strip, image, 3, 1, 13, 15, kTreePaper);
    Frame(strip, image, 3, 1, 13, 15, kOutline);
    for (int32_t y = 4; y < 13; y += 3) Fill(strip, image, 5, y, 11, y + 1, kRule);
}

// Two bars, one up and one down: a long and a short side.
void DrawPair(Bitmap& strip, int32_t image) {
    Fill(strip, image, 2, 3, 7, 14, kPairUp);
    Frame(strip, image, 2, 3, 7, 14, kOutline);
    Fill(strip, image, 9, 7, 14, 14, kPairDown);
    Frame(strip, image, 9, 7, 14, 14, kOutline);
}

// A small star in the bottom left corner, drawn over a folder's image.
void DrawStar(Bitmap& strip, int32_t image) {
    // A tall, a wide and a square block share one centre; together they make the star's stepped
    // edge.
    Fill(strip, image, 2, 9, 5, 16, kStar);
    Fill(strip, image, 0, 11, 7, 14, kStar);
    Fill(strip, image, 1, 10, 6, 15, kStar);
}

// A tick: the scan goes into the batch-print run.
void DrawTick(Bitmap& strip, int32_t image) {
    // The short stroke runs down from (3, 8) in 2 by 2 blocks; the long one starts at (7, 10) and
    // climbs to (12, 5).
    for (int32_t i = 0; i < 4; ++i) Fill(strip, image, 3 + i, 8 + i, 5 + i, 10 + i, kBatchMark);
    for (int32_t i = 0; i < 6; ++i) Fill(strip, image, 7 + i, 10 - i, 9 + i, 12 - i, kBatchMark);
}

ImageList MakeImages() {
    Bitmap strip(5 * kImageSize, kImageSize, kTreeMask);
    DrawFolder(strip, CLibraryTree::kImageClosedFolder, false);
    DrawFolder(strip, CLibraryTree::kImageOpenFolder, true);
    DrawList(strip, CLibraryTree::kImageList);
    DrawPair(strip, CLibraryTree::kImagePair);
    DrawStar(strip, 4);
    ImageList images(strip, kImageSize, kTreeMask);
    // Image 4 is registered as overlay 1, the number InsertUnder passes to IndexToOverlayMask. The
    // strip's width must leave room for it after the four item images.
    images.SetOverlayImage(4, 1);
    return images;
}

// Image 0 stays empty: state image 0 means none.
ImageList MakeStateImages() {
    Bitmap strip(2 * kImageSize, kImageSize, kTreeMask);
    DrawTick(strip, 1);
    return ImageList(strip, kImageSize, kTreeMask);
}

// Looks for a folder when `entry` is null, else for an entry. The pointers sought are only
// compared, never followed, so they may belong to deleted objects; `root` itself is read and must
// still exist. A miss walks the whole tree below the root.
bool Holds(const CListFolder& root, const CListFolder* folder, const CListEntry* entry) {
    if (folder == &root && entry == nullptr) return true;
    for (const CListEntry* child : root.Entries()) {
        if (child == entry && folder == nullptr) return true;
        if (const CListFolder* sub = child->GetSubFolder(); sub && Holds(*sub, folder, entry)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CLibraryTree::CLibraryTree() {
    SetImageList(MakeImages());
    SetStateImageList(MakeStateImages());
}

CLibraryTree::~CLibraryTree() {
    // Done in the destructor's body, while m_records still exists; members are destroyed after it.
    DestroyWindow();
}

uintptr_t CLibraryTree::Keep(const Record& record) {
    m_records.push_back(record);
    // The size after the push is a number counted from 1: the first record gets 1, and 0 stays
    // free to mean no record. A number also survives the vector's growth, which a pointer to a
    // record would not.
    return m_records.size();
}

TreeItem CLibraryTree::InsertFolder(TreeItem parent, CListFolder& folder, bool expand,
                                    int32_t leafImage) {
    const TreeInsertAt where = parent == kTviRoot ? TreeInsertAt::kSort : TreeInsertAt::kLast;
    // An item under a library item keeps that item's root.
    CListFolder* root = &folder;
    if (parent != kTviRoot) {
        const uintptr_t data = GetItemData(parent);
        if (data == 0 || data > m_records.size()) return kTviNone;
        // The new folder must be reachable from this root, or Resolve will find nothing for its
        // items.
        root = m_records[data - 1].root;
    }
    return InsertUnder(parent, *root, folder, expand, leafImage, where);
}

TreeItem CLibraryTree::InsertUnder(TreeItem parent, CListFolder& root, CListFolder& folder,
                                   bool expand, int32_t leafImage, TreeInsertAt where) {
    TreeItemSpec spec;
    spec.text = folder.GetName();
    // The record is added before the item; if the insertion fails, it merely stays unused until
    // ClearItems.
    spec.data = Keep({&root, &folder, nullptr});
    spec.image = kImageClosedFolder;
    spec.selectedImage = kImageClosedFolder;
    if (folder.batch) spec.state |= IndexToStateImageMask(1);
    if (folder.marker) spec.state |= IndexToOverlayMask(1);
    const TreeItem item = InsertItem(parent, spec, where);
    if (item == kTviNone) return item;
    for (CListEntry* entry : folder.Entries()) {
        if (CListFolder* sub = entry->GetSubFolder()) {
            // Sub-folders start collapsed whatever `expand` says, and pass the same root and leaf
            // image down.
            InsertUnder(item, root, *sub, false, leafImage, TreeInsertAt::kLast);
            continue;
        }
        TreeItemSpec leaf;
        leaf.text = entry->GetName();
        leaf.data = Keep({&root, nullptr, entry});
        leaf.image = leafImage;
        leaf.selectedImage = leafImage;
        InsertItem(item, leaf, TreeInsertAt::kLast);
    }
    // Comes after the children, since an item without any has nothing to expand.
    if (expand) Expand(item, kTveExpand);
    return item;
}

TreeItem CLibraryTree::FindRootItem(const std::string& name) const {
    for (TreeItem item = GetRootItem(); item != kTviNone; item = GetNextSiblingItem(item)) {
        if (GetItemText(item) == name) return item;
    }
    return kTviNone;
}

bool CLibraryTree::RemoveFolderItem(const std::string& name) {
    const TreeItem item = FindRootItem(name);
    if (item == kTviNone) return false;
    // Read before the deletion, which ends the item. False also stands for an item not found; the
    // result suits InsertFolder's `expand` when the folder is put back. The records stay in the
    // table.
    const bool expanded = GetItemState(item, kTvisExpanded) != 0;
    DeleteItem(item);
    return expanded;
}

void CLibraryTree::ClearItems() {
    // Items go before the records, so none is left with a number that a later Keep hands out
    // again.
    DeleteAllItems();
    m_records.clear();
}

void CLibraryTree::MarkBatchScans() {
    for (const char* name : {"Quenlor Scans", "Custom Scans"}) {
        const TreeItem root = FindRootItem(name);
        for (TreeItem item = GetChildItem(root); item != kTviNone;
             item = GetNextSiblingItem(item)) {
            const Node node = Resolve(item);
            const bool batch = node.folder != nullptr && node.folder->batch;
            // The mask limits the change to the state image; selection and expansion stay as they
            // are. A leaf or a stale item resolves to no folder and loses its tick.
            SetItemState(item, batch ? IndexToStateImageMask(1) : 0, kTvisStateImageMask);
        }
    }
}

CLibraryTree::Node CLibraryTree::Resolve(TreeItem item) const {
    const uintptr_t data = GetItemData(item);
    if (data == 0 || data > m_records.size()) return {};
    const Record& record = m_records[data - 1];
    if (!Holds(*record.root, record.folder, record.entry)) return {};
    return {record.folder, record.entry};
}
