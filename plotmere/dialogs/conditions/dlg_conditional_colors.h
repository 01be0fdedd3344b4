#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/conditions/level_set.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct ConditionalColorsValues {
    std::string title;
    // The caller's copy; the dialog adds, edits and deletes in it.
    CLevelSet conditions;
};

// "Conditional Colors": an ordered list of conditions under a title, each row
// the condition's text in its colours. "Add...", "Edit.." (or a double click)
// and "Delete" (or the Delete key) change the list at once; OK hands the title
// and the list back.
class CDlgConditionalColors final : public dialogs::BoundDialog<ConditionalColorsValues> {
public:
    static constexpr int32_t IDD = 188;
    static const dialogs::DialogDecl& Declaration();

    CDlgConditionalColors();
    // Set before DoModal. The title is shown but not editable by default; the
    // condition editor offers the text colour by default.
    void SetTitleEditable(bool editable) { m_titleEditable = editable; }
    void SetWithTextColor(bool with) { m_withTextColor = with; }

protected:
    void OnFillLists() override;
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnKey(int32_t id, uint32_t key) override;

private:
    void Add();
    void Edit();
    void Delete();
    // The editor's result for `condition`, edited in place.
    int32_t RunEditor(CValueCondition& condition) const;

    bool m_titleEditable = false;
    bool m_withTextColor = true;
};

// Runs "Conditional Colors" on a copy of the set and the title, and replaces
// both with the edited ones only on OK. Returns the dialog's result.
int32_t EditConditionList(CLevelSet& set, std::string& title, bool titleEditable,
                          bool withTextColor);
