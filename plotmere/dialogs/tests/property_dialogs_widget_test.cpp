#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "platform/ui/gdi/gui_application.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/dialogs/chart/dlg_calculate_pair.h"
#include "plotmere/dialogs/chart/dlg_chart_offset.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/chart/study_check_dialogs.h"
#include "plotmere/dialogs/colors/dlg_prop_level2_colors.h"
#include "plotmere/dialogs/colors/dlg_prop_quote_colors.h"
#include "plotmere/dialogs/columns/dlg_prop_column.h"
#include "plotmere/dialogs/columns/dlg_prop_parser_user.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dma.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dmahl.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qcspread.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qns.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qroc.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qtd.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvl.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvs.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_roc.h"
#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/dialog.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/qt/widget_dialog_window.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/indexes/index_lists_host.h"
#include "plotmere/dialogs/other/dlg_position.h"
#include "plotmere/dialogs/pairs/dlg_create_pair.h"
#include "plotmere/dialogs/pairs/dlg_destination_folder.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/dialogs/sessions/dlg_session.h"
#include "plotmere/dialogs/sessions/dlg_sessions.h"
#include "plotmere/dialogs/studies/dlg_prop_acc_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_adaptive_ma.h"
#include "plotmere/dialogs/studies/dlg_prop_adx.h"
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"
#include "plotmere/dialogs/studies/dlg_prop_bat.h"
#include "plotmere/dialogs/studies/dlg_prop_aroon.h"
#include "plotmere/dialogs/studies/dlg_prop_atr.h"
#include "plotmere/dialogs/studies/dlg_prop_band.h"
#include "plotmere/dialogs/studies/dlg_prop_bollinger.h"
#include "plotmere/dialogs/studies/dlg_prop_bow_tie.h"
#include "plotmere/dialogs/studies/dlg_prop_cci.h"
#include "plotmere/dialogs/studies/dlg_prop_choppiness.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_channel.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_osc.h"
#include "plotmere/dialogs/studies/dlg_prop_donchian.h"
#include "plotmere/dialogs/studies/dlg_prop_dti.h"
#include "plotmere/dialogs/studies/dlg_prop_envelope.h"
#include "plotmere/dialogs/studies/dlg_prop_eom.h"
#include "plotmere/dialogs/studies/dlg_prop_ergodic.h"
#include "plotmere/dialogs/studies/dlg_prop_horizontal_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_hull_ma.h"
#include "plotmere/dialogs/studies/dlg_prop_lrc.h"
#include "plotmere/dialogs/studies/dlg_prop_ma.h"
#include "plotmere/dialogs/studies/dlg_prop_macd.h"
#include "plotmere/dialogs/studies/dlg_prop_obv.h"
#include "plotmere/dialogs/studies/dlg_prop_psar.h"
#include "plotmere/dialogs/studies/dlg_prop_qc.h"
#include "plotmere/dialogs/studies/dlg_prop_qc_spread.h"
#include "plotmere/dialogs/studies/dlg_prop_qfm.h"
#include "plotmere/dialogs/studies/dlg_prop_qmf.h"
#include "plotmere/dialogs/studies/dlg_prop_qpas.h"
#include "plotmere/dialogs/studies/dlg_prop_qroc.h"
#include "plotmere/dialogs/studies/dlg_prop_qts.h"
#include "plotmere/dialogs/studies/dlg_prop_qzlm.h"
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"
#include "plotmere/dialogs/studies/dlg_prop_roc.h"
#include "plotmere/dialogs/studies/dlg_prop_rsi.h"
#include "plotmere/dialogs/studies/dlg_prop_secondary_chart.h"
#include "plotmere/dialogs/studies/dlg_prop_spreader.h"
#include "plotmere/dialogs/studies/dlg_prop_stochastic.h"
#include "plotmere/dialogs/studies/dlg_prop_trix.h"
#include "plotmere/dialogs/studies/dlg_prop_tsi.h"
#include "plotmere/dialogs/studies/dlg_prop_vfi.h"
#include "plotmere/dialogs/studies/dlg_prop_volatility_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_volume.h"
#include "plotmere/dialogs/studies/dlg_prop_williams_r.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/dialogs/style/dlg_prop_extension_lines.h"
#include "plotmere/dialogs/style/dlg_prop_level_line.h"
#include "plotmere/dialogs/tests/layout_checks.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using platform::ui::COLORREF;
using platform::ui::kColorNone;
using platform::ui::MakeRgb;
using testing::DialogServiceScope;
using testing::ExpectTidyLayout;
using testing::SaveScreenshot;
using testing::ScriptedDialogService;
using testing::Shoot;

constexpr COLORREF kGreen = MakeRgb(0, 255, 0);
constexpr COLORREF kRed = MakeRgb(255, 0, 0);
constexpr COLORREF kYellow = MakeRgb(255, 255, 0);
constexpr COLORREF kOrange = MakeRgb(255, 102, 0);
constexpr COLORREF kDarkGreen = MakeRgb(0, 128, 0);
constexpr COLORREF kDarkRed = MakeRgb(128, 0, 0);
constexpr COLORREF kWhite = MakeRgb(255, 255, 255);
constexpr COLORREF kLightGray = MakeRgb(192, 192, 192);

class PropertyDialogsWidgetTest : public ::testing::Test {
protected:
    PropertyDialogsWidgetTest() : m_services(GetFeedServices()) {
        platform::ui::EnsureGuiApplication();
        SetFeedServices(0x7);
    }
    ~PropertyDialogsWidgetTest() override { SetFeedServices(m_services); }

    ScriptedDialogService service;
    DialogServiceScope scope{service};

private:
    uint32_t m_services;
};

// Every declared dialog with all its controls shown, as a plain dialog on
// real widgets: nothing outside, nothing overlapping, no text cut.
TEST_F(PropertyDialogsWidgetTest, EveryDeclaredDialogIsLaidOutTidily) {
    for (const DialogDecl* decl : DeclaredDialogs()) {
        SCOPED_TRACE(decl->templateId);
        Dialog dialog(*decl);
        WidgetDialogWindow window(*decl);
        dialog.Attach(window);
        dialog.InitDialog();
        window.Window().show();
        ExpectTidyLayout(window.Window(), *decl);
        dialog.Detach();
    }
}

TEST_F(PropertyDialogsWidgetTest, ConditionFamilyAsOpened) {
    CDlgCondition condition;
    condition.Condition() = CValueCondition(CValueCondition::kGreaterThanBar, 3, 0, kGreen, 0);
    Shoot(service, condition, "condition_dialog.png");

    CDlgConditionalColors list;
    list.Values().title = "Line Conditions";
    list.Values().conditions.AddDefaultSet(3);
    list.Values().conditions.Add(CValueCondition(CValueCondition::kBetween, -20, 20, kYellow, 0));
    Shoot(service, list, "conditional_colors_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, ScriptEditorAsOpened) {
    CDlgScriptEditor editor;
    editor.Values().title = "Crossings";
    editor.Values().text =
        "Sub Initialize()\n    GetField(\"Script\").PenColor = RED ' the line\nEnd Sub\n\n"
        "Sub Calculate()\n    v = CalcMA(GetField(\"Script\"), GetField(\"Close\"), 20, 0)\n"
        "End Sub\n";
    Shoot(service, editor, "script_editor_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, QuoteColumnFamilyAsOpened) {
    CDlgPropColumn column;
    column.Values().format = 2;
    column.Values().alignment = 1;
    Shoot(service, column, "column_dialog.png");

    CDlgPropParserUser user;
    user.Values() = {"Notes", 0};
    Shoot(service, user, "parser_user_dialog.png");

    CDlgPropQuoteDMA dma;
    dma.Values() = {20, 0, "Daily", kGreen, kDarkGreen, kRed, kDarkRed};
    Shoot(service, dma, "quote_dma_dialog.png");

    CDlgPropQuoteDMAHL dmahl;
    dmahl.Values() = {20, 0, "*"};
    Shoot(service, dmahl, "quote_dmahl_dialog.png");

    CDlgPropQuoteQCSPREAD spread;
    spread.Values() = {"*", kGreen, kYellow, kRed, kOrange};
    Shoot(service, spread, "quote_qcspread_dialog.png");

    CDlgPropQuoteQROC qroc;
    qroc.Values() = {"15", kGreen, kYellow, kRed, kOrange};
    Shoot(service, qroc, "quote_qroc_dialog.png");

    CDlgPropQuoteQTD qtd;
    qtd.Values() = {"Daily", kGreen, kYellow, kRed, kOrange};
    Shoot(service, qtd, "quote_qtd_dialog.png");

    CDlgPropQuoteQNS qns;
    qns.Values() = {1, "Daily", 2, 80, kRed, -80, kGreen};
    Shoot(service, qns, "quote_qns_dialog.png");

    CDlgPropQuoteQVL qvl;
    qvl.Values() = {2, "Daily", 0, kGreen, 1, kRed};
    Shoot(service, qvl, "quote_qvl_dialog.png");

    CDlgPropQuoteQVS qvs;
    qvs.Values() = {14, "*", 1, kGreen, kRed};
    Shoot(service, qvs, "quote_qvs_dialog.png");

    CDlgPropQuoteROC roc;
    roc.SetAdjusted(true);
    roc.Values() = {10, 2, "*"};
    Shoot(service, roc, "quote_roc_adjusted_dialog.png");

    CDlgPropQuoteROC plainRoc;
    plainRoc.Values() = {10, 0, "*"};
    Shoot(service, plainRoc, "quote_roc_dialog.png");
}

// A study's dialog with the owner's inputs in the source combo and the
// output line's style in its sample.
TEST_F(PropertyDialogsWidgetTest, AverageAndVolumeStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                           "HMA(Close,20):HMA(Close,20)"};
    CPlotStyle red;
    red.m_penColor = kRed;
    red.m_penWidth = 2;

    CDlgPropMA ma;
    ma.SetSourceNames(&sources);
    ma.SetSourceEntry(3);
    ma.Values().length = 10;
    ma.Values().averageType = 1;
    ma.Values().line.Copy(red);
    Shoot(service, ma, "study_ma_dialog.png");

    CDlgPropAdaptiveMA adaptive;
    adaptive.SetSourceNames(&sources);
    adaptive.SetSourceEntry(3);
    adaptive.Values().length = 9;
    adaptive.Values().fastest = 2;
    adaptive.Values().slowest = 30;
    adaptive.Values().line.Copy(red);
    Shoot(service, adaptive, "study_adaptive_ma_dialog.png");

    CDlgPropHullMA hull;
    hull.SetSourceNames(&sources);
    hull.SetSourceEntry(1);
    hull.Values().length = 20;
    hull.Values().line.Copy(red);
    Shoot(service, hull, "study_hull_ma_dialog.png");

    CDlgPropVolume volume;
    volume.Values().display = 1;
    Shoot(service, volume, "study_volume_dialog.png");
}

// The oscillators' dialogs with their defaults, levels and lines.
TEST_F(PropertyDialogsWidgetTest, OscillatorStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open",   "Price:High",
                                           "Price:Low",    "Price:Close",
                                           "Price:AvgHLC", "MACD(Close,12,26,9):Signal(9)"};
    CPlotStyle blue;
    blue.m_penColor = MakeRgb(0, 0, 255);
    CPlotStyle red;
    red.m_penColor = kRed;
    red.m_penWidth = 2;
    CPlotStyle magenta;
    magenta.m_penColor = MakeRgb(255, 0, 255);

    CDlgPropRSI rsi;
    rsi.Values().length = 14;
    rsi.Values().bands = {1, 70, 30, kLightGray, kLightGray};
    rsi.Values().interval = "*(Default)";
    rsi.Values().line.Copy(blue);
    Shoot(service, rsi, "study_rsi_dialog.png");

    CDlgPropStochastic stochastic;
    StochasticValues& s = stochastic.Values();
    s.kLength = 14;
    s.kSpeed = 1;
    s.dLength = 3;
    s.bands = {1, 80, 20, kDarkGreen, kDarkRed};
    s.interval = "Weekly";
    stochastic.Values().kLine.Copy(blue);
    stochastic.Values().dLine.Copy(red);
    Shoot(service, stochastic, "study_stochastic_dialog.png");

    CDlgPropWilliamsR williams;
    williams.Values().length = 14;
    williams.Values().inverted = 1;
    williams.Values().bands = {2, 80, 20, kDarkRed, MakeRgb(0, 128, 128)};
    williams.Values().line.Copy(blue);
    Shoot(service, williams, "study_williams_r_dialog.png");

    CDlgPropCCI cci;
    cci.SetSourceNames(&sources);
    cci.SetSourceEntry(4);
    cci.Values().length = 20;
    cci.Values().bands = {2, 100, -100, kDarkGreen, kDarkRed};
    cci.Values().line.Copy(blue);
    Shoot(service, cci, "study_cci_dialog.png");

    CDlgPropMACD macd;
    macd.SetSourceNames(&sources);
    macd.SetSourceEntry(3);
    MACDValues& m = macd.Values();
    m.fast = 12;
    m.slow = 26;
    m.signal = 9;
    m.showHistogram = 1;
    m.linesWithHistogram = 1;
    m.zeroLineColor = kColorNone;
    m.interval = "*(Default)";
    macd.Values().macdLine.Copy(blue);
    macd.Values().signalLine.Copy(magenta);
    macd.Values().histogramLine.Copy(red);
    Shoot(service, macd, "study_macd_dialog.png");

    CDlgPropDMAOsc dma;
    dma.Values() = {6, 4, "*(Default)", 1, 0, 1, kGreen, 1, kRed, kYellow};
    Shoot(service, dma, "study_dma_osc_dialog.png");

    CDlgPropROC roc;
    roc.SetSourceNames(&sources);
    roc.SetSourceEntry(3);
    roc.Values().length = 18;
    roc.Values().bands = {0, 10, -10, kLightGray, kLightGray};
    roc.Values().interval = "*(Default)";
    roc.Values().line.Copy(blue);
    Shoot(service, roc, "study_roc_dialog.png");

    CDlgPropROC adjusted;
    adjusted.SetAdjusted(true);
    adjusted.SetSourceNames(&sources);
    adjusted.SetSourceEntry(3);
    ROCValues& a = adjusted.Values();
    a.length = 21;
    a.momentum = 1;
    a.bands = {0, 10, -10, kLightGray, kLightGray};
    a.zeroLineColor = kColorNone;
    a.offset = 2;
    a.interval = "Daily";
    adjusted.Values().line.Copy(blue);
    Shoot(service, adjusted, "study_roc_adjusted_dialog.png");
}

// Line styles as the band and channel studies start with them.
void SetLine(CPlotStyle& style, COLORREF color, int32_t width = 1) {
    style.m_penColor = color;
    style.m_penWidth = width;
}

TEST_F(PropertyDialogsWidgetTest, BandAndChannelStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                           "Price:AvgHLC"};
    constexpr COLORREF kBlue = MakeRgb(0, 0, 255);
    constexpr COLORREF kGray = MakeRgb(128, 128, 128);

    CDlgPropBollinger bollinger;
    bollinger.SetSourceNames(&sources);
    bollinger.SetSourceEntry(3);
    BollingerValues& b = bollinger.Values();
    b.length = 20;
    b.width = 2.0;
    b.showBasis = 1;
    SetLine(b.middleLine, kBlue);
    Shoot(service, bollinger, "study_bollinger_dialog.png");

    CDlgPropEnvelope envelope;
    envelope.SetSourceNames(&sources);
    envelope.SetSourceEntry(3);
    EnvelopeValues& e = envelope.Values();
    e.length = 20;
    e.upperPercent = 10.0;
    e.lowerPercent = 10.0;
    e.showAverage = 1;
    SetLine(e.upperLine, kBlue);
    SetLine(e.lowerLine, kBlue);
    SetLine(e.middleLine, kRed);
    Shoot(service, envelope, "study_envelope_dialog.png");

    CDlgPropVolatilityBands volatility;
    volatility.SetSourceNames(&sources);
    volatility.SetSourceEntry(3);
    VolatilityBandsValues& v = volatility.Values();
    v.bandAverage = 8;
    v.summingPeriod = 13;
    v.deviationFactor = 3.55;
    v.lowBandAdjustment = 0.9;
    SetLine(v.upperLine, 0x999966, 2);
    SetLine(v.lowerLine, 0x999966, 2);
    SetLine(v.middleLine, 0x3366FF, 2);
    Shoot(service, volatility, "study_volatility_bands_dialog.png");

    CDlgPropAccBands acceleration;
    AccBandsValues& a = acceleration.Values();
    a.length = 20;
    a.showBands = 1;
    a.showMidpoint = 1;
    SetLine(a.upperLine, 0x800080);
    SetLine(a.lowerLine, 0x800080);
    SetLine(a.middleLine, kGray);
    Shoot(service, acceleration, "study_acc_bands_dialog.png");

    CDlgPropDonchian donchian;
    DonchianValues& d = donchian.Values();
    d.length = 20;
    d.showChannels = 1;
    SetLine(d.upperLine, 0x808000);
    SetLine(d.lowerLine, 0x808000);
    SetLine(d.middleLine, kGray);
    Shoot(service, donchian, "study_donchian_dialog.png");

    CDlgPropDMAChannel dma;
    DMAChannelValues& c = dma.Values();
    c.length = 6;
    c.offset = 4;
    c.showFill = 1;
    c.fillColor = 0x66FFFF;
    c.interval = "*(Default)";
    SetLine(c.highLine, kGreen);
    SetLine(c.lowLine, kRed);
    Shoot(service, dma, "study_dma_channel_dialog.png");

    CDlgPropLRC lrc;
    lrc.SetSourceNames(&sources);
    lrc.SetSourceEntry(3);
    LRCValues& l = lrc.Values();
    l.length = 14;
    l.showRegression = 1;
    l.showChannels = 1;
    l.upperDeviations = 2.0;
    l.lowerDeviations = -2.0;
    SetLine(l.upperLine, 0x99CC33, 3);
    SetLine(l.lowerLine, 0x99CC33, 3);
    SetLine(l.middleLine, kGray);
    Shoot(service, lrc, "study_lrc_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, OverlayStudiesAndLevelListsAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                           "Price:AvgHLC"};
    CDlgPropPSAR psar;
    PSARValues& p = psar.Values();
    p.start = 0.02;
    p.maximum = 0.2;
    p.increment = 0.02;
    p.line.m_penStyle = 5;
    p.line.m_markerType = kMarkerCircle;
    p.line.m_markerSize = 5;
    p.line.m_markerColor = MakeRgb(0, 0, 255);
    Shoot(service, psar, "study_psar_dialog.png");

    CDlgPropBowTie bowTie;
    bowTie.SetSourceNames(&sources);
    bowTie.SetSourceEntry(3);
    BowTieValues& b = bowTie.Values();
    b.length1 = 10;
    b.length2 = 20;
    b.length3 = 30;
    SetLine(b.line1, kGreen);
    SetLine(b.line2, kRed);
    SetLine(b.line3, MakeRgb(0, 0, 255));
    Shoot(service, bowTie, "study_bow_tie_dialog.png");

    CDlgPropHorizontalBands bands;
    bands.Values().bands = CBandArray::Defaults();
    bands.Values().bands.GetAt(0)->style.m_penColor = kRed;
    bands.Values().bands.GetAt(2)->style.m_penColor = kDarkGreen;
    Shoot(service, bands, "study_horizontal_bands_dialog.png");

    CDlgPropBand band;
    band.Band().value = CDlgPropBand::kNewBandPrice;
    Shoot(service, band, "band_dialog.png");

    CDlgPropExtensionLines extension;
    extension.Values().color = kDarkRed;
    extension.Values().width = 2;
    extension.Values().levels = CToolLevelList::BuiltIn();
    Shoot(service, extension, "extension_lines_dialog.png");

    CDlgPropLevelLine level;
    level.Level() = CToolLevel(61.8, kDarkGreen);
    Shoot(service, level, "level_line_dialog.png");
}

// The directional, range and smoothed-momentum studies' dialogs with their
// defaults; TSI and Ergodic with the histogram off, so what it enables shows
// disabled.
TEST_F(PropertyDialogsWidgetTest, DirectionalAndSmoothedMomentumStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                           "Price:AvgHLC"};
    CDlgPropADX adx;
    adx.Values().dmiPeriod = 14;
    adx.Values().adxPeriod = 14;
    adx.Values().showDMI = 1;
    adx.Values().showADX = 1;
    SetLine(adx.Values().plusLine, kDarkGreen);
    SetLine(adx.Values().minusLine, kRed);
    SetLine(adx.Values().adxLine, MakeRgb(255, 0, 255), 3);
    Shoot(service, adx, "study_adx_dialog.png");

    CDlgPropATR atr;
    atr.Values().period = 14;
    atr.Values().shift = 5;
    atr.Values().method = 1;
    SetLine(atr.Values().line, MakeRgb(0, 0, 255));
    Shoot(service, atr, "study_atr_dialog.png");

    CDlgPropChoppiness chop;
    chop.Values().period = 14;
    chop.Values().bands = {1, 61.8, 38.2, kLightGray, kLightGray};
    chop.Values().zoneOn = 1;
    chop.Values().zoneColor = MakeRgb(255, 255, 102);
    SetLine(chop.Values().line, MakeRgb(0, 0, 255));
    Shoot(service, chop, "study_choppiness_dialog.png");

    CDlgPropAroon aroon;
    aroon.Values().period = 25;
    aroon.Values().bands = {1, 70, 30, kDarkGreen, kDarkRed};
    SetLine(aroon.Values().highLine, kGreen, 3);
    SetLine(aroon.Values().lowLine, kRed, 3);
    Shoot(service, aroon, "study_aroon_dialog.png");

    CDlgPropTRIX trix;
    trix.SetSourceNames(&sources);
    trix.SetSourceEntry(3);
    TRIXValues& t = trix.Values();
    t.period = 9;
    t.signalPeriod = 3;
    t.showHistogram = 1;
    t.showLines = 1;
    SetLine(t.trixLine, MakeRgb(0, 0, 255), 3);
    SetLine(t.signalLine, kRed);
    Shoot(service, trix, "study_trix_dialog.png");

    CDlgPropTSI tsi;
    TSIValues& v = tsi.Values();
    v.firstPeriod = 25;
    v.secondPeriod = 13;
    v.signalPeriod = 5;
    v.showLines = 1;
    v.threshold = 0.2;
    v.positiveColor = kGreen;
    v.crossedUpColor = kYellow;
    v.negativeColor = MakeRgb(0, 0, 128);
    v.crossedDownColor = kRed;
    SetLine(v.tsiLine, MakeRgb(0, 0, 255));
    SetLine(v.signalLine, MakeRgb(255, 0, 255));
    Shoot(service, tsi, "study_tsi_dialog.png");

    CDlgPropErgodic ergodic;
    ErgodicValues& e = ergodic.Values();
    e.firstPeriod = 32;
    e.secondPeriod = 5;
    e.signalPeriod = 5;
    e.showLines = 1;
    SetLine(e.eoLine, MakeRgb(0, 0, 255));
    SetLine(e.signalLine, MakeRgb(255, 0, 255));
    Shoot(service, ergodic, "study_ergodic_dialog.png");

    CDlgPropDTI dti;
    DTIValues& d = dti.Values();
    d.firstPeriod = 25;
    d.secondPeriod = 13;
    d.thirdPeriod = 1;
    d.threshold = 0.2;
    d.risingPositiveColor = kGreen;
    d.fallingPositiveColor = kYellow;
    d.fallingNegativeColor = kRed;
    d.risingNegativeColor = kDarkGreen;
    SetLine(d.line, MakeRgb(0, 0, 255));
    Shoot(service, dti, "study_dti_dialog.png");
}

// The real band list: the toolbar's add opens "Band" and lists the new band,
// a double click on a row opens it on that row.
TEST_F(PropertyDialogsWidgetTest, BandListTakesTheToolbarAndDoubleClicks) {
    CDlgPropHorizontalBands dialog;
    dialog.Values().bands = CBandArray::Defaults();
    int editors = 0;
    service.runModal = [&](QDialog& d) {
        d.show();
        if (d.objectName() == QString::number(CDlgPropBand::IDD)) {
            auto* price = d.findChild<QLineEdit*>(QString::number(CDlgPropBand::kPrice));
            EXPECT_EQ(price->text(), ++editors == 1 ? "50" : "0");
            price->selectAll();
            QTest::keyClicks(price, editors == 1 ? "25.5" : "-1");
            QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
            return d.result();
        }
        auto* toolbar = d.findChild<QToolBar*>(QString::number(kIdListToolbar));
        toolbar->actions().at(0)->trigger();
        auto* list = d.findChild<QListWidget*>(QString::number(kIdLevelList));
        EXPECT_EQ(list->count(), 4);
        const QRect row2 = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row2.center());
        SaveScreenshot(d, "horizontal_bands_after_edit.png");
        QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
        return d.result();
    };
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(editors, 2);
    const CBandArray& bands = dialog.Values().bands;
    ASSERT_EQ(bands.GetCount(), 4);
    EXPECT_EQ(bands.GetAt(2)->value, -1.0);
    EXPECT_EQ(bands.GetAt(3)->value, 25.5);
}

TEST_F(PropertyDialogsWidgetTest, WindowColourFamilyAsOpened) {
    CDlgPropQuoteColors quote;
    quote.Values() = {0, kWhite, MakeRgb(204, 255, 204), 3, kLightGray, kLightGray, kWhite, kRed};
    Shoot(service, quote, "quote_colors_dialog.png");

    CDlgPropLevel2Colors level2;
    Level2ColorsValues& v = level2.Values();
    v = {kLightGray, 0, kWhite, {}, 0, kWhite, {}, 0};
    const COLORREF bands[] = {kYellow, kGreen, MakeRgb(0, 255, 255), MakeRgb(255, 0, 255)};
    for (size_t i = 0; i < 10; ++i) {
        v.bidLevels[i] = i < 4 ? bands[i] : kColorNone;
        v.askLevels[i] = i < 4 ? bands[i] : kColorNone;
    }
    Shoot(service, level2, "level2_colors_dialog.png");
}

// The real list: a double click on a row opens the editor on that row, the
// Delete key removes the selected one.
TEST_F(PropertyDialogsWidgetTest, ConditionListTakesDoubleClicksAndTheDeleteKey) {
    using namespace condition_ids;
    CLevelSet set;
    set.Add(CValueCondition(CValueCondition::kGreater, 70, 0, kRed, 0));
    set.Add(CValueCondition(CValueCondition::kLess, 30, 0, kGreen, 0));
    std::string title = "Conditions";
    int editors = 0;
    service.runModal = [&](QDialog& d) {
        d.show();
        if (d.objectName() == QString::number(CDlgCondition::IDD)) {
            ++editors;
            auto* first = d.findChild<QLineEdit*>(QString::number(kFirstValue));
            EXPECT_EQ(first->text(), "30");
            first->selectAll();
            QTest::keyClicks(first, "25");
            QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
            return d.result();
        }
        auto* list = d.findChild<QListWidget*>(QString::number(kList));
        const QRect row1 = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row1.center());
        const QRect row0 = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0.center());
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(list->count(), 1);
        SaveScreenshot(d, "conditional_colors_after_edit.png");
        QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
        return d.result();
    };
    EXPECT_EQ(EditConditionList(set, title, false, true), kIdOk);
    EXPECT_EQ(editors, 1);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetAt(0)->Format(), "Less Than 25");
}

// The chart's dialogs, a pair's with its legs' prices.
TEST_F(PropertyDialogsWidgetTest, ChartFamilyAsOpened) {
    PairToCalculate pair;
    pair.pair.name = "#XOM-CVX";
    pair.pair.group = "Energy";
    pair.pair.longLegs = {{"XOM", 2}, {"OXY", 1}};
    pair.pair.shortLegs = {{"CVX", 1}};
    pair.pair.longMultiplier = 1.5;
    pair.longCloses = {104.25, 61.1};
    pair.shortCloses = {151.8};
    CDlgCalculatePair calculate(pair);
    Shoot(service, calculate, "calculate_pair_dialog.png");

    CDlgExpression expression(platform::ui::kNoWindow, 0, false);
    expression.Values() = {"IBM", "Daily", 1};
    Shoot(service, expression, "expression_dialog.png");

    CDlgChartOffset offset;
    offset.Values().offset = 10;
    Shoot(service, offset, "chart_offset_dialog.png");

    CDlgCrosshairs crosshairs;
    crosshairs.Values().studies = {
        {"Moving Average (Simple,20)", 1}, {"Volume", 0}, {"RSI(14)", 1}};
    Shoot(service, crosshairs, "crosshairs_dialog.png");

    CDlgPosition position;
    position.Values() = {"IBM", 200, 1, 131.5};
    Shoot(service, position, "position_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, PairFamilyAsOpened) {
    CDlgCreatePair create;
    create.Values().name = "#XOM-CVX";
    create.Values().group = "Energy";
    create.Values().longLegs = {{"XOM", 2}, {"OXY", 1}};
    create.Values().shortLegs = {{"CVX", 1}};
    Shoot(service, create, "create_pair_dialog.png");

    CDlgDestinationFolder folder;
    folder.Values().folder = "Imported";
    Shoot(service, folder, "destination_folder_dialog.png");

    struct Host final : IndexListsHost {
        std::vector<IndexList> GetIndexLists() const override {
            return {{"Major Indexes", {{"$SPX", "S&P 500"}, {"$COMPQ", "Nasdaq Composite"}}}};
        }
        TextTreeNode GetSectorTree() const override {
            return {"SECTOR/Group Indexes", {{"SIDX_TEC - Technology", {}}}};
        }
    } host;
    SetIndexListsHost(&host);
    CDlgIndexes indexes;
    Shoot(service, indexes, "indexes_dialog.png");
    SetIndexListsHost(nullptr);

    CDlgPropRelStrength relStrength;
    relStrength.Values().source = 1;
    relStrength.Values().symbol = "$SPX";
    relStrength.Values().priceFormat = 4;
    Shoot(service, relStrength, "rel_strength_dialog.png");
}

// The volume studies' and the secondary chart's dialogs with their
// defaults; the secondary chart with its pane already chosen, so that check
// shows disabled.
TEST_F(PropertyDialogsWidgetTest, VolumeStudiesAndSecondaryChartAsOpened) {
    CDlgPropOBV obv;
    obv.Values().risingVolume = 1;
    SetLine(obv.Values().line, MakeRgb(0, 0, 0));
    Shoot(service, obv, "study_obv_dialog.png");

    CDlgPropVFI vfi;
    VFIValues& v = vfi.Values();
    v.cutoff = 0.2;
    v.volumeCap = 2.5;
    v.period = 130;
    v.smoothing = 3;
    v.volatilityPeriod = 30;
    SetLine(v.line, kDarkGreen);
    Shoot(service, vfi, "study_vfi_dialog.png");

    CDlgPropEOM eom;
    eom.Values().period = 14;
    eom.Values().method = 1;
    SetLine(eom.Values().eomLine, MakeRgb(0, 0, 255));
    SetLine(eom.Values().signalLine, MakeRgb(255, 0, 255));
    Shoot(service, eom, "study_eom_dialog.png");

    CDlgPropSecondaryChart second;
    second.Values().symbol = "$SPX";
    second.Values().style = 4;
    second.Values().onMainChart = 0;
    Shoot(service, second, "secondary_chart_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, SessionFamilyAsOpened) {
    std::vector<CTradingSession> sessions{{"Default", "", -1, 34200, 57600},
                                          {"Auto", "", -1, -1, -1},
                                          {"Default Future", "", 2, 34200, 58500},
                                          {"Globex", "ES", -1, 60300, 58500}};
    CDlgSessions list(sessions);
    Shoot(service, list, "sessions_dialog.png");

    CDlgSession session;
    session.Values() = sessions[3];
    Shoot(service, session, "session_dialog.png");
}

TEST_F(PropertyDialogsWidgetTest, MakerAndCrossoverStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close"};
    CDlgPropQROC qroc;
    qroc.SetSourceNames(&sources);
    qroc.SetSourceEntry(3);
    qroc.Values().aboveColor = MakeRgb(0, 153, 51);
    qroc.Values().belowColor = kRed;
    qroc.Values().interval = "Weekly";
    SetLine(qroc.Values().signalLine, MakeRgb(0, 204, 255), 2);
    Shoot(service, qroc, "study_qroc_dialog.png");

    CDlgPropQZLM qzlm;
    qzlm.Values().bands = {3, 0.0, 0.0, MakeRgb(51, 204, 102), kOrange};
    qzlm.Values().zeroLineColor = MakeRgb(128, 128, 128);
    SetLine(qzlm.Values().line, MakeRgb(0, 204, 255));
    Shoot(service, qzlm, "study_qzlm_dialog.png");

    CDlgPropQFM qfm;
    qfm.Values().rsiLength = 6;
    qfm.Values().averageLength = 2;
    qfm.Values().bands = {1, 70.0, 30.0, kLightGray, kLightGray};
    SetLine(qfm.Values().line, MakeRgb(0, 0, 255));
    Shoot(service, qfm, "study_qfm_dialog.png");

    CDlgPropQMF qmf;
    qmf.Values().length = 20;
    qmf.Values().advanced = 1;
    SetLine(qmf.Values().positiveLine, MakeRgb(0, 0, 255), 3);
    SetLine(qmf.Values().negativeLine, kRed, 3);
    Shoot(service, qmf, "study_qmf_dialog.png");

    CDlgPropQTS qts;
    qts.Values().mode = 2;
    Shoot(service, qts, "study_qts_dialog.png");

    CDlgPropQC qc;
    qc.Values().zeroLineColor = kColorNone;
    SetLine(qc.Values().firstLine, MakeRgb(255, 0, 255));
    SetLine(qc.Values().secondLine, kRed);
    Shoot(service, qc, "study_qc_dialog.png");

    CDlgPropQCSpread spread;
    spread.Values().bands = {3, 0.0, 0.0, kGreen, kRed};
    SetLine(spread.Values().signalLine, MakeRgb(0, 0, 255), 3);
    Shoot(service, spread, "study_qc_spread_dialog.png");

    CDlgPropQPAS qpas;
    qpas.SetSourceNames(&sources);
    qpas.SetSourceEntry(3);
    qpas.Values().length = 10;
    SetLine(qpas.Values().sellLine, kRed);
    SetLine(qpas.Values().buyLine, kDarkGreen);
    SetLine(qpas.Values().oscillatorLine, MakeRgb(153, 0, 255), 3);
    SetLine(qpas.Values().signalLine, MakeRgb(0, 51, 153), 2);
    SetLine(qpas.Values().zeroLine, MakeRgb(0, 0, 0), 2);
    Shoot(service, qpas, "study_qpas_dialog.png");
}

// Auto Support/Resistance Lines with its fan-level list, and the two
// studies with two sources.
TEST_F(PropertyDialogsWidgetTest, SupportResistanceAndTwoInputStudiesAsOpened) {
    const std::vector<std::string> sources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                           "MA(Close,10)"};
    CDlgPropASRL asrl;
    asrl.SetSourceNames(&sources);
    asrl.SetSourceEntry(3);
    ASRLValues& a = asrl.Values();
    a.levels = CFanLevelList::Defaults();
    a.upBox.m_penColor = kLightGray;
    a.downBox.m_penColor = kDarkRed;
    Shoot(service, asrl, "study_asrl_dialog.png");

    CDlgPropBAT bat;
    bat.SetSourceNames(&sources);
    bat.SetSourceEntry(3);
    bat.SetSecondSourceEntry(4);
    bat.Values().bands = {3, 50.0, -50.0, kLightGray, kLightGray};
    SetLine(bat.Values().line, MakeRgb(0, 102, 51));
    Shoot(service, bat, "study_bat_dialog.png");

    CDlgPropSpreader spreader;
    spreader.SetSourceNames(&sources);
    spreader.SetSourceEntry(3);
    spreader.SetSecondSourceEntry(4);
    spreader.Values().bands = {0, 0.0, 0.0, kLightGray, kLightGray};
    SetLine(spreader.Values().line, kRed);
    Shoot(service, spreader, "study_spreader_dialog.png");
}

}  // namespace
}  // namespace dialogs
