/*
 * Lays out the dialog and moves data between its controls and the pair order arithmetic. The
 * constructor takes over the caller's PairToCalculate, OnInitDone sets up the grids and the
 * starting input, and Calculate reads amount and direction back from the controls, so the controls
 * themselves hold the input. Calculate passes these with m_pair to CalculatePairOrder and gives
 * each half of the result to ShowSide, which fills one group box.
 */
#include "plotmere/dialogs/chart/dlg_calculate_pair.h"

#include <cstdio>
#include <string>
#include <utility>

#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/pairs/weight_text.h"

namespace {

constexpr int32_t kGridWidth = 220;
constexpr int32_t kGridHeight = 120;

// Two decimals and no thousands separators: 2500 becomes "2500.00".
std::string CashText(double cash) {
    char text[64];
    std::snprintf(text, sizeof text, "%.02f", cash);
    return text;
}

// A side's multiplier and cash, and the grid of its legs.
dialogs::decl::Controls Side(int32_t multiplierId, int32_t cashId, int32_t gridId) {
    using namespace dialogs::decl;
    return {ValueStatic(multiplierId, "Muliplier:"), ValueStatic(cashId, "Amount: $"),
            Custom(gridId, CEditGridCtrl::kClassName, "", kGridWidth, kGridHeight)};
}

}  // namespace

const dialogs::DialogDecl& CDlgCalculatePair::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Calculate Pair",
        dialogs::BaseKind::kPlain,
        Join(
            {{ValueStatic(kIdName, "Pair:"), ValueStatic(kIdFolder, "Folder:"),
              Radio(kIdLong, "Long", kIdLong), Beside(Radio(kIdShort, "Short", kIdLong), kIdLong),
              TextEdit(kIdAmount, "Amount:"), Beside(Button(kIdCalculate, "Calculate"), kIdAmount)},
             InGroup("Buy Long", Side(kIdBuyLongMultiplier, kIdBuyLongCash, kIdBuyLongGrid)),
             InGroupBeside("Sell Short",
                           Side(kIdSellShortMultiplier, kIdSellShortCash, kIdSellShortGrid)),
             {Button(dialogs::kIdCancel, "Close")}}),
        {}};
    return decl;
}

CDlgCalculatePair::CDlgCalculatePair(PairToCalculate pair)
    : Dialog(Declaration()), m_pair(std::move(pair)) {}

// The columns come first because Calculate, called at the end, writes cells in columns 0 to 2. The
// radios and the amount must also be set before that call, since Calculate reads them from the
// controls.
void CDlgCalculatePair::OnInitDone() {
    for (const int32_t id : {kIdBuyLongGrid, kIdSellShortGrid}) {
        if (CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(id)) {
            grid->AddColumn("Symbol", 0.4);
            grid->AddColumn("Mult", 0.3);
            grid->AddColumn("Shares", 0.3);
        }
    }
    Controls().SetText(kIdName, m_pair.pair.name);
    Controls().SetText(kIdFolder, m_pair.pair.group);
    Controls().SetCheck(kIdLong, 1);
    Controls().SetCheck(kIdShort, 0);
    // ReadCashAmount drops the comma, so this starts as 10000.
    Controls().SetText(kIdAmount, "10,000.00");
    Calculate();
}

bool CDlgCalculatePair::OnCommand(int32_t id) {
    if (id != kIdCalculate) return false;
    Calculate();
    return true;
}

void CDlgCalculatePair::Calculate() {
    const std::optional<double> amount = ReadCashAmount(Controls().GetText(kIdAmount));
    // Leaving here keeps the figures of the last successful calculation on display.
    if (!amount) {
        MessageBox("You must enter a valid cash amount.");
        return;
    }
    // Only the Long radio is read; when it is not checked the pair is traded short.
    const PairOrder order = CalculatePairOrder(m_pair, *amount, Controls().GetCheck(kIdLong) != 0);
    ShowSide(order.buyLong, kIdBuyLongMultiplier, kIdBuyLongCash, kIdBuyLongGrid);
    ShowSide(order.sellShort, kIdSellShortMultiplier, kIdSellShortCash, kIdSellShortGrid);
}

void CDlgCalculatePair::ShowSide(const SideOrder& side, int32_t multiplierId, int32_t cashId,
                                 int32_t gridId) {
    Controls().SetText(multiplierId, WeightText(side.multiplier));
    // A side without cash shows a blank, not "0.00".
    Controls().SetText(cashId, side.cash ? CashText(*side.cash) : "");
    CEditGridCtrl* grid = CustomControl<CEditGridCtrl>(gridId);
    // The multiplier and cash are already shown by now, so a missing grid costs only the leg rows.
    if (grid == nullptr) return;
    // One row more than there are legs: two legs give three rows, with the last left unfilled.
    grid->SetRowCount(static_cast<int32_t>(side.legs.size()) + 1);
    for (size_t i = 0; i < side.legs.size(); ++i) {
        const LegOrder& leg = side.legs[i];
        const auto row = static_cast<int32_t>(i);
        grid->SetCell(0, row, leg.symbol);
        grid->SetCell(1, row, WeightText(leg.weight));
        // Blank means no count could be worked out, while "0" is a real result that rounded down
        // to nothing.
        grid->SetCell(2, row, leg.shares ? std::to_string(*leg.shares) : "");
    }
}

void ShowCalculatePair(PairToCalculate pair) {
    CDlgCalculatePair dialog(std::move(pair));
    dialog.DoModal();
}
