/*
 * Sets up the Stochastic dialog for its two output lines, %K and %D. Declaration() supplies the
 * layout and StochasticBindings() the id-to-field links for the numbers, bands and interval, while
 * the two line styles go separately to LinesStudyDialog as pairs of sample id and member.
 */
#include "plotmere/dialogs/studies/dlg_prop_stochastic.h"

#include "plotmere/dialogs/engine/property_ids.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

namespace {

// The spins need ids listed by hand because the edits are numbered consecutively: the
// edit-plus-one pattern would give the length's spin 1109 + 1 = 1110, which is already the speed
// edit.
constexpr int32_t kKLengthSpin = 1112;
constexpr int32_t kKSpeedSpin = 1069;
constexpr int32_t kDLengthSpin = 1070;

std::vector<dialogs::Binding<StochasticValues>> StochasticBindings() {
    using V = StochasticValues;
    std::vector<dialogs::Binding<V>> bindings = dialogs::BandBindings(&V::bands);
    bindings.push_back(dialogs::Bind(CDlgPropStochastic::kKLength, &V::kLength));
    bindings.push_back(dialogs::Bind(CDlgPropStochastic::kKSpeed, &V::kSpeed));
    bindings.push_back(dialogs::Bind(CDlgPropStochastic::kDLength, &V::dLength));
    bindings.push_back(dialogs::Bind(kInterval, &V::interval));
    return bindings;
}

}  // namespace

const dialogs::DialogDecl& CDlgPropStochastic::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Stochastic",
        dialogs::BaseKind::kHelp,
        Join({IntEditWithSpin(kKLength, "Length:", kKLengthSpin, kLengthRange),
              IntEditWithSpin(kKSpeed, "Speed:", kKSpeedSpin, kLengthRange),
              IntEditWithSpin(kDLength, "%D Length:", kDLengthSpin, kLengthRange),
              BandGroup(dialogs::FixedList::kDisplayTypeBand, std::nullopt, "%K:"),
              OutputSample(1, "%D:"),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// OutputSample(1, ...) in the declaration yields kSecondSample, so that is the id dLine must be
// paired with here.
CDlgPropStochastic::CDlgPropStochastic()
    : LinesStudyDialog(Declaration(), StochasticBindings(),
                       {{dialogs::study_ids::kSample, &StochasticValues::kLine},
                        {kSecondSample, &StochasticValues::dLine}}) {}
