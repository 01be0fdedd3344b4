// Painting: backgrounds, empty cells, grid, header, flashes and condition
// colours, alignment, labels, focus rectangles and the clip box.
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/core/conditions/value_condition.h"
#include "plotmere/windows/tests/quote_sheet_test_support.h"

namespace {

using namespace sheet_testing;

constexpr int32_t kQuoteSheetPaintSymbolColumn = 0;
constexpr int32_t kQuoteSheetPaintTradeColumn = 3;

class QuoteSheetPaint : public QuoteSheetTest {
protected:
    void SetUp() override {
        QuoteSheetTest::SetUp();
        Quote("IBM", 100);
        Quote("MSFT", 30);
        sheet->SetSymbols({"IBM", "MSFT"});
    }
    ui::Rect Cell(int32_t row, int32_t column) const {
        return sheet->CurrentLayout().CellRect(row, column);
    }
    // Texts of the rows' cells (below the header).
    std::vector<DrawnText> CellTexts(ui::RecordingContext& dc) {
        std::vector<DrawnText> cells;
        for (const DrawnText& text : RecordPaint(&dc)) {
            if (text.cell.top >= sheet->CurrentLayout().HeaderBottom()) cells.push_back(text);
        }
        return cells;
    }
};

TEST_F(QuoteSheetPaint, RowsGridHeaderAndEmptyCells) {
    const ui::Bitmap shown = Paint();
    const QuoteSheetColors colors;
    const ui::Rect ibm = Cell(0, kQuoteSheetPaintSymbolColumn);
    const ui::Rect msft = Cell(1, kQuoteSheetPaintSymbolColumn);
    const ui::Rect empty = Cell(2, kQuoteSheetPaintSymbolColumn);
    EXPECT_EQ(shown.At(ibm.right - 4, ibm.top + 1), colors.back);
    EXPECT_EQ(shown.At(msft.right - 4, msft.top + 1), colors.alternateBack);
    EXPECT_EQ(shown.At(empty.right - 4, empty.top + 1), colors.empty);
    // The grid: along each row's foot and each column's right edge.
    EXPECT_EQ(shown.At(ibm.left + 3, ibm.bottom - 1), colors.grid);
    EXPECT_EQ(shown.At(ibm.right - 1, ibm.top + 2), colors.grid);
    EXPECT_EQ(shown.At(empty.right - 1, empty.top + 2), colors.grid);
    // Right of the columns and below the rows: the empty colour.
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    EXPECT_EQ(shown.At(layout.ColumnsRight() + 5, ibm.top + 2), colors.empty);
    const int32_t belowRows = layout.RowTop(sheet->GetRowCount()) + 2;
    ASSERT_LT(belowRows, layout.clientHeight);
    EXPECT_EQ(shown.At(20, belowRows), colors.empty);
    // Header cells are buttons; right of the last one a pushed button.
    EXPECT_EQ(shown.At(ibm.left + 4, layout.HeaderBottom() - 4),
              ui::GetSysColor(ui::kColorBtnFace));
    EXPECT_EQ(shown.At(layout.ColumnsRight() + 8, 6), ui::GetSysColor(ui::kColorBtnFace));
    // Text shows in the cells.
    int32_t ink = 0;
    for (int32_t x = ibm.left; x < ibm.right - 1; ++x) {
        for (int32_t y = ibm.top; y < ibm.bottom - 1; ++y) ink += (shown.At(x, y) & 0xFF) < 0x80;
    }
    EXPECT_GT(ink, 10);
}

TEST_F(QuoteSheetPaint, FlashingCellsShowTheChangeColoursUnlessAConditionColoursThem) {
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}, {ZEB_QF_HIGH, 102.0}});
    sheet->GetColumnSlot(kQuoteSheetPaintTradeColumn)
        ->GetColumn()
        ->GetConditions()
        .Add(CValueCondition(CValueCondition::kGreater, 50.0, 0, 0xABCDEF, 0x123456));
    ui::RecordingContext dc;
    const std::vector<DrawnText> texts = CellTexts(dc);
    const QuoteSheetColors colors;
    const DrawnText* trade = FindText(texts, "101.00");
    const DrawnText* high = FindText(texts, "102.00");
    const DrawnText* msftTrade = FindText(texts, "30.00");
    ASSERT_TRUE(trade && high && msftTrade);
    EXPECT_EQ(trade->back, 0xABCDEFu);
    EXPECT_EQ(trade->fore, 0x123456u);
    EXPECT_EQ(high->back, colors.changeBack);
    EXPECT_EQ(high->fore, colors.changeText);
    // A value the condition doesn't meet shows the row's colours.
    EXPECT_EQ(msftTrade->back, colors.alternateBack);
    EXPECT_EQ(msftTrade->fore, colors.text);
    EXPECT_EQ(FindText(texts, "IBM")->back, colors.back);
    EXPECT_EQ(FindText(texts, "MSFT")->back, colors.alternateBack);
    EXPECT_EQ(FindText(texts, "MSFT")->fore, colors.text);

    const ui::Bitmap shown = Paint();
    const ui::Rect flashing = Cell(0, 1);  // High
    EXPECT_EQ(shown.At(flashing.left + 2, flashing.top + 1), colors.changeBack);
}

// Left-aligned text starts a blank's width in, right-aligned text ends a
// blank's width before the grid line.
TEST_F(QuoteSheetPaint, TextIsAlignedByTheBlankWidth) {
    ui::RecordingContext dc;
    const std::vector<DrawnText> texts = CellTexts(dc);
    const DrawnText* symbol = FindText(texts, "IBM");
    const DrawnText* trade = FindText(texts, "100.00");
    ASSERT_TRUE(symbol && trade);
    const ui::Rect symbolCell = Cell(0, kQuoteSheetPaintSymbolColumn);
    const ui::Rect tradeCell = Cell(0, kQuoteSheetPaintTradeColumn);
    EXPECT_EQ(symbol->x, symbolCell.left + sheet->GetSpaceWidth());
    EXPECT_EQ(trade->x, tradeCell.right - 1 - sheet->GetSpaceWidth());
    EXPECT_EQ(trade->cell,
              (ui::Rect{tradeCell.left, tradeCell.top, tradeCell.right - 1, tradeCell.bottom - 1}));
    EXPECT_FALSE(dc.Calls("SetTextAlign").empty());
    sheet->GetColumnSlot(kQuoteSheetPaintTradeColumn)->GetColumn()->SetAlignment(kAlignCenter);
    dc.ClearLog();
    const std::vector<DrawnText> centred = CellTexts(dc);
    trade = FindText(centred, "100.00");
    EXPECT_EQ(trade->x, (tradeCell.left + tradeCell.right - 1) / 2);
}

// Only the rows and cells meeting the clip box and the paint region are
// drawn: two cells far apart are not the rows and columns between them.
TEST_F(QuoteSheetPaint, OnlyCellsMeetingTheClipBoxAreDrawn) {
    ui::RecordingContext dc;
    dc.IntersectClipRect(Cell(1, kQuoteSheetPaintTradeColumn));
    const std::vector<DrawnText> texts = CellTexts(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "30.00");

    ui::RecordingContext regionDc;
    ui::Region cells(Cell(0, kQuoteSheetPaintSymbolColumn));
    cells.Add(Cell(1, kQuoteSheetPaintTradeColumn));
    regionDc.IntersectClipRect(cells.Bounds());
    regionDc.SetPaintRegion(cells);
    std::vector<std::string> drawn;
    for (const DrawnText& text : CellTexts(regionDc)) drawn.push_back(text.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"IBM", "30.00"}));
}

// Another window's drawing in the buffer all windows share.
class Blot final : public CBufferedWnd {
public:
    ~Blot() override { DestroyWindow(); }
    void Draw(ui::DeviceContext& dc) override { dc.FillSolidRect(GetClientRect(), 0x123456); }
};

// Ticks to cells far apart, from the feed's thread and the window's, leave
// a region of those cells; painting it over what was shown gives what a
// full repaint gives, pixel for pixel, though the shared buffer holds
// another window's pixels between the cells. So does the paint of the
// flashes' end.
TEST_F(QuoteSheetPaint, APartialPaintShowsWhatAFullRepaintShows) {
    std::vector<std::string> symbols;
    for (int32_t row = 0; row < 16; ++row) {
        symbols.push_back("S" + std::to_string(row));
        Quote(symbols.back(), 10 + row);
    }
    sheet->SetSymbols(symbols);
    sheet->MakeCurrent(9, 2, false);
    const ui::Rect client = sheet->GetClientRect();
    ui::ImageContext screen(client.Width(), client.Height());
    sheet->PaintUpdate(screen, client);

    zebfake::RunOnFeedThread([] {
        zebfake::UpdateQuote("S1", {{ZEB_QF_LAST_TRADE, 12.5}});
        zebfake::UpdateQuote("S9", {{ZEB_QF_NET_CHANGE, -0.25}});
    });
    zebfake::UpdateQuote("S14", {{ZEB_QF_LAST_TRADE, 30.0}, {ZEB_QF_HIGH, 31.0}});
    ui::PumpPostedMessages();
    const ui::Region region = sheet->GetUpdateRegion();
    EXPECT_GE(region.Rects().size(), 3u);
    const ui::Rect box = region.Bounds();
    EXPECT_LT(region.Area() * 4, int64_t{box.Width()} * box.Height());

    Blot blot;
    ASSERT_TRUE(blot.Create(nullptr, client, 0));
    blot.RenderClient();
    EXPECT_EQ(sheet->PaintUpdate(screen), region);
    EXPECT_TRUE(screen.ToBitmap() == Paint()) << "the partial paint differs from a full one";

    Advance(CQuoteSheetWnd::kFlashDuration);
    Tick();
    ASSERT_TRUE(sheet->NeedsPaint());
    blot.RenderClient();
    sheet->PaintUpdate(screen);
    EXPECT_TRUE(screen.ToBitmap() == Paint()) << "the flashes' end differs from a full paint";
}

TEST_F(QuoteSheetPaint, LabelsShowColumnLettersAndRowNumbers) {
    sheet->SetDisplayLabels(true);
    EXPECT_EQ(sheet->GetLabelHeight(), sheet->GetRowHeight() + 4);
    const CQuoteSheetLayout layout = sheet->CurrentLayout();
    EXPECT_EQ(layout.GridLeft(), sheet->GetRowNumberWidth());
    EXPECT_EQ(layout.HeaderTop(), sheet->GetLabelHeight());
    ui::RecordingContext dc;
    const std::vector<DrawnText> texts = RecordPaint(&dc);
    const std::vector<std::string> letters = dc.Calls("TextOut");
    ASSERT_EQ(letters.size(), 6u);
    EXPECT_NE(letters[0].find("\"A\""), std::string::npos);
    EXPECT_NE(letters[5].find("\"F\""), std::string::npos);
    const DrawnText* first = FindText(texts, "1");
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->x, layout.GridLeft());
    EXPECT_EQ(FindText(texts, "IBM")->x, layout.GridLeft() + sheet->GetSpaceWidth());
    SaveScreenshot("quote_sheet_labels.png");
}

// The current row and cell carry dotted focus rectangles.
TEST_F(QuoteSheetPaint, TheCurrentCellHasFocusRectangles) {
    const ui::Bitmap before = Paint();
    sheet->MakeCurrent(0, kQuoteSheetPaintTradeColumn, false);
    const ui::Bitmap after = Paint();
    const ui::Rect row = sheet->CurrentLayout().RowRect(0);
    const ui::Rect cell = Cell(0, kQuoteSheetPaintTradeColumn);
    EXPECT_NE(after.At(row.left, row.top), before.At(row.left, row.top));
    EXPECT_EQ(after.At(row.left + 1, row.top), before.At(row.left + 1, row.top));
    EXPECT_NE(after.At(cell.left + 1, cell.top + 1), before.At(cell.left + 1, cell.top + 1));
    // Scrolled away, the rectangles go.
    sheet->SetFirstVisibleRow(3);
    const ui::Bitmap scrolled = Paint();
    sheet->MakeCurrent(-1, -1, false);
    EXPECT_EQ(Paint().At(row.left, row.top), scrolled.At(row.left, row.top));
}

// The picture kept for a look (artifacts/quote_sheet.png) holds a flashing
// cell and the current cell at once; both show, and a cell that is neither
// keeps its colour.
TEST_F(QuoteSheetPaint, ScreenshotShowsAFlashAndTheCurrentCell) {
    const ui::Bitmap plain = Paint();
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 101.0}});
    sheet->MakeCurrent(1, 2, false);
    const ui::Bitmap shown = Paint();
    const QuoteSheetColors colors;
    const ui::Rect trade = Cell(0, kQuoteSheetPaintTradeColumn);
    EXPECT_EQ(plain.At(trade.left + 2, trade.top + 1), colors.back);
    EXPECT_EQ(shown.At(trade.left + 2, trade.top + 1), colors.changeBack);
    const ui::Rect current = Cell(1, 2);
    const ui::Rect row = sheet->CurrentLayout().RowRect(1);
    EXPECT_NE(shown.At(current.left + 1, current.top + 1),
              plain.At(current.left + 1, current.top + 1));
    EXPECT_NE(shown.At(row.left, row.top), plain.At(row.left, row.top));
    const ui::Rect symbol = Cell(0, kQuoteSheetPaintSymbolColumn);
    EXPECT_EQ(shown.At(symbol.right - 4, symbol.top + 1), colors.back);
    SaveScreenshot("quote_sheet.png");
}

}  // namespace

namespace {

// Printed with the workspace, the sheet is scaled onto the page from where
// it lies in the work area: its empty rows and the grid lines between them
// must cover all of its area, or what lies behind shows through in lines.
TEST_F(QuoteSheetPaint, ScaledOntoPaperTheSheetCoversItsArea) {
    sheet->InsertEmptyRow(24);
    constexpr ui::COLORREF kBehind = 0xFF00FF;
    const ui::Rect client = sheet->GetClientRect();
    constexpr ui::Point kPlace{41, 63};
    // Tenths of the page's pixels to the screen's: the whole work area goes
    // onto the page, smaller or larger, seldom by a whole multiple.
    for (const int32_t tenths : {7, 13, 37}) {
        SCOPED_TRACE(tenths);
        const auto scaled = [tenths](int32_t length) { return length * tenths / 10; };
        const int32_t width = scaled(kPlace.x + client.Width());
        const int32_t height = scaled(kPlace.y + client.Height());
        ui::ImageContext page(width, height, kBehind);
        page.SetMapMode(ui::kMmAnisotropic);
        page.SetWindowExt(kPlace.x + client.Width(), kPlace.y + client.Height());
        page.SetViewportExt(width, height);
        page.SetWindowOrg(-kPlace.x, -kPlace.y);
        sheet->DrawToDC(page);
        // The pixels as they lie on the page.
        page.SetMapMode(ui::kMmText);
        page.SetWindowOrg(0, 0);
        int32_t showing = 0;
        for (int32_t y = scaled(kPlace.y) + 1; y < height - 1; ++y) {
            for (int32_t x = scaled(kPlace.x) + 1; x < width - 1; ++x)
                showing += page.GetPixel(x, y) == kBehind;
        }
        EXPECT_EQ(showing, 0);
    }
}

}  // namespace
