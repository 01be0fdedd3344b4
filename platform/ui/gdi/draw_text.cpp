/*
 * Turns a text into a list of lines first and only then measures or draws it, so both uses share
 * the same breaks. DrawText strips the prefixes, splits at line breaks, wraps each piece if asked,
 * and takes the height from the line count. Wrapping, height and alignment depend on the selected
 * font, so select it before the call.
 */
#include "platform/ui/gdi/draw_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// "&File" gives "File" and "A&&B" gives "A&B"; a single '&' at the very end is dropped.
std::string WithoutPrefixes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        }
    }
    return out;
}

// Starts with one line, so a break at the end of the text adds an empty one that counts towards
// the height.
std::vector<std::string> SplitAtBreaks(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Words go on a line while it fits; a line keeps at least one word.
void BreakIntoWords(const DeviceContext& dc, const std::string& line, int32_t width,
                    std::vector<std::string>& out) {
    std::string current;
    size_t start = 0;
    // The last word ends at line.size(), which puts start past it and ends the loop; an empty line
    // still takes one pass and stays one empty line.
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        const std::string word = line.substr(start, end - start);
        const std::string joined = current.empty() ? word : current + ' ' + word;
        if (!current.empty() && dc.GetTextExtent(joined).cx > width) {
            out.push_back(current);
            current = word;
        } else {
            current = joined;
        }
        start = end + 1;
    }
    out.push_back(current);
}

}  // namespace

int32_t DrawText(DeviceContext& dc, std::string_view text, Rect& rect, uint32_t format) {
    if (text.empty()) {
        if (format & kDtCalcRect) rect = {rect.left, rect.top, rect.left, rect.top};
        return 0;
    }
    const std::string shown = (format & kDtNoPrefix) ? std::string(text) : WithoutPrefixes(text);
    std::vector<std::string> lines;
    if (format & kDtSingleLine) {
        lines.push_back(shown);
    } else {
        for (const std::string& line : SplitAtBreaks(shown)) {
            if (format & kDtWordBreak) {
                // Read before kDtCalcRect overwrites rect.right: to measure wrapped text, the
                // caller passes in the width to wrap to.
                BreakIntoWords(dc, line, rect.Width(), lines);
            } else {
                lines.push_back(line);
            }
        }
    }
    const int32_t lineHeight = dc.GetTextMetrics().height;
    const auto height = static_cast<int32_t>(lines.size()) * lineHeight;
    if (format & kDtCalcRect) {
        int32_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, dc.GetTextExtent(line).cx);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    int32_t y = rect.top;
    if (format & kDtSingleLine) {
        // With top 10, bottom 40 and a line height of 16, centring gives 17 and kDtBottom 24; with
        // both flags kDtBottom wins.
        if (format & kDtVCenter) y = rect.top + (rect.Height() - lineHeight) / 2;
        if (format & kDtBottom) y = rect.bottom - lineHeight;
    }
    // The x and y computed below are each line's top-left corner, so the caller's alignment is set
    // aside until the lines are drawn.
    const uint32_t align = dc.SetTextAlign(kTaLeft | kTaTop);
    const uint32_t options = (format & kDtNoClip) ? 0 : kEtoClipped;
    for (const std::string& line : lines) {
        const int32_t width = dc.GetTextExtent(line).cx;
        int32_t x = rect.left;
        if (format & kDtCenter) x = rect.left + (rect.Width() - width) / 2;
        if (format & kDtRight) x = rect.right - width;
        dc.ExtTextOut(x, y, options, rect, line);
        y += lineHeight;
    }
    dc.SetTextAlign(align);
    return height;
}

}  // namespace platform::ui
