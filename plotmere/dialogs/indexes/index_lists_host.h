#pragma once

#include <string>
#include <vector>

#include "plotmere/core/format/text_tree_node.h"

namespace dialogs {

// One index list of the server's index list folder: the entry's name and
// its rows, each as its cells.
struct IndexList {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

// What "Indexes" offers, from the server's lists; start-up installs the
// server's (InstallSeriesRouting). Read on the interface thread only.
class IndexListsHost {
public:
    virtual ~IndexListsHost() = default;
    // The entries of the index list folder that hold a model, in order.
    virtual std::vector<IndexList> GetIndexLists() const = 0;
    // The root "SECTOR/Group Indexes" with its sectors and their groups; a
    // root without text shows nothing.
    virtual TextTreeNode GetSectorTree() const = 0;
};

// Not owned; null (the default) offers nothing.
void SetIndexListsHost(const IndexListsHost* host);
const IndexListsHost* GetIndexListsHost();

}  // namespace dialogs
