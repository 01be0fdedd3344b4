#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

class CPlotStyle;
class CSlopeLineStyle;
class CBoxStyle;
class CToolLevelList;

// The Line, Slope Line and Box dialogs belong to the dialogs subsystem; style
// code reaches them through this seam. Each Run edits the record it is given
// and returns the dialog result. Without a service installed every dialog is
// cancelled, so nothing blocks headless.
class CStyleDialogService {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    virtual ~CStyleDialogService() = default;
    virtual int RunLineDialog(CPlotStyle&) { return kIdCancel; }
    virtual int RunSlopeLineDialog(CSlopeLineStyle&) { return kIdCancel; }
    virtual int RunBoxDialog(CBoxStyle&) { return kIdCancel; }
    // "Extension Lines": the anchor lines' colour and width and the levels
    // of a retracement or extension.
    virtual int RunExtensionLinesDialog(platform::ui::COLORREF& /*color*/, int32_t& /*width*/,
                                        CToolLevelList& /*levels*/) {
        return kIdCancel;
    }
};

// The installed service (not owned); null puts the cancelling default back.
void SetStyleDialogService(CStyleDialogService* service);
CStyleDialogService& GetStyleDialogService();

// The style buttons' handlers: the dialog edits a copy, which is copied back
// on OK. True when the record was replaced (the caller repaints its button).
bool EditLineStyle(CPlotStyle& style);
bool EditSlopeLineStyle(CSlopeLineStyle& style);
bool EditBoxStyle(CBoxStyle& style);
// The line tools' level editor, on copies in the same way: true when the
// three were replaced by the dialog's values.
bool EditExtensionLines(platform::ui::COLORREF& color, int32_t& width, CToolLevelList& levels);
