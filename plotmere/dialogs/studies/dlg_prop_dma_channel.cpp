/*
 * Lays out the DMA Channel dialog and binds its length, offset, interval and fill to
 * DMAChannelValues. The high and low line styles go through the sample map instead of the
 * bindings.
 */
#include "plotmere/dialogs/studies/dlg_prop_dma_channel.h"

#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/study_controls.h"

using namespace dialogs::property_ids;
using namespace dialogs::study_ids;

const dialogs::DialogDecl& CDlgPropDMAChannel::Declaration() {
    using namespace dialogs::decl;
    // The colour list is placed beside the "Display" check by that check's id, so the two form one
    // row in the "Channel" group.
    static const dialogs::DialogDecl decl{
        IDD,
        "DMA Channel",
        dialogs::BaseKind::kHelp,
        Join({Length(),
              Offset(),
              {IntervalCombo(dialogs::ListFill::kIntervalsWithDefault)},
              InGroup("Channel", {Check(kShowFill, "Display"),
                                  Beside(ColorCombo(kFillColor, "Color:"), kShowFill)}),
              OutputSample(0, "DMA High:"),
              OutputSample(1, "DMA Low:"),
              ScaleChecks(),
              HelpButtons(true),
              OkCancel()}),
        {}};
    return decl;
}

// The interval is bound as a string, unlike the numeric members around it. Sample 0 edits the high
// line and sample 1 the low line, matching the labels in the declaration.
CDlgPropDMAChannel::CDlgPropDMAChannel()
    : LinesStudyDialog(Declaration(),
                       {dialogs::Bind(kLength, &DMAChannelValues::length),
                        dialogs::Bind(kOffset, &DMAChannelValues::offset),
                        dialogs::Bind(kShowFill, &DMAChannelValues::showFill),
                        dialogs::Bind(kFillColor, &DMAChannelValues::fillColor),
                        dialogs::Bind(kInterval, &DMAChannelValues::interval)},
                       {{dialogs::study_ids::kSample, &DMAChannelValues::highLine},
                        {kSecondSample, &DMAChannelValues::lowLine}}) {}
