#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/list_commands.h"

namespace dialogs {

// The list of the list dialogs (levels, bands): an owner-drawn colour list,
// each row a record's text beside its colour.
inline constexpr int32_t kIdLevelList = 1114;

namespace decl {

// The list with its toolbar above it (add 1007, edit 1008, delete 1011, each
// with its tip), named by the label.
inline Controls LevelList(std::string label) {
    return {AddEditDeleteToolbar(kIdListToolbar, std::move(label)), ColorListBox(kIdLevelList, "")};
}

}  // namespace decl

// A dialog that edits a list of records it owns (the Horizontal Bands'
// bands, a retracement's levels) one at a time in a small editor of their
// own. The list shows one row per record; "add" runs the editor on a new
// record with its defaults and, on OK, appends it and selects its row;
// "edit" (or a double click on a row) runs the editor on the selected
// record and, on OK, rewrites its row in place and selects it again;
// "delete" frees the selected record and its row, later ones moving up. With
// nothing selected, edit and delete do nothing; Cancel in an editor changes
// nothing. Base is the dialog it builds on (a study dialog or a plain one).
template <class Base>
class LevelListDialog : public Base {
public:
    using Base::Base;

protected:
    // The records, as the list shows them.
    virtual int32_t RecordCount() const = 0;
    virtual std::string RecordText(int32_t index) const = 0;
    virtual platform::ui::COLORREF RecordColor(int32_t index) const = 0;
    // Runs the editor on a new record; true when it was appended (OK).
    virtual bool AddRecord() = 0;
    // Runs the editor on the record; true when it took the edit (OK).
    virtual bool EditRecord(int32_t index) = 0;
    virtual void RemoveRecord(int32_t index) = 0;

    void OnFillLists() override {
        Base::OnFillLists();
        for (int32_t i = 0; i < RecordCount(); ++i) {
            this->Controls().AddColorItem(kIdLevelList, RecordText(i), RecordColor(i),
                                          platform::ui::kColorNone);
        }
    }

    bool OnCommand(int32_t id) override {
        return DispatchListCommand(id, kIdLevelList,
                                   {[this] { Add(); }, [this] { Edit(); }, [this] { Delete(); }}) ||
               Base::OnCommand(id);
    }

private:
    int32_t SelectedRecord() {
        const int32_t row = this->Controls().GetCurSel(kIdLevelList);
        return row >= 0 && row < RecordCount() ? row : -1;
    }

    void Add() {
        if (!AddRecord()) return;
        const int32_t row = RecordCount() - 1;
        this->Controls().AddColorItem(kIdLevelList, RecordText(row), RecordColor(row),
                                      platform::ui::kColorNone);
        this->Controls().SetCurSel(kIdLevelList, row);
    }

    void Edit() {
        const int32_t row = SelectedRecord();
        if (row < 0 || !EditRecord(row)) return;
        this->Controls().SetColorItem(kIdLevelList, row, RecordText(row), RecordColor(row),
                                      platform::ui::kColorNone);
        this->Controls().SetCurSel(kIdLevelList, row);
    }

    void Delete() {
        const int32_t row = SelectedRecord();
        if (row < 0) return;
        this->Controls().DeleteString(kIdLevelList, row);
        RemoveRecord(row);
        this->Controls().SetCurSel(kIdLevelList, -1);
    }
};

}  // namespace dialogs
