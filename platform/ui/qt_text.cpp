/*
 * Converts by length rather than up to a terminator, which is how zero bytes inside a text
 * survive.
 */
#include "platform/ui/qt_text.h"

namespace platform::ui {

QString TextToQt(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string TextFromQt(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

}  // namespace platform::ui
