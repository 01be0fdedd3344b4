/*
 * Each Edit function copies the caller's record, hands the copy to the current service's dialog
 * and copies it back on kIdOk, so any other result leaves the record as it was. All three reach
 * the service through one global pointer.
 */
#include "plotmere/core/styles/style_dialog_service.h"

#include "plotmere/core/styles/box_style.h"
#include "plotmere/core/styles/plot_style.h"
#include "plotmere/core/styles/slope_line_style.h"

namespace {

CStyleDialogService* g_service = nullptr;

}  // namespace

void SetStyleDialogService(CStyleDialogService* service) {
    g_service = service;
}

CStyleDialogService& GetStyleDialogService() {
    // Its inherited Run methods all return kIdCancel, so callers need no null check.
    static CStyleDialogService cancelling;
    return g_service != nullptr ? *g_service : cancelling;
}

bool EditLineStyle(CPlotStyle& style) {
    CPlotStyle copy;
    copy.Copy(style);
    if (GetStyleDialogService().RunLineDialog(copy) != CStyleDialogService::kIdOk) return false;
    style.Copy(copy);
    return true;
}

bool EditSlopeLineStyle(CSlopeLineStyle& style) {
    CSlopeLineStyle copy;
    copy.CopyFrom(style);
    if (GetStyleDialogService().RunSlopeLineDialog(copy) != CStyleDialogService::kIdOk) {
        return false;
    }
    style.CopyFrom(copy);
    return true;
}

bool EditBoxStyle(CBoxStyle& style) {
    CBoxStyle copy;
    copy.CopyFrom(style);
    if (GetStyleDialogService().RunBoxDialog(copy) != CStyleDialogService::kIdOk) return false;
    style.CopyFrom(copy);
    return true;
}
