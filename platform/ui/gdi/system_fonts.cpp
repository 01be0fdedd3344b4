/*
 * Asks QFontDatabase for the desktop's fonts and converts them to LogFont, once
 * EnsureGuiApplication has run, because Qt needs its application object first.
 */
#include "platform/ui/gdi/system_fonts.h"

#include <QFontDatabase>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/qt_font.h"

namespace platform::ui {

LogFont GetCaptionFont() {
    EnsureGuiApplication();
    return LogFontFromFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
}

LogFont GetStatusFont() {
    EnsureGuiApplication();
    return LogFontFromFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

// Menus and status bars share Qt's general font.
LogFont GetMenuFont() {
    EnsureGuiApplication();
    return LogFontFromFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

}  // namespace platform::ui
