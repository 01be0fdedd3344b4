// Changes to the chart's structure its children ask for: removing a pane or
// a report, separating a pane's studies, a study moving to a pane of its
// own, and inserting a new study from the "Add Study" commands.

#include "platform/ui/dialog_service.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"
#include "plotmere/chart_window/embedded/report_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/quenlor/study_quenlor.h"

using namespace platform::ui;

namespace {

// The script study needs the chart's series before its dialog can offer
// the script's inputs.
constexpr int32_t kScriptStudyCommand = 33798;

}  // namespace

// The sender's own handler is still running ("Remove", "Properties"): the
// pane goes once it has returned.
LRESULT CChartWnd::AskRemovePane(LPARAM paneHandle) {
    const int32_t index = IndexOfPane(static_cast<WindowHandle>(paneHandle));
    if (index < 1) return 0;
    if (m_panes[static_cast<size_t>(index)]->HasExternalDependents() &&
        GetDialogService().MessageBox(nullptr, kRemovePaneQuestion, "Plotmere",
                                      kMbYesNo | kMbIconQuestion) != kIdYes)
        return 0;
    PostMessage(kWmChartNotify, kNotifyRemovePaneNow, paneHandle);
    return 1;
}

void CChartWnd::RemovePaneNow(LPARAM paneHandle) {
    const int32_t index = IndexOfPane(static_cast<WindowHandle>(paneHandle));
    if (index < 1) return;
    m_panes.erase(m_panes.begin() + index);
    Relayout();
    MarkModified();
}

void CChartWnd::RemoveReportNow(LPARAM reportHandle) {
    for (auto it = m_reports.begin(); it != m_reports.end(); ++it) {
        if ((*it)->GetHandle() != static_cast<WindowHandle>(reportHandle)) continue;
        m_reports.erase(it);
        Relayout();
        MarkModified();
        return;
    }
}

// From the last study up to the second, each gets a pane directly below,
// so the new panes keep the studies' order.
void CChartWnd::SeparateStudies(LPARAM paneHandle) {
    const int32_t index = IndexOfPane(static_cast<WindowHandle>(paneHandle));
    if (index < 1) return;
    CStudyPane& pane = *m_panes[static_cast<size_t>(index)];
    const double height = pane.heightPercentage;
    for (int32_t i = pane.GetStudyCount() - 1; i >= 1; --i)
        InsertStudyPane(pane.TakeStudy(i), index + 1, height);
    InvalidateAll();
    MarkModified();
}

// The study was just taken out of its pane: it starts again in a pane of
// its own, and so does everything that reads it.
void CChartWnd::MoveToNewPane(std::unique_ptr<CStudy> study) {
    if (!study) return;
    CStudy& moved = *study;
    CStudyPaneWnd* pane = InsertStudyPane(std::move(study));
    if (!pane) return;
    if (m_data.GetSeries()) {
        {
            SeriesWalk walk(m_data);
            moved.ResetCalculation();
            moved.ResetDependents();
            moved.OnSeriesLoaded(m_data.subscriptionId);
            moved.ResetCalculation();
            moved.Calculate();
        }
        m_data.subscriber.RequestAddedArrays();
        SeriesWalk walk(m_data);
        pane->Recalculate(0);
    }
    InvalidateAll();
    MarkModified();
}

void CChartWnd::InsertStudy(uint32_t commandId) {
    CBarPane* bar = GetBarPane();
    if (!bar) return;
    CStudy* price = bar->FirstStudy();
    const int32_t id = m_data.nextStudyId++;
    std::unique_ptr<CStudy> study =
        CreateStudy(static_cast<int32_t>(commandId), price, &m_data, id);
    if (!study) return;
    m_pendingStudy = study.get();
    CStudyInputList inputs;
    if (study->overlay) {
        bar->OfferOutputs(inputs, study.get(), false);
    } else {
        for (const auto& pane : m_panes) pane->OfferOutputs(inputs, study.get(), false);
    }
    if (commandId == kScriptStudyCommand && m_data.GetSeries()) {
        SeriesWalk walk(m_data);
        study->OnSeriesLoaded(m_data.subscriptionId);
    }
    const bool accepted = study->EditProperties(inputs) == CStudy::kDialogOk;
    m_pendingStudy = nullptr;
    if (!accepted || !IsCreated()) return;

    if (study->overlay) {
        AddOverlayStudy(std::move(study));
    } else {
        CStudy& added = *study;
        CStudyPaneWnd* pane = InsertStudyPane(std::move(study));
        if (pane && m_data.GetSeries()) {
            // The pane only loaded it: a study whose loading computes
            // nothing would stay blank until the next bar.
            SeriesWalk walk(m_data);
            added.Calculate();
            pane->Recalculate(0);
        }
    }
    m_data.subscriber.RequestAddedArrays();
    InvalidateAll();
    MarkModified();
}

void CChartWnd::InsertDataTypeStudy(uint32_t commandId) {
    const DataTypeEntry* entry = GetServerServices().GetDataType(
        static_cast<int32_t>(commandId - chart_ids::kFirstDataType));
    if (!entry) return;
    auto study = std::make_unique<CStudyQuenlor>(nullptr, &m_data, m_data.nextStudyId++);
    study->FillFromDataType(*entry);
    CStudyQuenlor& added = *study;
    if (!InsertStudyPane(std::move(study))) return;
    // The record's inversion, not the chart's, as the record asks.
    added.valueScale.inverted = entry->invertScale;
    m_data.subscriber.RequestAddedArrays();
    InvalidateAll();
    MarkModified();
}

void CChartWnd::AddOverlayStudy(std::unique_ptr<CStudy> study) {
    CBarPane& bar = *GetBarPane();
    study->valueScale.inverted = m_data.invertedScale;
    CStudy& added = *bar.AddStudy(std::move(study));
    if (!m_data.GetSeries()) return;
    if (added.scaleFlags == CStudy::kScaleLeft) Relayout();
    SeriesWalk walk(m_data);
    added.OnSeriesLoaded(m_data.subscriptionId);
    added.Calculate();
    CStudy* price = bar.FirstStudy();
    if (!price || price->valueScale.autoScale) {
        bar.Recalculate(0);
    } else {
        added.valueScale.SetRange(price->valueScale.high, price->valueScale.low);
        bar.RightScale().RecalcAllScales();
    }
}
