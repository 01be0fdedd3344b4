#pragma once

#include <cstdint>

#include "plotmere/dialogs/chart/pair_order.h"
#include "plotmere/dialogs/engine/dialog.h"

// "Calculate Pair": turns a cash amount into share counts for every leg of
// a chart's pair. It calculates when it opens and on "Calculate", trading
// the pair long or short as the radio buttons say; "Close" ends it. It
// changes nothing of the caller's.
class CDlgCalculatePair final : public dialogs::Dialog {
public:
    static constexpr int32_t IDD = 160;
    static constexpr int32_t kIdBuyLongGrid = 1005;
    static constexpr int32_t kIdSellShortGrid = 1009;
    static constexpr int32_t kIdLong = 1014;
    static constexpr int32_t kIdShort = 1015;
    static constexpr int32_t kIdAmount = 1016;
    static constexpr int32_t kIdCalculate = 1017;
    static constexpr int32_t kIdBuyLongMultiplier = 1018;
    static constexpr int32_t kIdSellShortMultiplier = 1019;
    static constexpr int32_t kIdName = 1020;
    static constexpr int32_t kIdFolder = 1021;
    static constexpr int32_t kIdBuyLongCash = 1024;
    static constexpr int32_t kIdSellShortCash = 1025;
    static const dialogs::DialogDecl& Declaration();

    explicit CDlgCalculatePair(PairToCalculate pair);

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;

private:
    void Calculate();
    void ShowSide(const SideOrder& side, int32_t multiplierId, int32_t cashId, int32_t gridId);

    PairToCalculate m_pair;
};

// The dialog over a copy of a chart's pair (ISeriesRouter::CopyPair), so
// that no lock is held while it is open.
void ShowCalculatePair(PairToCalculate pair);
