#pragma once

#include <vector>

#include "plotmere/dialogs/indexes/index_lists_host.h"

class CSectorGroupTable;
class CServerLists;

// What the "Indexes" dialog offers, read from the connection's lists when it
// opens: the index families of the "Indexes" folder that hold a model, each
// with its rows ("$" symbol, name), and the sector tree (FillSectorTree).
class CServerIndexLists final : public dialogs::IndexListsHost {
public:
    // Both outlive this.
    CServerIndexLists(const CServerLists& lists, const CSectorGroupTable& sectors)
        : m_lists(lists), m_sectors(sectors) {}

    std::vector<dialogs::IndexList> GetIndexLists() const override;
    TextTreeNode GetSectorTree() const override;

private:
    const CServerLists& m_lists;
    const CSectorGroupTable& m_sectors;
};
