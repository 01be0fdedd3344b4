/*
 * Checks the slope line and box styles as saved records, the drawing of a box, and the functions
 * that edit a style through a dialog. The record tests compare the bytes of a default object, then
 * send changed values through save and load. The dialog test installs scripted services with
 * SetStyleDialogService and looks at what reaches the caller's style after kIdCancel and after
 * kIdOk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/gdi/image_context.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"

namespace ui = platform::ui;

namespace {

using StyleRecordFileTest = TaggedRecordTest;

TEST_F(StyleRecordFileTest, SlopeLineStyleRoundTripsInItsItemOrder) {
    CSlopeLineStyle s;
    // The expected bytes hold the defaults, and their order is part of the check. Tags 138, 139,
    // 141 and 142 are the ones CPlotStyle uses for pen style, width, marker type and marker size;
    // 280 to 283 hold the rising and falling colours.
    EXPECT_EQ(Saved(s), TaggedBytes()
                            .Begin()
                            .Begin()
                            .Int(138, 0)
                            .Int(139, 1)
                            .Int(280, 0xFF0000)
                            .Int(281, 0x0000FF)
                            .Int(141, 0)
                            .Int(142, 5)
                            .Int(282, 0xFF0000)
                            .Int(283, 0x0000FF)
                            .End()
                            .End()
                            .Get());
    s.m_penStyle = 3;
    s.m_width = 2;
    s.m_risingColor = 1;
    s.m_fallingColor = 2;
    s.m_markerType = 4;
    s.m_markerSize = 9;
    s.m_risingMarkerColor = 3;
    // As a signed 32-bit number this is -1; all its bits have to come back as a colour.
    s.m_fallingMarkerColor = 0xFFFFFFFF;
    CSlopeLineStyle back;
    Load(Saved(s), back);
    EXPECT_EQ(back.m_penStyle, 3);
    EXPECT_EQ(back.m_width, 2);
    EXPECT_EQ(back.m_risingColor, 1u);
    EXPECT_EQ(back.m_fallingColor, 2u);
    EXPECT_EQ(back.m_markerType, 4);
    EXPECT_EQ(back.m_markerSize, 9);
    EXPECT_EQ(back.m_risingMarkerColor, 3u);
    EXPECT_EQ(back.m_fallingMarkerColor, 0xFFFFFFFFu);
    EXPECT_EQ(back.GetMarkerProc(), &DrawTriangleMarker);

    CSlopeLineStyle partial;
    // Tag 139 comes as a double where an integer is expected, so the width keeps its default 1,
    // while 283 is read.
    Load(TaggedBytes().Begin().Begin().Int(283, 7).Double(139, 4.0).End().End().Get(), partial);
    EXPECT_EQ(partial.m_fallingMarkerColor, 7u);
    EXPECT_EQ(partial.m_width, 1);  // an item of the wrong type is no value
}

TEST_F(StyleRecordFileTest, BoxStyleRoundTripsInItsItemOrder) {
    CBoxStyle s;
    // Tags 141 and 143 carry the fill style and colour here, although CPlotStyle uses them for
    // marker type and colour: a tag has its meaning just within its own kind of record.
    EXPECT_EQ(Saved(s), TaggedBytes()
                            .Begin()
                            .Begin()
                            .Int(138, 0)
                            .Int(139, 1)
                            .Int(140, 0)
                            .Int(141, 0)
                            .Int(143, 0xC0C0C0)
                            .End()
                            .End()
                            .Get());
    s.m_penStyle = 1;
    s.m_penWidth = 4;
    s.m_penColor = 0x123456;
    s.m_fillStyle = 6;
    s.m_fillColor = 0x654321;
    CBoxStyle back;
    Load(Saved(s), back);
    EXPECT_EQ(back.m_penStyle, 1);
    EXPECT_EQ(back.m_penWidth, 4);
    EXPECT_EQ(back.m_penColor, 0x123456u);
    EXPECT_EQ(back.m_fillStyle, 6);
    EXPECT_EQ(back.m_fillColor, 0x654321u);
}

TEST(BoxStyleTest, DrawsTheRectangleWithItsFill) {
    constexpr ui::COLORREF kPaper = 0xFFFFFF;
    CBoxStyle s;
    s.m_penColor = 0x0000FF;
    s.m_fillColor = 0x00FF00;
    ui::ImageContext solid(20, 20, kPaper);
    // Right and bottom are exclusive: the outline's far corner is (9, 9), and (10, 10) stays
    // paper.
    s.Draw(solid, 2, 2, 10, 10);
    EXPECT_EQ(solid.GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(solid.GetPixel(9, 9), 0x0000FFu);
    EXPECT_EQ(solid.GetPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(solid.GetPixel(10, 10), kPaper);

    s.m_fillStyle = 7;  // hollow
    ui::ImageContext hollow(20, 20, kPaper);
    s.Draw(hollow, 2, 2, 10, 10);
    EXPECT_EQ(hollow.GetPixel(5, 5), kPaper);

    s.m_fillStyle = 2;  // hatch 1: vertical lines at every eighth column
    ui::ImageContext hatched(20, 20, kPaper);
    // Transparent mode leaves the gaps between the hatch lines unpainted; column 7 carries a line,
    // column 6 does not.
    hatched.SetBkMode(ui::kTransparent);
    s.Draw(hatched, 0, 0, 20, 20);
    EXPECT_EQ(hatched.GetPixel(7, 5), 0x00FF00u);
    EXPECT_EQ(hatched.GetPixel(6, 5), kPaper);

    s.m_fillStyle = 42;  // a damaged kind paints no fill
    ui::ImageContext damaged(20, 20, kPaper);
    s.Draw(damaged, 2, 2, 10, 10);
    EXPECT_EQ(damaged.GetPixel(5, 5), kPaper);
    EXPECT_EQ(damaged.GetPen(), ui::Pen{});
    EXPECT_EQ(damaged.GetBrush(), ui::Brush{});
}

// Edits whatever record it is given and answers as scripted.
class ScriptedDialogs : public CStyleDialogService {
public:
    explicit ScriptedDialogs(int answer) : m_answer(answer) {}
    int RunLineDialog(CPlotStyle& s) override {
        // Kept as an address to compare with the caller's style, not to be read through, since the
        // record may be gone once the call has returned.
        seen = &s;
        s.m_penWidth = 5;
        // Changes the level set too, so a copy that shared its conditions would let a cancelled
        // edit through.
        s.m_levelSet.AddDefaultSet(2);
        return m_answer;
    }
    int RunSlopeLineDialog(CSlopeLineStyle& s) override {
        s.m_width = 6;
        return m_answer;
    }
    int RunBoxDialog(CBoxStyle& s) override {
        s.m_fillStyle = 3;
        return m_answer;
    }
    const void* seen = nullptr;

private:
    int m_answer;
};

TEST(StyleDialogTest, EditsACopyAndKeepsItOnlyOnOk) {
    CPlotStyle line;
    CSlopeLineStyle slope;
    CBoxStyle box;
    EXPECT_FALSE(EditLineStyle(line));  // no dialogs yet: cancelled
    EXPECT_FALSE(EditSlopeLineStyle(slope));
    EXPECT_FALSE(EditBoxStyle(box));

    ScriptedDialogs cancel(CStyleDialogService::kIdCancel);
    SetStyleDialogService(&cancel);
    EXPECT_FALSE(EditLineStyle(line));
    EXPECT_NE(cancel.seen, &line);
    EXPECT_EQ(line.m_penWidth, 1);
    EXPECT_EQ(line.m_levelSet.GetCount(), 0);

    ScriptedDialogs ok(CStyleDialogService::kIdOk);
    SetStyleDialogService(&ok);
    // The dialog's copy does not bring colours back, so this entry must outlast the accepted edit.
    line.m_colors = {9};
    EXPECT_TRUE(EditLineStyle(line));
    EXPECT_EQ(line.m_penWidth, 5);
    EXPECT_EQ(line.m_levelSet.GetCount(), 2);
    EXPECT_EQ(line.m_colors.size(), 1u);
    EXPECT_TRUE(EditSlopeLineStyle(slope));
    EXPECT_EQ(slope.m_width, 6);
    EXPECT_TRUE(EditBoxStyle(box));
    EXPECT_EQ(box.m_fillStyle, 3);
    // Takes the local ok out before it goes out of scope, as the service is set by address;
    // without one an edit counts as cancelled again.
    SetStyleDialogService(nullptr);
    EXPECT_FALSE(EditBoxStyle(box));
}

}  // namespace
