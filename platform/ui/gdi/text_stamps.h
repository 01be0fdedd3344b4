#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/gdi/gdi_types.h"
#include "platform/ui/gdi/log_font.h"

namespace platform::ui {

// Texts as the pixels they leave, kept per font: a chart paints the same
// labels on the same backgrounds frame after frame, and laying a string out
// and rasterising it costs more than the rest of the chart. A smoothed glyph
// mixes its colour with the pixels under it, so a stamp holds the pixels
// over one background colour and is only good where the text lands on that
// colour alone; elsewhere the caller draws the text itself.
class TextStamps {
public:
    struct Stamp {
        QRgb color = 0;
        QRgb background = 0;
        QImage pixels;  // the ink box's pixels
        // Where its rows are, kept beside the colours looked at first: asked
        // of the picture for every cell drawn, they took a trip to its data.
        const QRgb* first = nullptr;
        qsizetype stride = 0;  // pixels from one row to the next
    };
    struct Entry {
        int32_t width = 0;  // the advance, as QFontMetrics gives it
        // Found again after it was first measured: a text seen once is no stamp's worth.
        bool seenBefore = false;
        bool measured = false;
        // Where the text can change pixels, relative to its origin (left
        // end of the baseline); empty for a text without ink.
        Rect ink;
        // False for ink reaching past what was captured (a font drawing far
        // outside its cell): such a text is never stamped.
        bool whole = true;
        std::vector<Stamp> stamps;
    };

    // The stamps of the drawing thread: a window paints into a new picture
    // each time, and its texts are the ones it drew the time before.
    static TextStamps& OfThisThread();

    // The text in a font (key is the font's record), measured once.
    Entry& Find(const LogFont& key, const QFont& font, const std::string& text);
    // The ink box of a text drawn before (a text seen once, such as a ticking
    // price, is not worth a stamp), or null when it is not to be stamped.
    const Rect* InkOf(const QFont& font, const std::string& text, Entry& entry);
    // The ink box's pixels of the entry's text in a colour over a background;
    // good until the next Find.
    const Stamp& Pixels(const QFont& font, const std::string& text, Entry& entry, QRgb color,
                        QRgb background);

private:
    struct Bucket {
        LogFont key;
        std::unordered_map<std::string, Entry> entries;
    };
    std::vector<Bucket> m_buckets;
    size_t m_stampCount = 0;
};

}  // namespace platform::ui
