#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform::ui {

// The program's texts are single bytes (Latin-1); the toolkit's are Unicode.
// Characters beyond Latin-1 become '?', as the window system's conversion to
// single-byte text does; a zero byte stays a character.
QString TextToQt(std::string_view text);
std::string TextFromQt(const QString& text);

}  // namespace platform::ui
