#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct IndexChoice {
    std::string symbol;
};

// "Indexes": the index lists (an item per list, under it "first - second"
// of each row) and the sector tree, from the installed index-lists host.
// Picking an item takes its text up to the first blank as the symbol, an
// item with items under it none; a double click on a leaf is OK. OK without
// a symbol says "No Symbol Selected" and the dialog stays open.
class CDlgIndexes final : public dialogs::BoundDialog<IndexChoice> {
public:
    static constexpr int32_t IDD = 204;
    static constexpr int32_t kIdTree = 1124;
    static const dialogs::DialogDecl& Declaration();

    CDlgIndexes();

protected:
    void OnFillLists() override;
    bool OnCommand(int32_t id) override;
    void OnOK() override;

private:
    // The symbol of the selected item; empty for none or a folder.
    std::string SelectedSymbol();

    // The items of the list names and the sectors' root.
    std::set<int32_t> m_headings;
};
