#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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
    // A text's stamps, each over one background, so many it may have.
    static constexpr size_t kMaxStampsPerText = 8;

    struct Stamp {
        QRgb color = 0;
        QRgb background = 0;
        // Where the ink box's rows are (in one of the entry's pictures).
        const QRgb* first = nullptr;
        qsizetype stride = 0;  // pixels from one row to the next
    };
    struct Entry {
        std::string text;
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
        // The stamps' colours and rows lie in the entry itself, where the
        // lookup has just been: kept in a list of their own, every cell of
        // a scattered paint waited on one more trip to memory to find its
        // colours. The pictures they point into are kept beside them.
        size_t stampCount = 0;
        std::array<Stamp, kMaxStampsPerText> stamps;
        std::vector<QImage> pictures;
    };

    // The stamps of the drawing thread: a window paints into a new picture
    // each time, and its texts are the ones it drew the time before.
    static TextStamps& OfThisThread();

    // The text in a font (key is the font's record), measured once; good
    // until the next Find.
    Entry& Find(const LogFont& key, const QFont& font, std::string_view text);
    // The ink box of a text drawn before (a text seen once, such as a ticking
    // price, is not worth a stamp), or null when it is not to be stamped.
    const Rect* InkOf(const QFont& font, Entry& entry);
    // The ink box's pixels of the entry's text in a colour over a background.
    const Stamp& Pixels(const QFont& font, Entry& entry, QRgb color, QRgb background);

private:
    // A font's texts in one open-addressed table: a sheet's paint of
    // scattered cells looks up every text in a cold cache, and a node map
    // took three trips to memory before it reached the text.
    struct Bucket {
        LogFont key;
        std::vector<Entry> entries;
        // Part of the text's hash beside one more than its entry's index; 0 is free.
        std::vector<uint64_t> places;
    };
    static Entry* Lookup(Bucket& bucket, std::string_view text, uint64_t hash);
    void Clear(Bucket& bucket);
    std::vector<Bucket> m_buckets;
    size_t m_stampCount = 0;
};

}  // namespace platform::ui
