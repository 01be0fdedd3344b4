#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/print/print_target.h"
#include "platform/ui/window/window.h"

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

protected:
    bool OnEraseBkgnd(platform::ui::DeviceContext& dc) override;
};
