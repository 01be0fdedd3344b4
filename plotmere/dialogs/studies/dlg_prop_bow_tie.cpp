/*
 * Lays out the Bow Tie dialog, which has three lengths and three lines, and binds each to its
 * member of BowTieValues. Lengths travel through bindings, styles through the sample map.
 */
#include "plotmere/dialogs/studies/dlg_prop_bow_tie.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

namespace {

// The spin ids fall between those of the edits: 1072 is the first edit, 1073 its spin, 1074 the
// second edit, and so on up to 1077. A new control must stay clear of this run.
constexpr int32_t kLength1Spin = 1073;
constexpr int32_t kLength2Spin = 1075;
constexpr int32_t kLength3Spin = 1077;

}  // namespace

const dialogs::DialogDecl& CDlgPropBowTie::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Bow Tie",
        dialogs::BaseKind::kHelp,
        Join({{SourceCombo()},
              IntEditWithSpin(kLength1, "Length1:", kLength1Spin, kLengthRange),
              IntEditWithSpin(kLength2, "Length2:", kLength2Spin, kLengthRange),
              IntEditWithSpin(kLength3, "Length3:", kLength3Spin, kLengthRange),
              OutputSample(0, "Line1:"),
              OutputSample(1, "Line2:"),
              OutputSample(2, "Line3:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The spins are not bound, because each value is read from its edit. Samples 0, 1 and 2 pair with
// line1, line2 and line3 in the order of their labels.
CDlgPropBowTie::CDlgPropBowTie()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength1, &BowTieValues::length1),
                        dialogs::Bind(kLength2, &BowTieValues::length2),
                        dialogs::Bind(kLength3, &BowTieValues::length3)},
                       {{dialogs::study_ids::kSample, &BowTieValues::line1},
                        {kSecondSample, &BowTieValues::line2},
                        {kThirdSample, &BowTieValues::line3}}) {}
