#pragma once

#include <string>
#include <vector>

#include "plotmere/server/sectors/sector_group_table.h"

// A tree of texts, for a tree control to show as it is.
struct TextTreeNode {
    std::string text;
    std::vector<TextTreeNode> children;

    bool operator==(const TextTreeNode&) const = default;
};

// The root "SECTOR/Group Indexes" with a node "code - name" per sector in
// table order, each holding a leaf "code - name" per group of that sector.
TextTreeNode FillSectorTree(const CSectorGroupTable& table);
