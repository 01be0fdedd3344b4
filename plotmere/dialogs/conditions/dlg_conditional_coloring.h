#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/conditions/level_set.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// One named condition set of the report columns, as the dialog edits it.
struct NamedConditionSet {
    std::string name;
    CLevelSet conditions;
};

struct ConditionalColoringValues {
    // "Use Conditional Coloring on Report Columns": 0 or 1.
    int32_t use = 0;
    // In list order; the caller's deep copy, changed in place.
    std::vector<std::unique_ptr<NamedConditionSet>> sets;
};

// "Conditional Coloring": the report columns' condition sets by name and the
// option that uses them. The toolbar adds a set, edits the selected one (a
// double click too) and deletes it; a set is edited in "Conditional Colors"
// with its name as the editable title, on a copy kept only on that dialog's
// OK. The caller hands in a deep copy of its sets and takes them back on OK.
class CDlgConditionalColoring final : public dialogs::BoundDialog<ConditionalColoringValues> {
public:
    static constexpr int32_t IDD = 214;
    static constexpr int32_t kIdUse = 1063;
    static constexpr int32_t kIdList = 1114;
    static const dialogs::DialogDecl& Declaration();

    CDlgConditionalColoring();

protected:
    void OnFillLists() override;
    bool OnCommand(int32_t id) override;

private:
    void Add();
    void Edit();
    void Delete();
    NamedConditionSet* Selected(int32_t& row);
};
