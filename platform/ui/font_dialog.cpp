/*
 * Asks for a font through the toolkit's dialog, converting LogFont to the toolkit's font and back,
 * behind a service that can be swapped.
 */
#include "platform/ui/font_dialog.h"

#include <QFontDialog>

#include "platform/ui/dialog_service.h"
#include "platform/ui/gdi/qt_font.h"

namespace platform::ui {
namespace {

FontDialogService* g_fontService = nullptr;

}  // namespace

std::optional<LogFont> FontDialogService::ChooseFont(const LogFont& initial) {
    if (IsHeadless()) return std::nullopt;
    bool ok = false;
    // On cancel getFont returns the initial font, so only ok tells a choice from a cancel.
    const QFont chosen = QFontDialog::getFont(&ok, FontFromLogFont(initial));
    if (!ok) return std::nullopt;
    return LogFontFromFont(chosen);
}

FontDialogService& GetFontDialogService() {
    static FontDialogService fallback;
    return g_fontService != nullptr ? *g_fontService : fallback;
}

void SetFontDialogService(FontDialogService* service) {
    g_fontService = service;
}

}  // namespace platform::ui
