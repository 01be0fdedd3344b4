/*
 * Gathers the declarations of the program's dialogs into one list that can be walked without
 * knowing the dialog classes. Each entry is the address of the object a class's static
 * Declaration() refers to, so the list owns nothing and copies no declaration. The list is built
 * on the first call to DeclaredDialogs and stays the same from then on. Adding a dialog takes two
 * edits here, the include of its header and a row in the list; a class name need not match a
 * header name, as CAutoPrintDialog shows.
 */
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
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/dialog_declaration.h"
#include "plotmere/dialogs/indexes/dlg_indexes.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/other/dlg_fan_line.h"
#include "plotmere/dialogs/other/dlg_find.h"
#include "plotmere/dialogs/other/dlg_password.h"
#include "plotmere/dialogs/other/dlg_position.h"
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"
#include "plotmere/dialogs/other/dlg_select_window.h"
#include "plotmere/dialogs/other/dlg_status_text.h"
#include "plotmere/dialogs/other/dlg_symbol.h"
#include "plotmere/dialogs/other/dlg_title.h"
#include "plotmere/dialogs/other/dlg_web_page.h"
#include "plotmere/dialogs/other/dlg_web_pages.h"
#include "plotmere/dialogs/pairs/dlg_create_pair.h"
#include "plotmere/dialogs/pairs/dlg_destination_folder.h"
#include "plotmere/dialogs/printing/auto_print_dialogs.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_colors.h"
#include "plotmere/dialogs/seasonality/dlg_seasonality_lines.h"
#include "plotmere/dialogs/sessions/dlg_session.h"
#include "plotmere/dialogs/sessions/dlg_sessions.h"
#include "plotmere/dialogs/settings/dlg_auto_chart.h"
#include "plotmere/dialogs/settings/dlg_batch_print.h"
#include "plotmere/dialogs/settings/dlg_default_bars.h"
#include "plotmere/dialogs/settings/dlg_settings.h"
#include "plotmere/dialogs/studies/dlg_prop_acc_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_adaptive_ma.h"
#include "plotmere/dialogs/studies/dlg_prop_adx.h"
#include "plotmere/dialogs/studies/dlg_prop_aroon.h"
#include "plotmere/dialogs/studies/dlg_prop_atr.h"
#include "plotmere/dialogs/studies/dlg_prop_band.h"
#include "plotmere/dialogs/studies/dlg_prop_bollinger.h"
#include "plotmere/dialogs/studies/dlg_prop_bow_tie.h"
#include "plotmere/dialogs/studies/dlg_prop_cci.h"
#include "plotmere/dialogs/studies/dlg_prop_choppiness.h"
#include "plotmere/dialogs/studies/dlg_prop_dma_channel.h"
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"
#include "plotmere/dialogs/studies/dlg_prop_bat.h"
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
#include "plotmere/dialogs/studies/dlg_prop_qbb.h"
#include "plotmere/dialogs/studies/dlg_prop_qc.h"
#include "plotmere/dialogs/studies/dlg_prop_qc_spread.h"
#include "plotmere/dialogs/studies/dlg_prop_qcl.h"
#include "plotmere/dialogs/studies/dlg_prop_qfm.h"
#include "plotmere/dialogs/studies/dlg_prop_qmf.h"
#include "plotmere/dialogs/studies/dlg_prop_qns.h"
#include "plotmere/dialogs/studies/dlg_prop_qpas.h"
#include "plotmere/dialogs/studies/dlg_prop_qroc.h"
#include "plotmere/dialogs/studies/dlg_prop_qsb.h"
#include "plotmere/dialogs/studies/dlg_prop_qtd.h"
#include "plotmere/dialogs/studies/dlg_prop_qts.h"
#include "plotmere/dialogs/studies/dlg_prop_quenlor_study.h"
#include "plotmere/dialogs/studies/dlg_prop_qvl.h"
#include "plotmere/dialogs/studies/dlg_prop_qvs.h"
#include "plotmere/dialogs/studies/dlg_prop_qzlm.h"
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"
#include "plotmere/dialogs/studies/dlg_prop_roc.h"
#include "plotmere/dialogs/studies/dlg_prop_rsi.h"
#include "plotmere/dialogs/studies/dlg_prop_seasonality.h"
#include "plotmere/dialogs/studies/dlg_prop_secondary_chart.h"
#include "plotmere/dialogs/studies/dlg_prop_spreader.h"
#include "plotmere/dialogs/studies/dlg_prop_stochastic.h"
#include "plotmere/dialogs/studies/dlg_prop_trix.h"
#include "plotmere/dialogs/studies/dlg_prop_tsi.h"
#include "plotmere/dialogs/studies/dlg_prop_vfi.h"
#include "plotmere/dialogs/studies/dlg_prop_volatility_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_volume.h"
#include "plotmere/dialogs/studies/dlg_prop_williams_r.h"
#include "plotmere/dialogs/studies/dlg_prop_zlha.h"
#include "plotmere/dialogs/style/dlg_box.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/dlg_prop_extension_lines.h"
#include "plotmere/dialogs/style/dlg_prop_level_line.h"
#include "plotmere/dialogs/style/dlg_slope_line.h"

namespace dialogs {

// The first call runs every Declaration() in the list, and later calls only hand back the finished
// vector. No Declaration() may call this function, directly or through a helper, because entering
// a local static's initialisation again while it is still running is undefined behaviour. A class
// left out of the list still compiles and links; it is just not seen by code that walks the
// result.
const std::vector<const DialogDecl*>& DeclaredDialogs() {
    // A local static rather than a namespace-scope one, so that the list is complete even when
    // another file's static initialiser asks for it, and so that simultaneous first calls wait for
    // a single construction. Entries are addresses of references and therefore never null. One
    // class may have several declarations: CDlgAskAgain appears twice, for true and for false, so
    // a row stands for a declaration and not for a class. Callers see the rows in the order
    // written here, and a row inserted in the middle shifts the index of those after it, so an
    // index is no lasting name for a dialog.
    static const std::vector<const DialogDecl*> all{
        &CDlgLine::Declaration(),
        &CDlgSlopeLine::Declaration(),
        &CDlgBox::Declaration(),
        &CDlgCondition::Declaration(),
        &CDlgConditionalColors::Declaration(),
        &CDlgPropColumn::Declaration(),
        &CDlgPropParserUser::Declaration(),
        &CDlgPropQuoteDMA::Declaration(),
        &CDlgPropQuoteDMAHL::Declaration(),
        &CDlgPropQuoteQCSPREAD::Declaration(),
        &CDlgPropQuoteQNS::Declaration(),
        &CDlgPropQuoteQROC::Declaration(),
        &CDlgPropQuoteQTD::Declaration(),
        &CDlgPropQuoteQVL::Declaration(),
        &CDlgPropQuoteQVS::Declaration(),
        &CDlgPropQuoteROC::Declaration(),
        &CDlgPropQuoteColors::Declaration(),
        &CDlgPropLevel2Colors::Declaration(),
        &CDlgPropMA::Declaration(),
        &CDlgPropAdaptiveMA::Declaration(),
        &CDlgPropHullMA::Declaration(),
        &CDlgPropVolume::Declaration(),
        &CDlgSymbol::Declaration(),
        &CDlgTitle::Declaration(),
        &CDlgScriptEditor::Declaration(),
        &CDlgDefaultBars::Declaration(),
        &CDlgPropRSI::Declaration(),
        &CDlgPropStochastic::Declaration(),
        &CDlgPropWilliamsR::Declaration(),
        &CDlgPropCCI::Declaration(),
        &CDlgPropMACD::Declaration(),
        &CDlgPropDMAOsc::Declaration(),
        &CDlgPropROC::Declaration(),
        &CDlgPropBollinger::Declaration(),
        &CDlgPropEnvelope::Declaration(),
        &CDlgPropVolatilityBands::Declaration(),
        &CDlgPropAccBands::Declaration(),
        &CDlgPropDonchian::Declaration(),
        &CDlgPropDMAChannel::Declaration(),
        &CDlgPropLRC::Declaration(),
        &CDlgExpression::Declaration(),
        &CDlgPosition::Declaration(),
        &CDlgChartOffset::Declaration(),
        &CDlgScale::Declaration(),
        &CDlgCrosshairs::Declaration(),
        &CDlgCalculatePair::Declaration(),
        &CDlgCreatePair::Declaration(),
        &CDlgDestinationFolder::Declaration(),
        &CDlgIndexes::Declaration(),
        &CDlgPropRelStrength::Declaration(),
        &CDlgSessions::Declaration(),
        &CDlgSession::Declaration(),
        &CDlgConditionalColoring::Declaration(),
        &CDlgFanLine::Declaration(),
        &CDlgFind::Declaration(),
        &CDlgStatusText::Declaration(),
        &CDlgPassword::Declaration(),
        &CDlgQuickLoadTab::Declaration(),
        &CDlgWebPage::Declaration(),
        &CDlgWebPages::Declaration(),
        &CDlgSelectWindow::Declaration(),
        &CDlgAskAgain::Declaration(true),
        &CDlgAskAgain::Declaration(false),
        &CDlgPropPSAR::Declaration(),
        &CDlgPropBowTie::Declaration(),
        &CDlgPropHorizontalBands::Declaration(),
        &CDlgPropBand::Declaration(),
        &CDlgPropASRL::Declaration(),
        &CDlgPropBAT::Declaration(),
        &CDlgPropSpreader::Declaration(),
        &CDlgPropExtensionLines::Declaration(),
        &CDlgPropLevelLine::Declaration(),
        &CDlgSettings::Declaration(),
        &CDlgAutoChart::Declaration(),
        &CDlgBatchPrint::Declaration(),
        &CAutoPrintDialog::Declaration(),
        &CAutoPrintCustomDialog::Declaration(),
        &CDlgPropADX::Declaration(),
        &CDlgPropATR::Declaration(),
        &CDlgPropChoppiness::Declaration(),
        &CDlgPropAroon::Declaration(),
        &CDlgPropTRIX::Declaration(),
        &CDlgPropTSI::Declaration(),
        &CDlgPropErgodic::Declaration(),
        &CDlgPropDTI::Declaration(),
        &CDlgPropOBV::Declaration(),
        &CDlgPropVFI::Declaration(),
        &CDlgPropEOM::Declaration(),
        &CDlgPropSecondaryChart::Declaration(),
        &CDlgPropQVL::Declaration(),
        &CDlgPropQNS::Declaration(),
        &CDlgPropQBB::Declaration(),
        &CDlgPropQROC::Declaration(),
        &CDlgPropQZLM::Declaration(),
        &CDlgPropQFM::Declaration(),
        &CDlgPropQMF::Declaration(),
        &CDlgPropQTS::Declaration(),
        &CDlgPropQC::Declaration(),
        &CDlgPropQCSpread::Declaration(),
        &CDlgPropQPAS::Declaration(),
        &CDlgPropSeasonality::Declaration(),
        &CDlgPropHistSeasonality::Declaration(),
        &CDlgPropQSB::Declaration(),
        &CDlgPropZLHA::Declaration(),
        &CDlgPropQCL::Declaration(),
        &CDlgPropQuenlorStudy::Declaration(),
        &CDlgPropQTD::Declaration(),
        &CDlgPropQVS::Declaration(),
        &CDlgSeasonality::Declaration(),
        &CDlgSeasonalityColors::Declaration(),
        &CDlgSeasonalityLines::Declaration(),
    };
    // The vector is const and never resized, so the reference, its iterators and the pointers in
    // it can be kept without copying until static objects are destroyed at exit. Its destruction
    // frees only the pointers, not the declarations they lead to.
    return all;
}

}  // namespace dialogs
