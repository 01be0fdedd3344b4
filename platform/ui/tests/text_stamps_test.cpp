#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::ui
