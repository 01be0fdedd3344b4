/*
 * Caches drawn text in two levels: a bucket per font holds entries per text, and an entry holds
 * its stamps per colour pair. A caller goes through Find, then InkOf, and calls Pixels when InkOf
 * gave a box with ink in it. Measuring waits until a text is found a second time. Each level has a
 * limit, and reaching it drops a whole group at once instead of the oldest item, so entries and
 * stamps must not be held across later calls.
 */
#include "platform/ui/gdi/text_stamps.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace platform::ui {
namespace {

// Bounds on what is kept, so labels that change every frame (a clock, a
// running price) cannot grow it without end.
constexpr size_t kMaxFonts = 8;
// Keep this a power of two: slots are chosen with the mask kSlotsPerFont - 1, which works for no
// other size.
constexpr size_t kMaxTextsPerFont = 2048;
constexpr size_t kMaxStamps = 4096;
// Twice the texts a font keeps, so a search stops at a free slot within a few steps.
constexpr size_t kSlotsPerFont = 2 * kMaxTextsPerFont;

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void DrawAt(QImage& image, const QFont& font, const QString& text, QRgb color, QPoint origin) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(color));
    painter.drawText(origin, text);
}

// The ink box: white text on black, with a margin of the font's height all
// round; ink on the margin's edge means the capture may have cut some off.
void MeasureInk(TextStamps::Entry& entry, const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    const int32_t margin = std::max(fm.height(), 4);
    const int32_t width = entry.width + 2 * margin;
    const int32_t height = fm.ascent() + fm.descent() + 2 * margin;
    // Beyond this a label is no label; it is drawn as it comes.
    if (width > 4096 || height > 1024) {
        entry.whole = false;
        return;
    }
    QImage scratch(width, height, QImage::Format_RGB32);
    scratch.fill(0xFF000000u);
    DrawAt(scratch, font, text, 0xFFFFFFFFu, {margin, margin + fm.ascent()});
    // Starts inside out, so the first inked pixel sets all four edges and a text without ink
    // leaves it empty.
    Rect ink{width, height, 0, 0};
    for (int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            // Any channel above zero is ink, faint smoothed edges included; the mask leaves out
            // alpha, which is set throughout.
            if ((row[x] & 0xFFFFFFu) == 0) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1)};
        }
    }
    if (ink.IsEmpty()) {
        entry.ink = {};
        return;
    }
    entry.whole = ink.left > 0 && ink.top > 0 && ink.right < width && ink.bottom < height;
    const int32_t baseline = margin + fm.ascent();
    // From image to origin coordinates: with margin 16 and ascent 12 the baseline is row 28, so
    // ink starting at row 18 gets top -10.
    entry.ink = {ink.left - margin, ink.top - baseline, ink.right - margin, ink.bottom - baseline};
}

void ForgetStamps(TextStamps::Entry& entry) {
    entry.stampCount = 0;
    entry.pictures.clear();
}

}  // namespace

TextStamps& TextStamps::OfThisThread() {
    thread_local TextStamps stamps;
    return stamps;
}

// A slot holds the hash's upper 32 bits over the entry's index plus one. The low bits pick the
// starting slot, and the tag spares most string compares, but the text itself decides. The walk
// ends because at most half the slots are taken.
TextStamps::Entry* TextStamps::Lookup(Bucket& bucket, std::string_view text, uint64_t hash) {
    const uint64_t tag = hash >> 32 << 32;
    for (size_t at = hash & (kSlotsPerFont - 1);; at = (at + 1) & (kSlotsPerFont - 1)) {
        const uint64_t slot = bucket.places[at];
        if (slot == 0) return nullptr;
        if ((slot & ~uint64_t{0xFFFFFFFF}) != tag) continue;
        Entry& entry = bucket.entries[(slot & 0xFFFFFFFF) - 1];
        if (entry.text == text) return &entry;
    }
}

void TextStamps::Clear(Bucket& bucket) {
    // The total covers all fonts, so this bucket's share has to come off before its entries go.
    for (const Entry& entry : bucket.entries) m_stampCount -= entry.stampCount;
    bucket.entries.clear();
    std::fill(bucket.places.begin(), bucket.places.end(), 0);
}

TextStamps::Entry& TextStamps::Find(const LogFont& key, const QFont& font, std::string_view text) {
    auto bucket = std::find_if(m_buckets.begin(), m_buckets.end(),
                               [&](const Bucket& b) { return b.key == key; });
    if (bucket == m_buckets.end()) {
        if (m_buckets.size() >= kMaxFonts) {
            // A ninth font empties the whole cache, and entries handed out earlier die with it.
            m_buckets.clear();
            m_stampCount = 0;
        }
        m_buckets.push_back({key, {}, std::vector<uint64_t>(kSlotsPerFont, 0)});
        bucket = m_buckets.end() - 1;
    }
    const uint64_t hash = std::hash<std::string_view>{}(text);
    if (Entry* const found = Lookup(*bucket, text, hash)) {
        found->seenBefore = true;
        return *found;
    }
    if (bucket->entries.size() >= kMaxTextsPerFont) Clear(*bucket);
    Entry& entry = bucket->entries.emplace_back();
    entry.text = text;
    entry.width = QFontMetrics(font).horizontalAdvance(Latin1(entry.text));
    size_t at = hash & (kSlotsPerFont - 1);
    while (bucket->places[at] != 0) at = (at + 1) & (kSlotsPerFont - 1);
    // The size after the append is the new index plus one, so the slot is nonzero even when the
    // tag is 0.
    bucket->places[at] = (hash >> 32 << 32) | bucket->entries.size();
    return entry;
}

// Null means the caller draws the text itself; an empty box means there is nothing to draw.
const Rect* TextStamps::InkOf(const QFont& font, Entry& entry) {
    if (!entry.seenBefore) return nullptr;
    if (!entry.measured) {
        MeasureInk(entry, font, Latin1(entry.text));
        entry.measured = true;
    }
    return entry.whole ? &entry.ink : nullptr;
}

const TextStamps::Stamp& TextStamps::Pixels(const QFont& font, Entry& entry, QRgb color,
                                            QRgb background) {
    const auto made = entry.stamps.begin() + static_cast<ptrdiff_t>(entry.stampCount);
    const auto found = std::find_if(entry.stamps.begin(), made, [&](const Stamp& stamp) {
        return stamp.color == color && stamp.background == background;
    });
    if (found != made) return *found;
    // This clears the given entry too, so its new stamp then goes into slot 0.
    if (m_stampCount >= kMaxStamps) {
        for (Bucket& bucket : m_buckets) {
            for (Entry& other : bucket.entries) ForgetStamps(other);
        }
        m_stampCount = 0;
    }
    if (entry.stampCount >= kMaxStampsPerText) {
        m_stampCount -= entry.stampCount;
        ForgetStamps(entry);
    }
    QImage pixels(entry.ink.Width(), entry.ink.Height(), QImage::Format_RGB32);
    pixels.fill(background);
    // Puts the ink box's corner at pixel 0,0: ink starting at (-1, -10) sets the origin at (1,
    // 10).
    DrawAt(pixels, font, Latin1(entry.text), color, {-entry.ink.left, -entry.ink.top});
    // The pointer outlives the move below, and any regrowth of pictures, because moving a QImage
    // leaves its pixel buffer in place.
    const auto* first = reinterpret_cast<const QRgb*>(pixels.constBits());
    const qsizetype stride = pixels.bytesPerLine() / qsizetype{sizeof(QRgb)};
    entry.pictures.push_back(std::move(pixels));
    Stamp& stamp = entry.stamps[entry.stampCount++];
    stamp = {color, background, first, stride};
    ++m_stampCount;
    return stamp;
}

}  // namespace platform::ui
