#pragma once

#include "plotmere/core/format/text_tree_node.h"
#include "plotmere/server/sectors/sector_group_table.h"

// The root "SECTOR/Group Indexes" with a node "code - name" per sector in
// table order, each holding a leaf "code - name" per group of that sector.
TextTreeNode FillSectorTree(const CSectorGroupTable& table);
