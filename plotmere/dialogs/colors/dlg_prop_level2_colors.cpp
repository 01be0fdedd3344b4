/*
 * Declares the dialog for the order book's colours and binds each input to a member of
 * Level2ColorsValues. Both sides go through the same two helpers: Level2Side makes the combos and
 * AddLevelBindings ties the level combos to the side's array. The helpers meet only through the
 * control ids, which both count up from the side's first level id.
 */
#include "plotmere/dialogs/colors/dlg_prop_level2_colors.h"

#include <string>
#include <vector>

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

using dialogs::Binding;
using dialogs::decl::Controls;
using Values = Level2ColorsValues;

namespace {

constexpr int32_t kGrid = 1095;
constexpr int32_t kBidText = 1096;
constexpr int32_t kBidBack = 1098;
// First of ten consecutive ids, 1099 to 1108, which end just before kAskBack. More levels would
// run into it.
constexpr int32_t kBidLevel1 = 1099;
constexpr int32_t kAskText = 1097;
constexpr int32_t kAskBack = 1109;
// Likewise the first of ten, 1110 to 1119.
constexpr int32_t kAskLevel1 = 1110;
constexpr int32_t kShowOnlyColored = 1078;
// Taken from the array type, so that combos and bindings always match its length.
constexpr size_t kLevels = std::tuple_size_v<Values::Levels>;

// One side's text, background and levels, the levels open to "Transparent".
Controls Level2Side(int32_t text, int32_t back, int32_t level1) {
    using namespace dialogs::decl;
    Controls side{ColorCombo(text, "Text:"), ColorCombo(back, "Bkgnd:")};
    for (size_t i = 0; i < kLevels; ++i) {
        // Ids count from 0 but labels from 1: for the bid side, i = 0 gives id 1099 and "Level
        // 1:".
        side.push_back(ColorCombo(level1 + static_cast<int32_t>(i),
                                  "Level " + std::to_string(i + 1) + ":", true));
    }
    return side;
}

// The member pointer picks the bid or ask array, which lets one loop serve both. For the ask side,
// i = 9 binds control 1119 to askLevels[9].
void AddLevelBindings(std::vector<Binding<Values>>& bindings, int32_t level1,
                      Values::Levels Values::*side) {
    for (size_t i = 0; i < kLevels; ++i) {
        bindings.push_back(
            {level1 + static_cast<int32_t>(i),
             [side, i](const Values& v) { return dialogs::ToExchange((v.*side)[i]); },
             [side, i](Values& v, const dialogs::ExchangeValue& x) {
                 (v.*side)[i] = dialogs::FromExchange<platform::ui::COLORREF>(x);
             }});
    }
}

// Covers every input control the declaration makes; a new one needs an entry here as well, or its
// value is not exchanged.
std::vector<Binding<Values>> Level2ColorsBindings() {
    std::vector<Binding<Values>> bindings{
        dialogs::Bind(kGrid, &Values::grid),
        dialogs::Bind(kBidText, &Values::bidText),
        dialogs::Bind(kBidBack, &Values::bidBack),
        dialogs::Bind(kAskText, &Values::askText),
        dialogs::Bind(kAskBack, &Values::askBack),
        dialogs::Bind(kShowOnlyColored, &Values::showOnlyColoredLevels)};
    AddLevelBindings(bindings, kBidLevel1, &Values::bidLevels);
    AddLevelBindings(bindings, kAskLevel1, &Values::askLevels);
    return bindings;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropLevel2Colors::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Level 2 Colors",
        dialogs::BaseKind::kPlain,
        Join({{ColorCombo(kGrid, "Grid:")},
              InGroup("Bid Side", Level2Side(kBidText, kBidBack, kBidLevel1)),
              InGroupBeside("Ask Side", Level2Side(kAskText, kAskBack, kAskLevel1)),
              {Check(kShowOnlyColored, "Show Only Colored Levels"),
               Static(dialogs::kIdStatic,
                      "Levels will be colored up to the first Transparent Level")},
              OkCancel()}),
        {}};
    return decl;
}

CDlgPropLevel2Colors::CDlgPropLevel2Colors() : BoundDialog(Declaration(), Level2ColorsBindings()) {}
