#pragma once

#include <cstdint>
#include <memory>

class CColorPropertySheet;

// The window of the "Colors" sheet on real widgets: a tab for each page, OK
// and Cancel at the bottom and the "Theme" button added when it is first
// shown, as wide as Cancel and mirrored to the left edge. It runs through
// the platform's dialog service, which a test scripts.
class ColorSheetWindow {
public:
    explicit ColorSheetWindow(CColorPropertySheet& sheet);
    ~ColorSheetWindow();
    ColorSheetWindow(const ColorSheetWindow&) = delete;
    ColorSheetWindow& operator=(const ColorSheetWindow&) = delete;

    // 1 for OK, 2 for Cancel.
    int32_t Run();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
