/*
 * Translates font records to Qt fonts and back. Both ways first ensure the GUI application, which
 * Qt's font classes need. A negative height is used directly as the pixel size, while a positive
 * one is a cell height that has to be measured and scaled. The way back writes only negative
 * heights.
 */
#include "platform/ui/gdi/qt_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/ui/gdi/gui_application.h"

namespace platform::ui {
namespace {

constexpr int kDefaultPixelSize = 12;
// Heights come from font records in files; a damaged one (INT_MIN cannot even
// be negated) is held to a size text can still be laid out in.
constexpr int32_t kMaxPixelSize = 16384;

}  // namespace

QFont FontFromLogFont(const LogFont& logFont) {
    EnsureGuiApplication();
    QFont font;
    const std::string face = logFont.GetFaceName();
    if (!face.empty()) font.setFamily(QString::fromLatin1(face.c_str()));
    // Weight 0 leaves the choice open and becomes normal.
    const int weight = logFont.weight == 0 ? kFwNormal : std::clamp(logFont.weight, 100, 900);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    font.setStyleStrategy(QFont::PreferMatch);
    const int32_t height = std::clamp(logFont.height, -kMaxPixelSize, kMaxPixelSize);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        font.setPixelSize(height);
        const QFontMetrics probe(font);
        // If a font set to 20 pixels measures a 24-pixel cell, 20 * 20 / 24 rounds to 17, whose
        // cell is close to 20. The lower bound of 1 keeps the division valid.
        const int cell = std::max(1, probe.ascent() + probe.descent());
        font.setPixelSize(std::clamp(static_cast<int>(std::lround(double(height) * height / cell)),
                                     1, kMaxPixelSize));
    } else {
        font.setPixelSize(kDefaultPixelSize);
    }
    return font;
}

LogFont LogFontFromFont(const QFont& font) {
    EnsureGuiApplication();
    LogFont lf;
    const QFontInfo info(font);
    // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() returns
    // -1.
    lf.height = -std::max(1, info.pixelSize());
    lf.weight = font.weight();
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    lf.strikeOut = font.strikeOut() ? 1 : 0;
    lf.charSet = kAnsiCharset;
    lf.pitchAndFamily = kVariablePitch | kFfSwiss;
    lf.SetFaceName(font.family().toLatin1().toStdString());
    return lf;
}

}  // namespace platform::ui
