/*
 * Runs the style dialogs through a replaceable service and commits their results. Each Edit
 * function passes a local copy of the caller's values to the current service and writes it back
 * only on kIdOk, so a cancelled dialog leaves the caller's data as it was.
 */
#include "plotmere/core_ui/styles/style_dialog_service.h"

#include <utility>

#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/tool_level.h"

namespace {

CStyleDialogService* g_service = nullptr;

}  // namespace

void SetStyleDialogService(CStyleDialogService* service) {
    // Just the pointer is kept, so a service has to be uninstalled with null before it is
    // destroyed.
    g_service = service;
}

CStyleDialogService& GetStyleDialogService() {
    static CStyleDialogService cancelling;
    return g_service != nullptr ? *g_service : cancelling;
}

bool EditLineStyle(CPlotStyle& style) {
    CPlotStyle copy;
    // CPlotStyle can't be copy-constructed, so the copy starts from defaults and is filled by
    // Copy. The bar colours travel in neither direction.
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

bool EditExtensionLines(platform::ui::COLORREF& color, int32_t& width, CToolLevelList& levels) {
    platform::ui::COLORREF colorCopy = color;
    int32_t widthCopy = width;
    CToolLevelList levelsCopy = levels;
    if (GetStyleDialogService().RunExtensionLinesDialog(colorCopy, widthCopy, levelsCopy) !=
        CStyleDialogService::kIdOk) {
        return false;
    }
    color = colorCopy;
    width = widthCopy;
    levels = std::move(levelsCopy);
    return true;
}
