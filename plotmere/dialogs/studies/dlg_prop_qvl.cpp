/*
 * Declares the value lines dialog, whose fifteen line samples and six groups are generated from
 * indexes. LineSampleOf() turns a line number into a sample and its edit button, and GroupOf()
 * puts a check and a minute count in front of the lines it governs. QVLBindings() ties the checks
 * and counts to arrays in QVLValues, while OnInitDone() connects the samples to the line styles.
 * The same line and group numbers are used throughout, so they must stay in step.
 */
#include "plotmere/dialogs/studies/dlg_prop_qvl.h"

#include <string>
#include <utility>
#include <vector>

#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/dialog_ids.h"

namespace {

// Zero is allowed for the closing-price groups because the dialog offers it as the way to ask for
// today's opening price. The extreme-price groups start at 1.
constexpr dialogs::Range kCloseMinutes{0, 500};
constexpr dialogs::Range kRangeMinutes{1, 500};
// Where each line's sample sits in the dialog: the five lines always shown,
// then each group with its own.
constexpr const char* kLineLabels[QVLValues::kLines] = {"Pivot Point:",
                                                        "Resistance:",
                                                        "Support:",
                                                        "Last Two Hour High:",
                                                        "Last Two Hour Low:",
                                                        "Close Line:",
                                                        "Close Line:",
                                                        "High:",
                                                        "Low:",
                                                        "High:",
                                                        "Low:",
                                                        "High:",
                                                        "Low:",
                                                        "High:",
                                                        "Low:"};

dialogs::decl::Controls LineSampleOf(int32_t line) {
    using namespace dialogs::decl;
    const int32_t sample = CDlgPropQVL::kFirstSample + line;
    return {LineSample(sample, kLineLabels[line]),
            EditButton(CDlgPropQVL::kFirstSampleEdit + line, sample)};
}

// A group's check, "<text>" N " minute bar.", and its samples.
dialogs::decl::Controls GroupOf(int32_t group, const char* text, dialogs::Range minutes,
                                std::vector<int32_t> lines) {
    using namespace dialogs::decl;
    const int32_t show = CDlgPropQVL::kShowIds[static_cast<size_t>(group)];
    const int32_t count = CDlgPropQVL::kMinuteIds[static_cast<size_t>(group)];
    // The minute edit has no label of its own, since the check's text leads into it and the suffix
    // ends the sentence.
    dialogs::decl::Controls controls{
        Check(show, text), Beside(WithSuffix(IntEdit(count, "", minutes), " minute bar."), show)};
    for (const int32_t line : lines) {
        dialogs::decl::Controls sample = LineSampleOf(line);
        controls.insert(controls.end(), sample.begin(), sample.end());
    }
    return controls;
}

constexpr const char* kCloseText = "Display the closing price of todays first";
constexpr const char* kRangeText = "Display the extreme prices of todays first";

}  // namespace

const dialogs::DialogDecl& CDlgPropQVL::Declaration() {
    using namespace dialogs::decl;
    // The extreme-price groups take their lines in descending pairs: group 2 owns 13 and 14, group
    // 5 owns 7 and 8. Renumbering either side would put a style under the wrong group.
    static const dialogs::DialogDecl decl{
        IDD,
        "Quenlor Value Lines",
        dialogs::BaseKind::kHelp,
        Join({LineSampleOf(0),
              LineSampleOf(1),
              LineSampleOf(2),
              LineSampleOf(3),
              LineSampleOf(4),
              GroupOf(0, kCloseText, kCloseMinutes, {5}),
              {Static(dialogs::kIdStatic, "(enter 0 for today's opening price)")},
              GroupOf(1, kCloseText, kCloseMinutes, {6}),
              GroupOf(2, kRangeText, kRangeMinutes, {13, 14}),
              GroupOf(3, kRangeText, kRangeMinutes, {11, 12}),
              GroupOf(4, kRangeText, kRangeMinutes, {9, 10}),
              GroupOf(5, kRangeText, kRangeMinutes, {7, 8}),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

namespace {

std::vector<dialogs::Binding<QVLValues>> QVLBindings() {
    std::vector<dialogs::Binding<QVLValues>> bindings;
    for (size_t g = 0; g < QVLValues::kGroups; ++g) {
        // A pointer to member cannot name one element of an array, so each element is reached
        // through a getter and a setter. Both capture g by value, because they are kept after the
        // loop variable is gone.
        bindings.push_back(dialogs::BindAccessors<int32_t, QVLValues>(
            CDlgPropQVL::kShowIds[g], [g](const QVLValues& v) { return v.shown[g]; },
            [g](QVLValues& v, int32_t x) { v.shown[g] = x; }));
        bindings.push_back(dialogs::BindAccessors<int32_t, QVLValues>(
            CDlgPropQVL::kMinuteIds[g], [g](const QVLValues& v) { return v.minutes[g]; },
            [g](QVLValues& v, int32_t x) { v.minutes[g] = x; }));
    }
    return bindings;
}

}  // namespace

CDlgPropQVL::CDlgPropQVL() : StudyDialog(Declaration(), QVLBindings()) {}

void CDlgPropQVL::OnInitDone() {
    for (size_t i = 0; i < m_samples.size(); ++i) {
        // Line i is paired with control kFirstSample + i, the same sum LineSampleOf() uses. The
        // sample gets a pointer into Values(), so the lines array must stay in place while the
        // samples use it.
        m_samples[i].SetStyle(&Values().lines[i]);
        AttachSample(kFirstSample + static_cast<int32_t>(i), m_samples[i]);
    }
}
