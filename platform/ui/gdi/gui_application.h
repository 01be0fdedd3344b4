#pragma once

namespace platform::ui {

// Fonts and text need the window system's application object. The program
// makes its own at start-up; a tool or a test that draws text without one
// gets a headless one here, kept for the life of the process.
void EnsureGuiApplication();

}  // namespace platform::ui
