#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/print/print_target.h"
#include "platform/ui/window/window.h"

class CListEntry;
class CListModel;

// The navigator column's report window as the control panel uses it. The
// market lane's report window fills it in; this base shows an empty field
// and has no list.
class CPanelReport : public platform::ui::Window {
public:
    ~CPanelReport() override;

    // Whether a list is shown: only then is there anything to print.
    virtual bool HasList() const { return false; }
    // The shown list's title, the printed document's name.
    virtual std::string GetReportTitle() const { return {}; }
    // Prints the shown list on a printer whose document has started, with
    // the font and pen the caller selected: its own pages, numbered from
    // `page` when `pageNumbers` is set (`page` then advances by the pages
    // printed), `copies` times, collated or not.
    virtual void Print(platform::ui::PrintTarget& /*printer*/, bool /*pageNumbers*/,
                       int32_t& /*page*/, int32_t /*copies*/, bool /*collate*/) {}

    // The entry's list is shown (asked for first, and waited for, when it
    // isn't loaded); null clears the window and forgets the entry. The
    // window remembers the entry's name and list type (values, never the
    // entry, which a folder rebuild may delete) for the library's re-show.
    virtual void ShowEntry(CListEntry* /*entry*/) {}
    // A list the server completed: taken when it is the one waited for.
    virtual void OnListLoaded(CListModel* /*model*/) {}
    // True while a shown entry's list has not arrived.
    virtual bool IsWaiting() const { return false; }
    // Whether the model is the one shown (or waited for); never dereferenced.
    virtual bool ShowsModel(const CListModel* /*model*/) const { return false; }
    // The shown list's symbol-column cells, data rows only. False (values
    // untouched) without a list or without a symbol column.
    virtual bool GetSymbols(std::vector<std::string>& /*values*/) const { return false; }
    // The report window behind the handle gives its current list to this
    // one ("Copy to Main Report"); nothing for another window.
    virtual void CopyFrom(platform::ui::WindowHandle /*other*/) {}
    // What a library re-show needs of the last entry shown.
    struct Remembered {
        bool has = false;
        std::string name;
        int32_t listType = 0;
    };
    const Remembered& GetRemembered() const { return m_remembered; }
    void ForgetRemembered() { m_remembered = {}; }

protected:
    bool OnEraseBkgnd(platform::ui::DeviceContext& dc) override;
    void Remember(const std::string& name, int32_t listType) { m_remembered = {true, name, listType}; }

private:
    Remembered m_remembered;
};
