#pragma once

#include <string>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct TitleEntry {
    std::string title;
};

// "Title": renames a pane or a quote sheet.
class CDlgTitle final : public dialogs::BoundDialog<TitleEntry> {
public:
    static constexpr int32_t IDD = 282;
    static constexpr int32_t kIdTitle = 1193;
    static const dialogs::DialogDecl& Declaration();

    CDlgTitle();
};

// Runs the dialog on the title and takes the new text on OK; true then. The
// views' title editor.
bool EditTitle(std::string& title);
