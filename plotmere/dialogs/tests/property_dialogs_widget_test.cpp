/*
 * Opens the dialogs on real Qt widgets and checks how they look and react. One test lays out each
 * declared template as a bare dialog. A parameterized test opens real dialog classes filled with
 * sample values: the family functions register them in a table, and each entry becomes a test that
 * builds the dialog, checks its layout and takes a screenshot. The last two tests replace the
 * service's runModal to send mouse and key events to list dialogs and the editors they open. The
 * fixture supplies the Qt application and the scripted service these need.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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
#include "plotmere/dialogs/studies/dlg_prop_aroon.h"
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"
#include "plotmere/dialogs/studies/dlg_prop_atr.h"
#include "plotmere/dialogs/studies/dlg_prop_band.h"
#include "plotmere/dialogs/studies/dlg_prop_bat.h"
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
#include "plotmere/dialogs/tests/test_colors.h"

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

using testing::kBlue;
using testing::kGreen;
using testing::kMagenta;
using testing::kRed;
using testing::kYellow;
constexpr COLORREF kOrange = MakeRgb(255, 102, 0);
constexpr COLORREF kDarkGreen = MakeRgb(0, 128, 0);
constexpr COLORREF kDarkRed = MakeRgb(128, 0, 0);
constexpr COLORREF kWhite = MakeRgb(255, 255, 255);
constexpr COLORREF kBlack = MakeRgb(0, 0, 0);
constexpr COLORREF kGray = MakeRgb(128, 128, 128);
constexpr COLORREF kLightGray = MakeRgb(192, 192, 192);

// The feed services are global state. The old mask is read in the initializer list, before the
// body sets its own, and is put back afterwards so that other tests see what they had.
class PropertyDialogsWidgetTest : public ::testing::Test {
protected:
    PropertyDialogsWidgetTest() : m_services(GetFeedServices()) {
        // Qt needs its application object before the first widget is created.
        platform::ui::EnsureGuiApplication();
        SetFeedServices(0x7);
    }
    ~PropertyDialogsWidgetTest() override { SetFeedServices(m_services); }

    // Declared before the scope that refers to it, so it outlives the scope.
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
        // The base class with the declaration alone, so the layout is tested without a derived
        // class filling or hiding anything.
        Dialog dialog(*decl);
        WidgetDialogWindow window(*decl);
        dialog.Attach(window);
        // Initialization works on the attached window's controls, so Attach comes first. The
        // window is then shown before the check, because Qt settles widget geometry on showing.
        dialog.InitDialog();
        window.Window().show();
        ExpectTidyLayout(window.Window(), *decl);
        // The window is declared after the dialog and so destroyed before it. Detaching first
        // keeps the dialog from holding on to a window that is gone.
        dialog.Detach();
    }
}

// One dialog as its owner opens it: built and filled, then shot (laid out
// tidily, its screenshot kept under `file`, cancelled).
struct OpenedDialog {
    // Also handed to shoot when the test runs, and its part before the dot becomes the test's
    // name, so it has to be unique in the table.
    std::string file;
    std::function<void(ScriptedDialogService&, const std::string& file)> shoot;
};

// The plain type behind a dialog's Values(), with reference and const removed. As D can't be
// deduced from it, callers of AddValued name the dialog, and in return can pass the values as a
// bare braced list.
template <class D>
using ValuesOf = std::remove_cvref_t<decltype(std::declval<D&>().Values())>;

// Collects the entries as closures. Adding one creates no dialog, which matters because the table
// is built while gtest registers its tests, before a fixture has set up Qt and the services.
class OpenedDialogs {
public:
    // A dialog D built from `args`, then filled by `fill`.
    template <class D, class Fill, class... Args>
    void Add(std::string file, Fill fill, Args... args) {
        // The filler and the constructor arguments are captured by value, so they remain valid
        // after the registering function has returned. The dialog itself is created in the
        // closure, once the test runs.
        AddShot(std::move(file), [fill, ... args = std::move(args)](ScriptedDialogService& service,
                                                                    const std::string& name) {
            D dialog(args...);
            fill(dialog);
            Shoot(service, dialog, name);
        });
    }

    // A dialog D given all its values at once.
    template <class D>
    void AddValued(std::string file, ValuesOf<D> values) {
        // The closure owns a copy of the values and copies them again into the dialog, so running
        // it doesn't use them up.
        Add<D>(std::move(file), [values](D& d) { d.Values() = values; });
    }

    // A dialog whose owner does more around it than filling it.
    void AddShot(std::string file,
                 std::function<void(ScriptedDialogService&, const std::string&)> shoot) {
        m_all.push_back({std::move(file), std::move(shoot)});
    }

    // Moves the entries out, so it is meant as the last call on the table.
    std::vector<OpenedDialog> Take() { return std::move(m_all); }

private:
    std::vector<OpenedDialog> m_all;
};

// The owner's inputs in a study dialog's source combo, `entry` chosen.
template <class D>
void Sources(D& dialog, const std::vector<std::string>& names, int32_t entry) {
    // The dialog is given a pointer to the names, not the names themselves. Callers pass the
    // namespace-level lists below, which live for the whole run. The entry is set after the names
    // it refers to.
    dialog.SetSourceNames(&names);
    dialog.SetSourceEntry(entry);
}

// Line styles as the studies start with them.
void SetLine(CPlotStyle& style, COLORREF color, int32_t width = 1) {
    // Changes colour and width and leaves the other style fields as the dialog's values had them,
    // unlike CopyLine.
    style.m_penColor = color;
    style.m_penWidth = width;
}

// A fresh style of that colour and width in place of the line's.
void CopyLine(CPlotStyle& line, COLORREF color, int32_t width = 1) {
    // Starts from a default style, so that pen style, markers and whatever else Copy carries over
    // are replaced too, not just colour and width.
    CPlotStyle style;
    SetLine(style, color, width);
    line.Copy(style);
}

// The source lists have "Price:Close" as their fourth name, so entry 3, counted from zero, is the
// close in each. The names after it differ, with outputs of other studies among them, to give the
// combo longer texts to fit.
const std::vector<std::string> kAverageSources{"Price:Open", "Price:High", "Price:Low",
                                               "Price:Close", "HMA(Close,20):HMA(Close,20)"};
const std::vector<std::string> kOscillatorSources{"Price:Open",   "Price:High",
                                                  "Price:Low",    "Price:Close",
                                                  "Price:AvgHLC", "MACD(Close,12,26,9):Signal(9)"};
const std::vector<std::string> kPriceSources{"Price:Open", "Price:High", "Price:Low", "Price:Close",
                                             "Price:AvgHLC"};
const std::vector<std::string> kMakerSources{"Price:Open", "Price:High", "Price:Low",
                                             "Price:Close"};
const std::vector<std::string> kTwoInputSources{"Price:Open", "Price:High", "Price:Low",
                                                "Price:Close", "MA(Close,10)"};

void ConditionAndEditorDialogs(OpenedDialogs& table) {
    table.Add<CDlgCondition>("condition_dialog.png", [](CDlgCondition& d) {
        d.Condition() = CValueCondition(CValueCondition::kGreaterThanBar, 3, 0, kGreen, 0);
    });
    table.Add<CDlgConditionalColors>("conditional_colors_dialog.png", [](CDlgConditionalColors& d) {
        d.Values().title = "Line Conditions";
        // The default set gives the list several rows at once. The added condition uses both
        // operands, -20 and 20, so a row with two numbers is shot as well.
        d.Values().conditions.AddDefaultSet(3);
        d.Values().conditions.Add(CValueCondition(CValueCondition::kBetween, -20, 20, kYellow, 0));
    });
    table.Add<CDlgScriptEditor>("script_editor_dialog.png", [](CDlgScriptEditor& d) {
        d.Values().title = "Crossings";
        // Several short lines with indents, a comment and quotes, so the screenshot shows the
        // editor with real-looking script text.
        d.Values().text =
            "Sub Initialize()\n    GetField(\"Script\").PenColor = RED ' the line\n"
            "End Sub\n\nSub Calculate()\n"
            "    v = CalcMA(GetField(\"Script\"), GetField(\"Close\"), 20, 0)\nEnd Sub\n";
    });
}

void QuoteColumnDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropColumn>("column_dialog.png", [](CDlgPropColumn& d) {
        d.Values().format = 2;
        d.Values().alignment = 1;
    });
    // The braced values of this and the following entries are assigned by position. Reordering the
    // fields of a values type can still compile and would fill the wrong controls, so such a
    // change has to be followed here.
    table.AddValued<CDlgPropParserUser>("parser_user_dialog.png", {"Notes", 0});
    table.AddValued<CDlgPropQuoteDMA>("quote_dma_dialog.png",
                                      {20, 0, "Daily", kGreen, kDarkGreen, kRed, kDarkRed});
    table.AddValued<CDlgPropQuoteDMAHL>("quote_dmahl_dialog.png", {20, 0, "*"});
    table.AddValued<CDlgPropQuoteQCSPREAD>("quote_qcspread_dialog.png",
                                           {"*", kGreen, kYellow, kRed, kOrange});
    table.AddValued<CDlgPropQuoteQROC>("quote_qroc_dialog.png",
                                       {"15", kGreen, kYellow, kRed, kOrange});
    table.AddValued<CDlgPropQuoteQTD>("quote_qtd_dialog.png",
                                      {"Daily", kGreen, kYellow, kRed, kOrange});
    table.AddValued<CDlgPropQuoteQNS>("quote_qns_dialog.png",
                                      {1, "Daily", 2, 80, kRed, -80, kGreen});
    table.AddValued<CDlgPropQuoteQVL>("quote_qvl_dialog.png", {2, "Daily", 0, kGreen, 1, kRed});
    table.AddValued<CDlgPropQuoteQVS>("quote_qvs_dialog.png", {14, "*", 1, kGreen, kRed});
    table.Add<CDlgPropQuoteROC>("quote_roc_adjusted_dialog.png", [](CDlgPropQuoteROC& d) {
        // The same class serves an adjusted and a plain form. The switch is set before the dialog
        // opens, and the two forms are shot under different file names.
        d.SetAdjusted(true);
        d.Values() = {10, 2, "*"};
    });
    table.AddValued<CDlgPropQuoteROC>("quote_roc_dialog.png", {10, 0, "*"});
}

// A study's dialog with the owner's inputs in the source combo and the
// output line's style in its sample.
void AverageAndVolumeStudyDialogs(OpenedDialogs& table) {
    // The source combo needs the owner's names and entry as well as the values, which is why this
    // study is filled by a function and not with AddValued.
    table.Add<CDlgPropMA>("study_ma_dialog.png", [](CDlgPropMA& d) {
        Sources(d, kAverageSources, 3);
        d.Values().length = 10;
        d.Values().averageType = 1;
        CopyLine(d.Values().line, kRed, 2);
    });
    table.Add<CDlgPropAdaptiveMA>("study_adaptive_ma_dialog.png", [](CDlgPropAdaptiveMA& d) {
        Sources(d, kAverageSources, 3);
        d.Values().length = 9;
        d.Values().fastest = 2;
        d.Values().slowest = 30;
        CopyLine(d.Values().line, kRed, 2);
    });
    table.Add<CDlgPropHullMA>("study_hull_ma_dialog.png", [](CDlgPropHullMA& d) {
        // Entry 1, "Price:High", so that a choice other than the close is shot too.
        Sources(d, kAverageSources, 1);
        d.Values().length = 20;
        CopyLine(d.Values().line, kRed, 2);
    });
    table.Add<CDlgPropVolume>("study_volume_dialog.png",
                              [](CDlgPropVolume& d) { d.Values().display = 1; });
}

// The oscillators' dialogs with their defaults, levels and lines.
void OscillatorStudyDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropRSI>("study_rsi_dialog.png", [](CDlgPropRSI& d) {
        d.Values().length = 14;
        // The second and third numbers are the two levels, here 70 and 30, and the colours follow
        // them.
        d.Values().bands = {1, 70, 30, kLightGray, kLightGray};
        d.Values().interval = "*(Default)";
        CopyLine(d.Values().line, kBlue);
    });
    table.Add<CDlgPropStochastic>("study_stochastic_dialog.png", [](CDlgPropStochastic& d) {
        // Values() returns a reference, so writing through this alias fills the dialog directly. A
        // copy would leave the dialog at its defaults.
        StochasticValues& s = d.Values();
        s.kLength = 14;
        s.kSpeed = 1;
        s.dLength = 3;
        s.bands = {1, 80, 20, kDarkGreen, kDarkRed};
        s.interval = "Weekly";
        CopyLine(s.kLine, kBlue);
        CopyLine(s.dLine, kRed, 2);
    });
    table.Add<CDlgPropWilliamsR>("study_williams_r_dialog.png", [](CDlgPropWilliamsR& d) {
        d.Values().length = 14;
        d.Values().inverted = 1;
        d.Values().bands = {2, 80, 20, kDarkRed, MakeRgb(0, 128, 128)};
        CopyLine(d.Values().line, kBlue);
    });
    table.Add<CDlgPropCCI>("study_cci_dialog.png", [](CDlgPropCCI& d) {
        Sources(d, kOscillatorSources, 4);
        d.Values().length = 20;
        // Levels may be negative: 100 and -100 here, where RSI above uses 70 and 30.
        d.Values().bands = {2, 100, -100, kDarkGreen, kDarkRed};
        CopyLine(d.Values().line, kBlue);
    });
    table.Add<CDlgPropMACD>("study_macd_dialog.png", [](CDlgPropMACD& d) {
        Sources(d, kOscillatorSources, 3);
        MACDValues& m = d.Values();
        m.fast = 12;
        m.slow = 26;
        m.signal = 9;
        m.showHistogram = 1;
        m.linesWithHistogram = 1;
        m.zeroLineColor = kColorNone;
        m.interval = "*(Default)";
        // Three lines with three different colours, so a sample that shows the wrong line's style
        // stands out in the screenshot.
        CopyLine(m.macdLine, kBlue);
        CopyLine(m.signalLine, kMagenta);
        CopyLine(m.histogramLine, kRed, 2);
    });
    // Ten values by position, with flags and colours alternating near the end, so the order is
    // easy to get wrong when editing.
    table.AddValued<CDlgPropDMAOsc>("study_dma_osc_dialog.png",
                                    {6, 4, "*(Default)", 1, 0, 1, kGreen, 1, kRed, kYellow});
    table.Add<CDlgPropROC>("study_roc_dialog.png", [](CDlgPropROC& d) {
        Sources(d, kOscillatorSources, 3);
        d.Values().length = 18;
        d.Values().bands = {0, 10, -10, kLightGray, kLightGray};
        d.Values().interval = "*(Default)";
        CopyLine(d.Values().line, kBlue);
    });
    // The adjusted form of the dialog above. It also fills the momentum, zero line colour and
    // offset that the plain entry leaves alone, and picks a named interval instead of the default.
    table.Add<CDlgPropROC>("study_roc_adjusted_dialog.png", [](CDlgPropROC& d) {
        d.SetAdjusted(true);
        Sources(d, kOscillatorSources, 3);
        ROCValues& a = d.Values();
        a.length = 21;
        a.momentum = 1;
        a.bands = {0, 10, -10, kLightGray, kLightGray};
        a.zeroLineColor = kColorNone;
        a.offset = 2;
        a.interval = "Daily";
        CopyLine(a.line, kBlue);
    });
}

void BandAndChannelStudyDialogs(OpenedDialogs& table) {
    // The dialogs of this family set their lines with SetLine, so the parts of a style other than
    // colour and width stay as the dialog's values start.
    table.Add<CDlgPropBollinger>("study_bollinger_dialog.png", [](CDlgPropBollinger& d) {
        Sources(d, kPriceSources, 3);
        BollingerValues& b = d.Values();
        b.length = 20;
        b.width = 2.0;
        b.showBasis = 1;
        SetLine(b.middleLine, kBlue);
    });
    table.Add<CDlgPropEnvelope>("study_envelope_dialog.png", [](CDlgPropEnvelope& d) {
        Sources(d, kPriceSources, 3);
        EnvelopeValues& e = d.Values();
        e.length = 20;
        // Both percentages are given as positive numbers, the lower one too. The regression
        // channel further down differs: its lower deviation is written with a minus sign.
        e.upperPercent = 10.0;
        e.lowerPercent = 10.0;
        e.showAverage = 1;
        SetLine(e.upperLine, kBlue);
        SetLine(e.lowerLine, kBlue);
        SetLine(e.middleLine, kRed);
    });
    table.Add<CDlgPropVolatilityBands>("study_volatility_bands_dialog.png",
                                       [](CDlgPropVolatilityBands& d) {
                                           Sources(d, kPriceSources, 3);
                                           VolatilityBandsValues& v = d.Values();
                                           v.bandAverage = 8;
                                           v.summingPeriod = 13;
                                           v.deviationFactor = 3.55;
                                           v.lowBandAdjustment = 0.9;
                                           SetLine(v.upperLine, 0x999966, 2);
                                           SetLine(v.lowerLine, 0x999966, 2);
                                           SetLine(v.middleLine, 0x3366FF, 2);
                                       });
    table.Add<CDlgPropAccBands>("study_acc_bands_dialog.png", [](CDlgPropAccBands& d) {
        AccBandsValues& a = d.Values();
        a.length = 20;
        a.showBands = 1;
        a.showMidpoint = 1;
        SetLine(a.upperLine, 0x800080);
        SetLine(a.lowerLine, 0x800080);
        SetLine(a.middleLine, kGray);
    });
    table.Add<CDlgPropDonchian>("study_donchian_dialog.png", [](CDlgPropDonchian& d) {
        DonchianValues& c = d.Values();
        c.length = 20;
        c.showChannels = 1;
        SetLine(c.upperLine, 0x808000);
        SetLine(c.lowerLine, 0x808000);
        SetLine(c.middleLine, kGray);
    });
    table.Add<CDlgPropDMAChannel>("study_dma_channel_dialog.png", [](CDlgPropDMAChannel& d) {
        DMAChannelValues& c = d.Values();
        c.length = 6;
        c.offset = 4;
        // The fill is switched on together with its colour, so the dialog is shot with the fill in
        // use.
        c.showFill = 1;
        c.fillColor = 0x66FFFF;
        c.interval = "*(Default)";
        SetLine(c.highLine, kGreen);
        SetLine(c.lowLine, kRed);
    });
    table.Add<CDlgPropLRC>("study_lrc_dialog.png", [](CDlgPropLRC& d) {
        Sources(d, kPriceSources, 3);
        LRCValues& l = d.Values();
        l.length = 14;
        l.showRegression = 1;
        l.showChannels = 1;
        l.upperDeviations = 2.0;
        // Signed, so the lower channel lies at minus two deviations.
        l.lowerDeviations = -2.0;
        SetLine(l.upperLine, 0x99CC33, 3);
        SetLine(l.lowerLine, 0x99CC33, 3);
        SetLine(l.middleLine, kGray);
    });
}

void OverlayStudyAndLevelListDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropPSAR>("study_psar_dialog.png", [](CDlgPropPSAR& d) {
        PSARValues& p = d.Values();
        p.start = 0.02;
        p.maximum = 0.2;
        p.increment = 0.02;
        // This study's sample is set up by its marker: type, size and marker colour are filled
        // here, and the pen's colour and width are left alone.
        p.line.m_penStyle = 5;
        p.line.m_markerType = kMarkerCircle;
        p.line.m_markerSize = 5;
        p.line.m_markerColor = kBlue;
    });
    table.Add<CDlgPropBowTie>("study_bow_tie_dialog.png", [](CDlgPropBowTie& d) {
        Sources(d, kPriceSources, 3);
        BowTieValues& b = d.Values();
        b.length1 = 10;
        b.length2 = 20;
        b.length3 = 30;
        SetLine(b.line1, kGreen);
        SetLine(b.line2, kRed);
        SetLine(b.line3, kBlue);
    });
    table.Add<CDlgPropHorizontalBands>("study_horizontal_bands_dialog.png",
                                       [](CDlgPropHorizontalBands& d) {
                                           // The default list has three bands, so indexes 0 and 2
                                           // are its first and last. They get different colours
                                           // while the middle one keeps its own.
                                           d.Values().bands = CBandArray::Defaults();
                                           d.Values().bands.GetAt(0)->style.m_penColor = kRed;
                                           d.Values().bands.GetAt(2)->style.m_penColor = kDarkGreen;
                                       });
    // The editor for a single band, opened by itself on the price constant the dialog class
    // defines for a new band. The interaction test below reaches the same editor through the list.
    table.Add<CDlgPropBand>("band_dialog.png",
                            [](CDlgPropBand& d) { d.Band().value = CDlgPropBand::kNewBandPrice; });
    table.Add<CDlgPropExtensionLines>("extension_lines_dialog.png", [](CDlgPropExtensionLines& d) {
        d.Values().color = kDarkRed;
        d.Values().width = 2;
        // The built-in levels fill the list, while the level line dialog below gets one level of
        // its own.
        d.Values().levels = CToolLevelList::BuiltIn();
    });
    table.Add<CDlgPropLevelLine>("level_line_dialog.png", [](CDlgPropLevelLine& d) {
        d.Level() = CToolLevel(61.8, kDarkGreen);
    });
}

// The directional, range and smoothed-momentum studies' dialogs with their
// defaults; TSI and Ergodic with the histogram off, so what it enables shows
// disabled.
void DirectionalAndSmoothedMomentumStudyDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropADX>("study_adx_dialog.png", [](CDlgPropADX& d) {
        ADXValues& a = d.Values();
        a.dmiPeriod = 14;
        a.adxPeriod = 14;
        a.showDMI = 1;
        a.showADX = 1;
        // The three lines differ in colour, and the third in width as well, so the samples can't
        // be mistaken for one another.
        SetLine(a.plusLine, kDarkGreen);
        SetLine(a.minusLine, kRed);
        SetLine(a.adxLine, kMagenta, 3);
    });
    table.Add<CDlgPropATR>("study_atr_dialog.png", [](CDlgPropATR& d) {
        d.Values().period = 14;
        d.Values().shift = 5;
        d.Values().method = 1;
        SetLine(d.Values().line, kBlue);
    });
    table.Add<CDlgPropChoppiness>("study_choppiness_dialog.png", [](CDlgPropChoppiness& d) {
        ChoppinessValues& c = d.Values();
        c.period = 14;
        c.bands = {1, 61.8, 38.2, kLightGray, kLightGray};
        // The zone is switched on so that its colour is shown in use. Its yellow differs from
        // kYellow, which has no blue part.
        c.zoneOn = 1;
        c.zoneColor = MakeRgb(255, 255, 102);
        SetLine(c.line, kBlue);
    });
    table.Add<CDlgPropAroon>("study_aroon_dialog.png", [](CDlgPropAroon& d) {
        d.Values().period = 25;
        d.Values().bands = {1, 70, 30, kDarkGreen, kDarkRed};
        SetLine(d.Values().highLine, kGreen, 3);
        SetLine(d.Values().lowLine, kRed, 3);
    });
    table.Add<CDlgPropTRIX>("study_trix_dialog.png", [](CDlgPropTRIX& d) {
        Sources(d, kPriceSources, 3);
        TRIXValues& t = d.Values();
        t.period = 9;
        t.signalPeriod = 3;
        // Both flags are on here, in contrast to TSI and Ergodic below, so the set of screenshots
        // covers the enabled and the disabled look.
        t.showHistogram = 1;
        t.showLines = 1;
        SetLine(t.trixLine, kBlue, 3);
        SetLine(t.signalLine, kRed);
    });
    table.Add<CDlgPropTSI>("study_tsi_dialog.png", [](CDlgPropTSI& d) {
        TSIValues& v = d.Values();
        v.firstPeriod = 25;
        v.secondPeriod = 13;
        v.signalPeriod = 5;
        v.showLines = 1;
        v.threshold = 0.2;
        v.positiveColor = kGreen;
        v.crossedUpColor = kYellow;
        v.negativeColor = MakeRgb(0, 0, 128);
        v.crossedDownColor = kRed;
        SetLine(v.tsiLine, kBlue);
        SetLine(v.signalLine, kMagenta);
    });
    table.Add<CDlgPropErgodic>("study_ergodic_dialog.png", [](CDlgPropErgodic& d) {
        ErgodicValues& e = d.Values();
        e.firstPeriod = 32;
        e.secondPeriod = 5;
        e.signalPeriod = 5;
        e.showLines = 1;
        SetLine(e.eoLine, kBlue);
        SetLine(e.signalLine, kMagenta);
    });
    table.Add<CDlgPropDTI>("study_dti_dialog.png", [](CDlgPropDTI& d) {
        DTIValues& v = d.Values();
        v.firstPeriod = 25;
        v.secondPeriod = 13;
        v.thirdPeriod = 1;
        v.threshold = 0.2;
        // Four colours for the four combinations of sign and direction. They are all different, so
        // swapped controls would be visible.
        v.risingPositiveColor = kGreen;
        v.fallingPositiveColor = kYellow;
        v.fallingNegativeColor = kRed;
        v.risingNegativeColor = kDarkGreen;
        SetLine(v.line, kBlue);
    });
}

void WindowColourDialogs(OpenedDialogs& table) {
    // Colours, flags and a number are mixed in one positional list, so its order has to follow the
    // values type.
    table.AddValued<CDlgPropQuoteColors>(
        "quote_colors_dialog.png",
        {0, kWhite, MakeRgb(204, 255, 204), 3, kLightGray, kLightGray, kWhite, kRed});
    table.Add<CDlgPropLevel2Colors>("level2_colors_dialog.png", [](CDlgPropLevel2Colors& d) {
        Level2ColorsValues& v = d.Values();
        // The whole struct is assigned first, with the two level lists left empty by {}. That
        // makes them zero, which is a colour, so the loop below writes all ten entries of both.
        v = {kLightGray, 0, kWhite, {}, 0, kWhite, {}, 0};
        const COLORREF bands[] = {kYellow, kGreen, MakeRgb(0, 255, 255), kMagenta};
        for (size_t i = 0; i < 10; ++i) {
            // The comparison with 4 keeps the index inside the four-entry array. Levels 0 to 3 get
            // yellow, green, cyan and magenta, and levels 4 to 9 get kColorNone.
            v.bidLevels[i] = i < 4 ? bands[i] : kColorNone;
            v.askLevels[i] = i < 4 ? bands[i] : kColorNone;
        }
    });
}

// The chart's dialogs, a pair's with its legs' prices.
void ChartDialogs(OpenedDialogs& table) {
    PairToCalculate pair;
    pair.pair.name = "#XOM-CVX";
    pair.pair.group = "Energy";
    pair.pair.longLegs = {{"XOM", 2}, {"OXY", 1}};
    pair.pair.shortLegs = {{"CVX", 1}};
    pair.pair.longMultiplier = 1.5;
    // One price per leg in the order of the legs: 104.25 belongs to XOM and 61.1 to OXY. Adding a
    // leg means adding its price too.
    pair.longCloses = {104.25, 61.1};
    pair.shortCloses = {151.8};
    // The pair goes in as a constructor argument, so nothing is left to fill. Constructor
    // arguments follow the fill function in the call to Add, which is why the empty function has
    // to be there.
    table.Add<CDlgCalculatePair>(
        "calculate_pair_dialog.png", [](CDlgCalculatePair&) {}, pair);
    table.Add<CDlgExpression>(
        "expression_dialog.png",
        [](CDlgExpression& d) {
            d.Values() = {"IBM", "Daily", 1};
        },
        platform::ui::kNoWindow, 0, false);
    // This dialog has a window, a number and a flag before it in the table's expression entry;
    // here the default constructor is enough and the offset alone is filled.
    table.Add<CDlgChartOffset>("chart_offset_dialog.png",
                               [](CDlgChartOffset& d) { d.Values().offset = 10; });
    table.Add<CDlgCrosshairs>("crosshairs_dialog.png", [](CDlgCrosshairs& d) {
        // Flags of 1 and 0 are mixed so that the list is shot with checked and unchecked studies
        // side by side.
        d.Values().studies = {{"Moving Average (Simple,20)", 1}, {"Volume", 0}, {"RSI(14)", 1}};
    });
    table.AddValued<CDlgPosition>("position_dialog.png", {"IBM", 200, 1, 131.5});
}

// A small fixed host for the indexes dialog: one list with two indexes and a sector tree with a
// single branch, enough for both parts to show an entry.
struct IndexListsFixture final : IndexListsHost {
    std::vector<IndexList> GetIndexLists() const override {
        return {{"Major Indexes", {{"$SPX", "S&P 500"}, {"$COMPQ", "Nasdaq Composite"}}}};
    }
    TextTreeNode GetSectorTree() const override {
        return {"SECTOR/Group Indexes", {{"SIDX_TEC - Technology", {}}}};
    }
};

void PairDialogs(OpenedDialogs& table) {
    table.Add<CDlgCreatePair>("create_pair_dialog.png", [](CDlgCreatePair& d) {
        d.Values().name = "#XOM-CVX";
        d.Values().group = "Energy";
        d.Values().longLegs = {{"XOM", 2}, {"OXY", 1}};
        d.Values().shortLegs = {{"CVX", 1}};
    });
    table.Add<CDlgDestinationFolder>("destination_folder_dialog.png", [](CDlgDestinationFolder& d) {
        d.Values().folder = "Imported";
    });
    // The index lists come from their host, set only while the dialog is open.
    table.AddShot("indexes_dialog.png",
                  [](ScriptedDialogService& service, const std::string& name) {
                      // The host is a local whose address is stored globally. It is declared
                      // before the dialog so that it outlives it, and the pointer is cleared
                      // before the function returns and the host is destroyed.
                      IndexListsFixture host;
                      SetIndexListsHost(&host);
                      CDlgIndexes indexes;
                      Shoot(service, indexes, name);
                      SetIndexListsHost(nullptr);
                  });
    table.Add<CDlgPropRelStrength>("rel_strength_dialog.png", [](CDlgPropRelStrength& d) {
        // An explicit symbol goes with this source choice, so the symbol field is shot with text
        // in it.
        d.Values().source = 1;
        d.Values().symbol = "$SPX";
        d.Values().priceFormat = 4;
    });
}

// The volume studies' and the secondary chart's dialogs with their
// defaults; the secondary chart with its pane already chosen, so that check
// shows disabled.
void VolumeStudyAndSecondaryChartDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropOBV>("study_obv_dialog.png", [](CDlgPropOBV& d) {
        // The flag is set to 1 so that the check appears ticked. The line is plain black at the
        // default width.
        d.Values().risingVolume = 1;
        SetLine(d.Values().line, kBlack);
    });
    table.Add<CDlgPropVFI>("study_vfi_dialog.png", [](CDlgPropVFI& d) {
        VFIValues& v = d.Values();
        v.cutoff = 0.2;
        v.volumeCap = 2.5;
        v.period = 130;
        v.smoothing = 3;
        v.volatilityPeriod = 30;
        SetLine(v.line, kDarkGreen);
    });
    table.Add<CDlgPropEOM>("study_eom_dialog.png", [](CDlgPropEOM& d) {
        d.Values().period = 14;
        d.Values().method = 1;
        // Two lines in different colours, so the samples for the study and its signal can be told
        // apart.
        SetLine(d.Values().eomLine, kBlue);
        SetLine(d.Values().signalLine, kMagenta);
    });
    table.Add<CDlgPropSecondaryChart>("secondary_chart_dialog.png", [](CDlgPropSecondaryChart& d) {
        d.Values().symbol = "$SPX";
        d.Values().style = 4;
        d.Values().onMainChart = 0;
    });
}

// The last entry is also used alone, by index, for the single-session dialog. Inserting a session
// before it would change which one that dialog shows.
const std::vector<CTradingSession> kSessions{{"Default", "", -1, 34200, 57600},
                                             {"Auto", "", -1, -1, -1},
                                             {"Default Future", "", 2, 34200, 58500},
                                             {"Globex", "ES", -1, 60300, 58500}};

void SessionDialogs(OpenedDialogs& table) {
    // The list edits the owner's sessions in place: a copy of them.
    table.AddShot("sessions_dialog.png",
                  [](ScriptedDialogService& service, const std::string& name) {
                      std::vector<CTradingSession> sessions = kSessions;
                      // The dialog works on the vector it is given, which therefore has to live as
                      // long as the dialog. The constant itself couldn't be passed for editing.
                      CDlgSessions list(sessions);
                      Shoot(service, list, name);
                  });
    table.AddValued<CDlgSession>("session_dialog.png", kSessions[3]);
}

void MakerAndCrossoverStudyDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropQROC>("study_qroc_dialog.png", [](CDlgPropQROC& d) {
        Sources(d, kMakerSources, 3);
        d.Values().aboveColor = MakeRgb(0, 153, 51);
        d.Values().belowColor = kRed;
        d.Values().interval = "Weekly";
        SetLine(d.Values().signalLine, MakeRgb(0, 204, 255), 2);
    });
    table.Add<CDlgPropQZLM>("study_qzlm_dialog.png", [](CDlgPropQZLM& d) {
        // Both levels are 0.0, so the two sides are told apart by colour alone.
        d.Values().bands = {3, 0.0, 0.0, MakeRgb(51, 204, 102), kOrange};
        d.Values().zeroLineColor = kGray;
        SetLine(d.Values().line, MakeRgb(0, 204, 255));
    });
    table.Add<CDlgPropQFM>("study_qfm_dialog.png", [](CDlgPropQFM& d) {
        d.Values().rsiLength = 6;
        d.Values().averageLength = 2;
        d.Values().bands = {1, 70.0, 30.0, kLightGray, kLightGray};
        SetLine(d.Values().line, kBlue);
    });
    table.Add<CDlgPropQMF>("study_qmf_dialog.png", [](CDlgPropQMF& d) {
        d.Values().length = 20;
        d.Values().advanced = 1;
        SetLine(d.Values().positiveLine, kBlue, 3);
        SetLine(d.Values().negativeLine, kRed, 3);
    });
    // The mode is the one value given. The rest of the dialog is shot with its own defaults.
    table.Add<CDlgPropQTS>("study_qts_dialog.png", [](CDlgPropQTS& d) { d.Values().mode = 2; });
    table.Add<CDlgPropQC>("study_qc_dialog.png", [](CDlgPropQC& d) {
        d.Values().zeroLineColor = kColorNone;
        SetLine(d.Values().firstLine, kMagenta);
        SetLine(d.Values().secondLine, kRed);
    });
    table.Add<CDlgPropQCSpread>("study_qc_spread_dialog.png", [](CDlgPropQCSpread& d) {
        d.Values().bands = {3, 0.0, 0.0, kGreen, kRed};
        SetLine(d.Values().signalLine, kBlue, 3);
    });
    table.Add<CDlgPropQPAS>("study_qpas_dialog.png", [](CDlgPropQPAS& d) {
        Sources(d, kMakerSources, 3);
        QPASValues& q = d.Values();
        q.length = 10;
        // Five lines, each with a colour of its own and widths from 1 to 3, so a style shown in
        // the wrong sample can be seen.
        SetLine(q.sellLine, kRed);
        SetLine(q.buyLine, kDarkGreen);
        SetLine(q.oscillatorLine, MakeRgb(153, 0, 255), 3);
        SetLine(q.signalLine, MakeRgb(0, 51, 153), 2);
        SetLine(q.zeroLine, kBlack, 2);
    });
}

// Auto Support/Resistance Lines with its fan-level list, and the two
// studies with two sources.
void SupportResistanceAndTwoInputStudyDialogs(OpenedDialogs& table) {
    table.Add<CDlgPropASRL>("study_asrl_dialog.png", [](CDlgPropASRL& d) {
        Sources(d, kTwoInputSources, 3);
        ASRLValues& a = d.Values();
        // The fan levels come from the list's defaults, so the level list isn't shot empty.
        a.levels = CFanLevelList::Defaults();
        a.upBox.m_penColor = kLightGray;
        a.downBox.m_penColor = kDarkRed;
    });
    table.Add<CDlgPropBAT>("study_bat_dialog.png", [](CDlgPropBAT& d) {
        Sources(d, kTwoInputSources, 3);
        // The second combo picks from the same names as the first, so Sources has to supply them
        // before. Entry 4, counted from zero, is "MA(Close,10)", the last name, and differs from
        // the first source.
        d.SetSecondSourceEntry(4);
        d.Values().bands = {3, 50.0, -50.0, kLightGray, kLightGray};
        SetLine(d.Values().line, MakeRgb(0, 102, 51));
    });
    table.Add<CDlgPropSpreader>("study_spreader_dialog.png", [](CDlgPropSpreader& d) {
        Sources(d, kTwoInputSources, 3);
        d.SetSecondSourceEntry(4);
        d.Values().bands = {0, 0.0, 0.0, kLightGray, kLightGray};
        SetLine(d.Values().line, kRed);
    });
}

std::vector<OpenedDialog> EveryOpenedDialog() {
    OpenedDialogs table;
    // The families share one signature so that they can be listed and called in a loop. A new
    // family has to be added here, otherwise its dialogs get no test. The order of the list is the
    // order of the tests.
    for (auto family :
         {ConditionAndEditorDialogs, QuoteColumnDialogs, AverageAndVolumeStudyDialogs,
          OscillatorStudyDialogs, BandAndChannelStudyDialogs, OverlayStudyAndLevelListDialogs,
          DirectionalAndSmoothedMomentumStudyDialogs, WindowColourDialogs, ChartDialogs,
          PairDialogs, VolumeStudyAndSecondaryChartDialogs, SessionDialogs,
          MakerAndCrossoverStudyDialogs, SupportResistanceAndTwoInputStudyDialogs}) {
        family(table);
    }
    return table.Take();
}

// Joins the fixture with one table entry as parameter. Each entry runs as a separate test with a
// fresh scripted service and feed setup, so a dialog that fails doesn't keep the others from being
// shot.
class DialogAsOpened : public PropertyDialogsWidgetTest,
                       public ::testing::WithParamInterface<OpenedDialog> {};

TEST_P(DialogAsOpened, IsTidyAndShot) {
    GetParam().shoot(service, GetParam().file);
}

// The generator runs while gtest registers its tests, before a fixture exists. That works because
// EveryOpenedDialog only stores closures and plain values.
INSTANTIATE_TEST_SUITE_P(PropertyDialogs, DialogAsOpened, ::testing::ValuesIn(EveryOpenedDialog()),
                         [](const ::testing::TestParamInfo<OpenedDialog>& info) {
                             const std::string& file = info.param.file;
                             // "study_ma_dialog.png" gives the test name "study_ma_dialog". Gtest
                             // accepts only letters, digits and underscores here, so the part
                             // before the dot must contain nothing else and must not repeat.
                             return file.substr(0, file.find('.'));
                         });

// The real band list: the toolbar's add opens "Band" and lists the new band,
// a double click on a row opens it on that row.
TEST_F(PropertyDialogsWidgetTest, BandListTakesTheToolbarAndDoubleClicks) {
    CDlgPropHorizontalBands dialog;
    dialog.Values().bands = CBandArray::Defaults();
    int editors = 0;
    // Stands in for the modal loop of the list and of the band editor it opens. The editor's
    // opening calls this same function again from within the list's call, and the template id in
    // the object name tells the two apart.
    service.runModal = [&](QDialog& d) {
        d.show();
        if (d.objectName() == QString::number(CDlgPropBand::IDD)) {
            auto* price = d.findChild<QLineEdit*>(QString::number(CDlgPropBand::kPrice));
            // Counts the openings while choosing the expected text: the first comes from the
            // toolbar's add and shows 50, the second from the double click and shows the 0 of row
            // 2. The lines below rely on the count having been raised here.
            EXPECT_EQ(price->text(), ++editors == 1 ? "50" : "0");
            // Selecting the text first makes the typed keys replace it instead of adding to it.
            price->selectAll();
            QTest::keyClicks(price, editors == 1 ? "25.5" : "-1");
            // Buttons are found by control id as object name, and 1 is the OK button. The click
            // ends the dialog, so result() on the next line is already what a modal run would
            // return.
            QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
            return d.result();
        }
        auto* toolbar = d.findChild<QToolBar*>(QString::number(kIdListToolbar));
        // The first tool is add. The call returns only after the nested editor has been filled and
        // closed, so the new band is already in the list when it is counted below.
        toolbar->actions().at(0)->trigger();
        auto* list = d.findChild<QListWidget*>(QString::number(kIdLevelList));
        // The three default bands and the new one.
        EXPECT_EQ(list->count(), 4);
        const QRect row2 = list->visualItemRect(list->item(2));
        // The click selects the row before the double click, as a user's mouse would. Events go to
        // the viewport because that is the widget in which a Qt item view receives the mouse.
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
    // The edited band stays in row 2 and the new one is last, although -1 and 25.5 are out of
    // order with their neighbours' positions: the list keeps the order of entry here.
    EXPECT_EQ(bands.GetAt(2)->value, -1.0);
    EXPECT_EQ(bands.GetAt(3)->value, 25.5);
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
    // Serves both the condition list and the editor opened from it, again told apart by the
    // template id, with the editor's call nested in the list's.
    service.runModal = [&](QDialog& d) {
        d.show();
        if (d.objectName() == QString::number(CDlgCondition::IDD)) {
            ++editors;
            auto* first = d.findChild<QLineEdit*>(QString::number(kFirstValue));
            // Only the second condition has 30, so this proves that the double click opened the
            // row it hit and not the first one.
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
        // Measured after the editor has closed, so the rectangle matches the list as it stands
        // after the edit.
        const QRect row0 = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row0.center());
        // The key goes to the list itself, not the viewport, and acts on the selected row. Row 0
        // was just clicked, so the condition greater than 70 is removed.
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(list->count(), 1);
        SaveScreenshot(d, "conditional_colors_after_edit.png");
        QTest::mouseClick(d.findChild<QPushButton*>("1"), Qt::LeftButton);
        return d.result();
    };
    // Returns once the scripted run has clicked OK. The changes come back through the set passed
    // in, which is why it is read afterwards.
    EXPECT_EQ(EditConditionList(set, title, false, true), kIdOk);
    EXPECT_EQ(editors, 1);
    ASSERT_EQ(set.GetCount(), 1);
    // What remains is the former second condition with its operand changed from 30 to 25, so both
    // the edit and the deletion reached the set.
    EXPECT_EQ(set.GetAt(0)->Format(), "Less Than 25");
}

}  // namespace
}  // namespace dialogs
