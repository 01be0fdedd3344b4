#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <string>

#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/image_context_qt.h"
#include "platform/ui/gdi/qt_color.h"
#include "platform/ui/gdi/qt_font.h"

namespace platform::ui {
namespace {

LogFont Face(const char* name, int32_t height, int32_t weight, bool italic, bool underline) {
    LogFont lf;
    lf.height = height;
    lf.weight = weight;
    lf.italic = italic ? 1 : 0;
    lf.underline = underline ? 1 : 0;
    lf.SetFaceName(name);
    return lf;
}

// Text drawn again and again comes from a stamp of its pixels: each paint must
// leave exactly what Qt's own drawing of it leaves, on any background, at any
// place, clipped or not, and where it lands on more than one colour.
TEST(TextStampsTest, RepeatedTextLeavesThePixelsOfItsDrawing) {
    struct Case {
        const char* text;
        LogFont font;
        COLORREF ink, background;
        Rect clip;
        bool stripe;  // a stripe of another colour under part of the text
    };
    const LogFont arial = Face("Arial", -11, kFwNormal, false, false);
    const Case cases[] = {
        {"1234.56 stamp", arial, 0x000000, 0xFFFFFF, {0, 0, 120, 40}, false},
        {"1234.56 stamp", arial, 0x0000FF, 0x202020, {0, 0, 120, 40}, false},
        {"Wg|j stamp", Face("DejaVu Sans", -17, kFwBold, true, true), 0x00C000, 0xF0E0D0,
         {0, 0, 120, 40}, false},
        {"clipped stamp", arial, 0x000000, 0xC0C0C0, {13, 9, 41, 18}, false},
        {"striped stamp", arial, 0xFFFFFF, 0x800000, {0, 0, 120, 40}, true},
    };
    for (const Case& c : cases) {
        for (const int32_t x : {5, -7, 23, 5}) {
            ImageContext dc(120, 40, c.background);
            if (c.stripe) dc.FillSolidRect({20, 0, 24, 40}, 0x00FF00);
            dc.IntersectClipRect(c.clip);
            dc.SelectFont(c.font);
            dc.SetTextColor(c.ink);
            dc.SetBkMode(kTransparent);
            dc.SetTextAlign(kTaLeft | kTaBaseline);
            dc.TextOut(x, 25, c.text);

            QImage expected(120, 40, QImage::Format_RGB32);
            expected.fill(ToQRgb(c.background));
            QPainter painter(&expected);
            if (c.stripe) painter.fillRect(20, 0, 4, 40, QColor(0, 255, 0));
            painter.setClipRect(c.clip.left, c.clip.top, c.clip.Width(), c.clip.Height());
            painter.setFont(FontFromLogFont(c.font));
            painter.setPen(ToQColor(c.ink));
            painter.drawText(QPoint(x, 25), QString::fromLatin1(c.text));
            painter.end();
            ASSERT_EQ(ImageOf(dc), expected) << c.text << " at " << x;
        }
    }
}

// A cell filled in its colour with its text clipped to it, as a sheet draws
// each cell again and again: the fill goes around the stamp, and the cell
// must still be what Qt's fill and clipped drawing leave, wherever the text
// is cut by the cell or by the context's clip.
TEST(TextStampsTest, FilledClippedCellLeavesThePixelsOfItsDrawing) {
    struct Case {
        const char* text;
        Rect cell;
        Rect clip;
        uint32_t align;
        int32_t x;
    };
    const Case cases[] = {
        {"50.23", {10, 5, 70, 21}, {0, 0, 120, 40}, kTaRight, 66},
        {"Corp", {10, 5, 70, 21}, {0, 0, 120, 40}, kTaLeft, 13},
        {"1234567.89 overhang", {10, 5, 50, 21}, {0, 0, 120, 40}, kTaLeft, 13},
        {"-0.41%", {10, 5, 70, 21}, {30, 0, 62, 12}, kTaCenter, 40},
        {"off the cell", {10, 5, 70, 21}, {0, 0, 120, 40}, kTaLeft, 80},
        {"cut above", {10, 5, 70, 21}, {0, 0, 120, 40}, kTaLeft, 12},
    };
    const LogFont arial = Face("Arial", -11, kFwNormal, false, false);
    for (const Case& c : cases) {
        const int32_t y = c.text == std::string("cut above") ? 0 : c.cell.top;
        for (int pass = 0; pass < 3; ++pass) {
            ImageContext dc(120, 40, 0x00FF00);
            dc.IntersectClipRect(c.clip);
            dc.SelectFont(arial);
            dc.SetTextColor(0x000080);
            dc.SetBkColor(0xE0F0FF);
            dc.SetBkMode(kOpaque);
            dc.SetTextAlign(c.align | kTaTop);
            dc.ExtTextOut(c.x, y, kEtoOpaque | kEtoClipped, c.cell, c.text);

            QImage expected(120, 40, QImage::Format_RGB32);
            expected.fill(ToQRgb(0x00FF00));
            QPainter painter(&expected);
            const Rect area = c.cell.Intersect(c.clip);
            painter.setClipRect(area.left, area.top, area.Width(), area.Height());
            painter.fillRect(area.left, area.top, area.Width(), area.Height(),
                             ToQColor(0xE0F0FF));
            const QFont font = FontFromLogFont(arial);
            painter.setFont(font);
            painter.setPen(ToQColor(0x000080));
            const QFontMetrics metrics(font);
            const QString text = QString::fromLatin1(c.text);
            int32_t left = c.x;
            if (c.align == kTaRight) left -= metrics.horizontalAdvance(text);
            if (c.align == kTaCenter) left -= metrics.horizontalAdvance(text) / 2;
            painter.drawText(QPoint(left, y + metrics.ascent()), text);
            painter.end();
            ASSERT_EQ(ImageOf(dc), expected) << c.text << " pass " << pass;
        }
    }
}

// More texts than a font keeps, and more colours than a text keeps stamps
// for, push older ones out: a text found again after that, or in a colour
// dropped before, must still leave Qt's pixels and not another text's.
TEST(TextStampsTest, TextsPastWhatIsKeptLeaveThePixelsOfTheirDrawing) {
    const LogFont arial = Face("Arial", -11, kFwNormal, false, false);
    const auto text = [](int i) { return std::to_string(i / 100) + "." + std::to_string(i % 100); };
    const auto draw = [&](const std::string& shown, COLORREF ink) {
        ImageContext dc(80, 20, 0xFFFFFF);
        dc.SelectFont(arial);
        dc.SetTextColor(ink);
        dc.SetBkMode(kTransparent);
        dc.SetTextAlign(kTaLeft | kTaBaseline);
        dc.TextOut(3, 14, shown);
        return ImageOf(dc);
    };
    const auto expected = [&](const std::string& shown, COLORREF ink) {
        QImage image(80, 20, QImage::Format_RGB32);
        image.fill(ToQRgb(0xFFFFFF));
        QPainter painter(&image);
        painter.setFont(FontFromLogFont(arial));
        painter.setPen(ToQColor(ink));
        painter.drawText(QPoint(3, 14), QString::fromStdString(shown));
        return image;
    };
    for (int i = 0; i < 5000; ++i) {
        draw(text(i), 0x000000);
        draw(text(i), 0x000000);
    }
    for (const int i : {0, 1, 2047, 2048, 4095, 4999}) {
        for (const COLORREF ink : {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x008080,
                                   0x800080, 0x808000, 0x404040, 0x000000}) {
            ASSERT_EQ(draw(text(i), ink), expected(text(i), ink)) << text(i) << " in " << ink;
        }
    }
}

}  // namespace
}  // namespace platform::ui
