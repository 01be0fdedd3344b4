/*
 * Describes the form for a quote sheet's colours and ties its controls to the fields of
 * QuoteColorsValues. Declaration lays out the controls, and the constructor passes that layout to
 * BoundDialog with a list pairing control ids with fields. The ids are the only link between the
 * two, so a control and its binding must name the same constant.
 */
#include "plotmere/dialogs/colors/dlg_prop_quote_colors.h"

#include "plotmere/dialogs/engine/decl_builders.h"

namespace {

constexpr int32_t kText = 1108;
constexpr int32_t kBack = 1272;
constexpr int32_t kAlternate = 1274;
constexpr int32_t kAlternateEvery = 1273;
constexpr int32_t kAlternateEverySpin = 1275;
constexpr int32_t kEmpty = 1096;
constexpr int32_t kGridColor = 1095;
constexpr int32_t kChangeText = 1098;
constexpr int32_t kChangeBack = 1097;

// Given to both the row-count edit and its spin, so the two share one pair of limits.
constexpr dialogs::Range kRowsRange{0, 100};

}  // namespace

// The declaration is a function-local static: it is built on the first call, and the returned
// reference stays good for later dialogs.
const dialogs::DialogDecl& CDlgPropQuoteColors::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Quote Sheet Colors",
        dialogs::BaseKind::kPlain,
        Join({{ColorCombo(kText, "Text:"), ColorCombo(kBack, "Back:"),
               ColorCombo(kAlternate, "Alternate:"),
               WithSuffix(IntEdit(kAlternateEvery, "Alternate every ", kRowsRange), "rows."),
               Spin(kAlternateEverySpin, kAlternateEvery, kRowsRange), ColorCombo(kEmpty, "Empty:"),
               ColorCombo(kGridColor, "Grid:")},
              InGroup("Change",
                      {ColorCombo(kChangeText, "Text:"), ColorCombo(kChangeBack, "Back:")}),
              OkCancel()}),
        {}};
    return decl;
}

// The spin has no binding of its own; it names the edit as its partner, and the row count is
// carried by the edit.
CDlgPropQuoteColors::CDlgPropQuoteColors()
    : BoundDialog(Declaration(),
                  {dialogs::Bind(kText, &QuoteColorsValues::text),
                   dialogs::Bind(kBack, &QuoteColorsValues::back),
                   dialogs::Bind(kAlternate, &QuoteColorsValues::alternate),
                   dialogs::Bind(kAlternateEvery, &QuoteColorsValues::alternateEvery),
                   dialogs::Bind(kEmpty, &QuoteColorsValues::empty),
                   dialogs::Bind(kGridColor, &QuoteColorsValues::grid),
                   dialogs::Bind(kChangeText, &QuoteColorsValues::changeText),
                   dialogs::Bind(kChangeBack, &QuoteColorsValues::changeBack)}) {}
