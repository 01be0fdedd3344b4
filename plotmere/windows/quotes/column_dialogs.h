#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_handle.h"

class CLevelSet;

// How the base column and the user value column reach their property
// dialogs. The program's (the default) runs the dialogs subsystem's
// "Properties" dialogs through its modal host; a test may install a scripted
// one. Each Run edits what it is given (the owner passes copies and takes
// them back on OK) and returns the dialog result. The data kinds run their
// own dialogs directly.
class CColumnDialogs {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    virtual ~CColumnDialogs() = default;
    // The column Properties dialog: Price Format and alignment as list
    // indexes (column_format_choice.h) and the colour conditions.
    virtual int RunColumnDialog(platform::ui::WindowHandle /*owner*/, int32_t& /*formatIndex*/,
                                int32_t& /*alignmentIndex*/, CLevelSet& /*conditions*/) {
        return kIdCancel;
    }
    // "Properties" of the user value column: its title and alignment index.
    virtual int RunUserColumnDialog(platform::ui::WindowHandle /*owner*/, std::string& /*title*/,
                                    int32_t& /*alignmentIndex*/) {
        return kIdCancel;
    }
};

// The installed dialogs (not owned); null puts the program's back.
void SetColumnDialogs(CColumnDialogs* dialogs);
CColumnDialogs& GetColumnDialogs();
