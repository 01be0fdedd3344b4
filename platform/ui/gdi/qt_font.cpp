#include "platform/ui/gdi/qt_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/ui/gdi/gui_application.h"

namespace platform::ui {
namespace {

constexpr int kDefaultPixelSize = 12;

}  // namespace

QFont FontFromLogFont(const LogFont& logFont) {
    EnsureGuiApplication();
    QFont font;
    const std::string face = logFont.GetFaceName();
    if (!face.empty()) font.setFamily(QString::fromLatin1(face.c_str()));
    const int weight = logFont.weight == 0 ? kFwNormal : std::clamp(logFont.weight, 100, 900);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    font.setStyleStrategy(QFont::PreferMatch);
    if (logFont.height < 0) {
        font.setPixelSize(-logFont.height);
    } else if (logFont.height > 0) {
        font.setPixelSize(logFont.height);
        const QFontMetrics probe(font);
        const int cell = std::max(1, probe.ascent() + probe.descent());
        font.setPixelSize(std::max(
            1, static_cast<int>(std::lround(double(logFont.height) * logFont.height / cell))));
    } else {
        font.setPixelSize(kDefaultPixelSize);
    }
    return font;
}

LogFont LogFontFromFont(const QFont& font) {
    EnsureGuiApplication();
    LogFont lf;
    const QFontInfo info(font);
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
