#pragma once

class CPlotStyle;
class CSlopeLineStyle;
class CBoxStyle;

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
};

// The installed service (not owned); null puts the cancelling default back.
void SetStyleDialogService(CStyleDialogService* service);
CStyleDialogService& GetStyleDialogService();

// The style buttons' handlers: the dialog edits a copy, which is copied back
// on OK. True when the record was replaced (the caller repaints its button).
bool EditLineStyle(CPlotStyle& style);
bool EditSlopeLineStyle(CSlopeLineStyle& style);
bool EditBoxStyle(CBoxStyle& style);
