#pragma once

#include <string>

namespace platform::ui {

// The program's single-byte texts (Latin-1) in upper case, as the window
// system upper-cases them: a-z and the accented small letters (not the
// division sign 0xF7, nor 0xFF, which has no capital in Latin-1).
char UpperCaseAnsi(char c);
std::string UpperCaseAnsi(std::string text);

}  // namespace platform::ui
