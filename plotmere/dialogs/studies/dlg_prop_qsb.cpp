/*
 * Declares the shadow box dialog, binds its plain values and connects four box samples to their
 * styles. Numbers, checks and the radio choice go through the constructor's binding table. The box
 * styles take another path: OnInitDone() gives each sample button a pointer into Values() and
 * attaches it to its control id.
 */
#include "plotmere/dialogs/studies/dlg_prop_qsb.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;

namespace {

// Has no binding, because the spin works on the kLastCount edit.
constexpr int32_t kLastCountSpin = 1215;

// A box style's sample, named by the label beside it, and its "Edit...".
dialogs::decl::Controls BoxSampleWithEdit(int32_t sample, int32_t edit, const char* label) {
    using namespace dialogs::decl;
    using dialogs::ControlDecl;
    // BoxSample() takes only an id, so the label is set on the returned declaration before it goes
    // into the list.
    ControlDecl box = BoxSample(sample);
    box.label = label;
    return {box, Beside(EditButton(edit, sample), sample)};
}

}  // namespace

const dialogs::DialogDecl& CDlgPropQSB::Declaration() {
    using namespace dialogs::decl;
    using dialogs::ControlRule;
    // The last-count edit has no label because it sits between the check's text and its suffix,
    // reading "Show only the last", the number, "shadow boxes". The closing rule enables both
    // radios while the filter check holds 1.
    static const dialogs::DialogDecl decl{
        IDD,
        "Shadow Box",
        dialogs::BaseKind::kHelp,
        // The spin stops at the check's 500, so its arrows never reach a
        // length OK refuses.
        Join({IntEditWithSpin(kLength, "Length:", kLengthSpin, kShortLengthRange),
              {Check(kReverse, "Reverse Engulfing Pattern"),
               Check(kFilterOverlaps, "Filter overlapping shadow boxes"),
               Radio(kKeepFirst, "Show the First in an overlapped series", kKeepFirst),
               Radio(kKeepLast, "Show the Last in an overlapped series", kKeepFirst),
               WithSuffix(Check(kLastOnly, "Show only the last"), "shadow boxes"),
               Beside(IntEdit(kLastCount, "", dialogs::Range{1, 100}), kLastOnly),
               Beside(Spin(kLastCountSpin, kLastCount, dialogs::Range{1, 100}), kLastOnly)},
              BoxSampleWithEdit(kBackSample, kBackEdit, "Back"),
              BoxSampleWithEdit(kFrontSample, kFrontEdit, "Front"),
              BoxSampleWithEdit(kHighSample, kHighEdit, "High"),
              BoxSampleWithEdit(kLowSample, kLowEdit, "Low"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {ControlRule{ControlRule::Effect::kEnable, kFilterOverlaps, {1}, {kKeepFirst, kKeepLast}}}};
    return decl;
}

// The radio pair is bound through its first button and stored as an index, so kKeepFirst gives
// keepLast 0 and kKeepLast gives 1.
CDlgPropQSB::CDlgPropQSB()
    : StudyDialog(Declaration(), {dialogs::Bind(kLength, &QSBValues::length),
                                  dialogs::Bind(kReverse, &QSBValues::reverse),
                                  dialogs::Bind(kLastOnly, &QSBValues::lastOnly),
                                  dialogs::Bind(kLastCount, &QSBValues::lastCount),
                                  dialogs::Bind(kFilterOverlaps, &QSBValues::filterOverlaps),
                                  dialogs::Bind(kKeepFirst, &QSBValues::keepLast)}) {}

void CDlgPropQSB::OnInitDone() {
    QSBValues& v = Values();
    // The two arrays run in parallel, so index 2 pairs v.high with kHighSample. Keep them in step
    // when adding a box.
    CBoxStyle* styles[] = {&v.back, &v.front, &v.high, &v.low};
    const int32_t ids[] = {kBackSample, kFrontSample, kHighSample, kLowSample};
    for (int32_t k = 0; k < 4; ++k) {
        // The sample receives the address of the field in Values(), not a copy, so those values
        // must outlive its use of the style.
        m_samples[k].SetStyle(styles[k]);
        AttachSample(ids[k], m_samples[k]);
    }
}
