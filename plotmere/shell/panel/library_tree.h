#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/window/tree_view.h"

class CListEntry;
class CListFolder;

// The control panel's library: the server connection's list folders as a
// tree. A folder item shows a `CListFolder` (images 0 closed, 1 open; state
// image 1 for a scan in the batch-print list; overlay 1 for a folder with
// the marker flag), a leaf a `CListEntry` (image 2 a list, 3 a pair).
//
// The folders and entries belong to the connection, which deletes and
// rebuilds them and then posts its notice: an item keeps the root folder it
// came from, and every lookup first checks that the folder or entry is
// still reachable from that root, so an item left over between a rebuild
// and its notice finds nothing instead of a deleted object.
class CLibraryTree final : public platform::ui::TreeView {
public:
    static constexpr int32_t kImageClosedFolder = 0;
    static constexpr int32_t kImageOpenFolder = 1;
    static constexpr int32_t kImageList = 2;
    static constexpr int32_t kImagePair = 3;

    // What an item shows; both null for no item or a stale one.
    struct Node {
        CListFolder* folder = nullptr;
        CListEntry* entry = nullptr;
    };

    CLibraryTree();
    ~CLibraryTree() override;

    // The folder under the parent (a root folder sorted among the others by
    // name, anything else last) with its entries in folder order: a
    // sub-folder likewise, a list leaf with `leafImage`. The new item.
    platform::ui::TreeItem InsertFolder(platform::ui::TreeItem parent, CListFolder& folder,
                                        bool expand, int32_t leafImage);
    // Deletes the first root item of that text; whether it was expanded.
    bool RemoveFolderItem(const std::string& name);
    // Every item goes.
    void ClearItems();
    // The children of "Quenlor Scans" and "Custom Scans": state image 1 for
    // a folder whose batch flag is set, else none.
    void MarkBatchScans();

    Node Resolve(platform::ui::TreeItem item) const;
    // The first root item of that text; kTviNone when none.
    platform::ui::TreeItem FindRootItem(const std::string& name) const;

private:
    struct Record {
        CListFolder* root = nullptr;
        CListFolder* folder = nullptr;
        CListEntry* entry = nullptr;
    };
    platform::ui::TreeItem InsertUnder(platform::ui::TreeItem parent, CListFolder& root,
                                       CListFolder& folder, bool expand, int32_t leafImage,
                                       platform::ui::TreeInsertAt where);
    uintptr_t Keep(const Record& record);

    // Item data is an index into this table, which only grows until the tree
    // is cleared (a few hundred records per rebuild).
    std::vector<Record> m_records;
};
