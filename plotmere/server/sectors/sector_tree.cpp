/*
 * Builds the tree by going through the whole group list for each sector, so groups keep their
 * table order, and a group whose sectorId matches no sector doesn't appear.
 */
#include "plotmere/server/sectors/sector_tree.h"

namespace {

template <typename Record>
std::string CodeAndName(const Record& record) {
    return record.code + " - " + record.name;
}

}  // namespace

TextTreeNode FillSectorTree(const CSectorGroupTable& table) {
    TextTreeNode root{"SECTOR/Group Indexes", {}};
    for (const SectorRecord& sector : table.Sectors()) {
        TextTreeNode node{CodeAndName(sector), {}};
        for (const GroupRecord& group : table.Groups()) {
            if (group.sectorId == sector.id) node.children.push_back({CodeAndName(group), {}});
        }
        root.children.push_back(std::move(node));
    }
    return root;
}
