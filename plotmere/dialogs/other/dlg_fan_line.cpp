/*
 * Edits the percent and display flag through bindings, while the line style goes through the
 * sample control, which works on the dialog's values directly.
 */
#include "plotmere/dialogs/other/dlg_fan_line.h"

#include "plotmere/dialogs/engine/decl_builders.h"

const dialogs::DialogDecl& CDlgFanLine::Declaration() {
    using namespace dialogs::decl;
    static const dialogs::DialogDecl decl{
        IDD,
        "Fan Line",
        dialogs::BaseKind::kHelp,
        Join({{DoubleEdit(kIdPercent, "Percent:"), Check(kIdDisplay, "Display"),
               LineSample(kIdSample), EditButton(kIdSampleEdit, kIdSample)},
              HelpButtons(false),
              OkCancel()}),
        {}};
    return decl;
}

CDlgFanLine::CDlgFanLine()
    : BoundDialog(Declaration(), {dialogs::Bind(kIdPercent, &FanLineValues::percent),
                                  dialogs::Bind(kIdDisplay, &FanLineValues::display)}) {}

void CDlgFanLine::OnInitDone() {
    // The sample gets a pointer to the style inside Values(), so that object must stay in place
    // while the sample uses it.
    m_sample.SetStyle(&Values().line);
    AttachSample(kIdSample, m_sample);
}
