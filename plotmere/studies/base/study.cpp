/*
 * Links studies into a graph in which each one has an input slot and a list of dependents, and
 * keeps both ends in step as studies are bound and destroyed. Calculations pass from a study to
 * its dependents, while a rewind only lowers m_lastComputedBar down the graph, so that the next
 * calculation covers the changed bars. The recursive walks end because BindInput refuses a link
 * that would close a cycle. Outputs are found by flag or key, and the virtual operations get their
 * default bodies here.
 */
#include "plotmere/studies/base/study.h"

#include <algorithm>
#include <utility>

#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/sources/script_source.h"

CStudy::CStudy(CStudy* input, CChartData* chart, int32_t id) : studyId(id), m_chart(chart) {
    m_input.outputIndex = kDefaultInputOutput;
    if (!input) return;
    // The input's main output is looked up once, here; a later change of its flags does not move
    // this slot.
    m_input = {input, input->MainOutputIndex(), input->studyId};
    input->AddDependent(this);
}

CStudy::~CStudy() {
    // Leaves the input's list first, or the input would go on calling a deleted study.
    if (m_input.study) m_input.study->RemoveDependent(this);
    // Each dependent drops this input; none of them calls back into this
    // list, but a copy keeps the walk safe whatever their bodies do.
    const CStudyArray dependents = std::exchange(m_dependents, {});
    for (CStudy* dependent : dependents) dependent->OnStudyRemoved(this);
}

// A study is listed once however many of its slots read this one, so each notice calculates it
// once and a single removal ends the link.
void CStudy::AddDependent(CStudy* study) {
    if (!study || std::find(m_dependents.begin(), m_dependents.end(), study) != m_dependents.end())
        return;
    m_dependents.push_back(study);
}

int32_t CStudy::RemoveDependent(CStudy* study) {
    const auto it = std::find(m_dependents.begin(), m_dependents.end(), study);
    if (it != m_dependents.end()) m_dependents.erase(it);
    return static_cast<int32_t>(m_dependents.size());
}

// By index: a dependent's calculation may join or leave other studies'
// dependents, which must not invalidate this walk.
int32_t CStudy::NotifyDependents() {
    for (size_t i = 0; i < m_dependents.size(); ++i) m_dependents[i]->Calculate();
    return static_cast<int32_t>(m_dependents.size());
}

// Lowers the resume bar and calculates nothing. For bar 40, a dependent at 99 goes to 40 and one
// at 10 stays there, but both pass 40 on to their own dependents.
void CStudy::RewindDependents(int32_t bar) {
    bar = std::max(bar, 0);
    for (size_t i = 0; i < m_dependents.size(); ++i) {
        CStudy* dependent = m_dependents[i];
        dependent->m_lastComputedBar = std::min(dependent->m_lastComputedBar, bar);
        dependent->RewindDependents(bar);
    }
}

void CStudy::ResumeFrom(int32_t bar) {
    // Only a move back counts: from 99, a bar of 40 is taken, while 99, 120 and -1 change nothing.
    if (bar < 0 || bar >= m_lastComputedBar) return;
    m_lastComputedBar = bar;
    RewindDependents(bar);
}

int32_t CStudy::ResetDependents() {
    for (size_t i = 0; i < m_dependents.size(); ++i) {
        CStudy* dependent = m_dependents[i];
        // A dependent is reset before the studies that read it, so they never rebuild on its old
        // state.
        dependent->ResetCalculation();
        dependent->ResetDependents();
    }
    return static_cast<int32_t>(m_dependents.size());
}

// The first flagged output wins; 0 is returned even when there are no outputs at all.
int32_t CStudy::MainOutputIndex() const {
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        if (m_outputs.GetAt(i)->GetFlags() & kMainOutput) return i;
    }
    return 0;
}

const CSeries* CStudy::FindOutputByFlags(int32_t mask) const {
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        // One shared bit with the mask is enough, and the earliest such output is returned.
        const CSeries* output = m_outputs.GetAt(i);
        if (output->GetFlags() & mask) return output;
    }
    return nullptr;
}

bool CStudy::BindInput(StudyInput& slot, CStudy* study, int32_t outputIndex) {
    // If A reads B, binding B to A is refused because A already depends on B. A refusal leaves the
    // slot as it was.
    if (!study || study == this || study->DependsOn(this)) return false;
    if (study != slot.study) {
        // The slot is switched before ReadsFrom is asked, so the answer is true only if another
        // slot still reads the old study, and then the link to it must stay.
        CStudy* old = std::exchange(slot.study, study);
        if (old && !ReadsFrom(old)) old->RemoveDependent(this);
        study->AddDependent(this);
        slot.studyId = study->studyId;
    }
    slot.outputIndex = outputIndex;
    return true;
}

void CStudy::ClearInput(StudyInput& slot) {
    // Empties the slot alone; the old input's list of dependents is not touched.
    slot = {nullptr, 0, 0};
}

bool CStudy::ReadsFrom(const CStudy* study) const {
    return study && m_input.study == study;
}

bool CStudy::SetInputFromList(const CStudyInputList& inputs, int32_t entry) {
    const CStudyInputList::Entry* chosen = inputs.GetAt(entry);
    return chosen && BindInput(m_input, chosen->study, chosen->outputIndex);
}

// By the input's key rather than the name it shows: a retitled output
// ("%D(3)", "Signal(9)") names the field its source keeps under the
// registered name, which a study of several outputs must find.
const CSeries* CStudy::GetInputScriptSource(const CScriptSource& source) const {
    // The output is looked up first so that a key is asked for only when the index names one.
    // Without an input, or when the source has no such field, the default field is used.
    if (m_input.study && InputOutput(m_input.outputIndex)) {
        const std::string key = m_input.study->OutputKey(m_input.outputIndex);
        if (const CSeries* field = source.FindField(key)) return field;
    }
    return source.GetDefaultField();
}

std::string CStudy::InputOutputName() const {
    const CSeries* output = InputOutput(m_input.outputIndex);
    return output ? output->GetName() : std::string();
}

const CSeries* CStudy::InputOutput(int32_t index) const {
    return m_input.study ? m_input.study->GetOutput(index) : nullptr;
}

void CStudy::DrawLineTools(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) const {
    m_tools.Draw(dc, rect, scale, timeScale, valueScale);
}

int32_t CStudy::HitTestLineTools(const CPriceScaleWnd& scale, const CTimeScale& timeScale,
                                 int32_t x, int32_t y) const {
    return m_tools.HitTest(scale, timeScale, valueScale, x, y);
}

void CStudy::CommitToolBeingDrawn() {
    m_tools.CommitBeingDrawn(m_chart ? m_chart->symbol : std::string());
}

void CStudy::RebindLineTools() {
    if (m_chart) m_tools.SelectSymbol(m_chart->symbol, m_chart->timeScale);
}

bool CStudy::IsMainSeries(int32_t subscriptionId) const {
    return m_chart && subscriptionId == m_chart->subscriptionId;
}

void CStudy::CalculateOnMainSeriesLoaded(int32_t subscriptionId) {
    if (!IsMainSeries(subscriptionId)) return;
    Calculate();
    RebindLineTools();
}

// Virtual operations' base bodies.

void CStudy::OnSeriesLoaded(int32_t) {
    RebindLineTools();
}

void CStudy::OnSeriesUpdated(int32_t) {}

void CStudy::OnSeriesReloaded(int32_t) {}

int32_t CStudy::DrawBackground(platform::ui::DeviceContext&, const platform::ui::Rect&,
                               const CPriceScaleWnd&, const CTimeScale&) {
    return 0;
}

platform::ui::COLORREF CStudy::GetColor() const {
    return m_chart ? m_chart->colors[kColorRightScaleText] : 0;
}

void CStudy::RegisterOutputs(CStudyInputList& inputs, bool) {
    if (m_outputs.GetSize() == 0) return;
    std::string title;
    GetTitle(title);
    for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
        const CSeries* output = m_outputs.GetAt(i);
        // Hidden outputs are skipped without renumbering: if output 1 of three is hidden, the
        // entries carry indexes 0 and 2, which BindInput can store as they are.
        if (output->GetFlags() & kHiddenOutput) continue;
        inputs.Add(title + ":" + output->GetName(), this, i);
    }
}

void CStudy::ResolveInput(const CStudyInputList& inputs) {
    // An id of -1 means there is nothing to look up. An id missing from the list leaves the slot
    // unchanged.
    if (m_input.studyId == -1) return;
    if (const CStudyInputList::Entry* entry = inputs.FindById(m_input.studyId, m_input.outputIndex))
        BindInput(m_input, entry->study, entry->outputIndex);
}

void CStudy::OnStudyRemoved(CStudy* removed) {
    if (!removed || m_input.study != removed) return;
    // The slot is emptied before the reset, because an override may follow the input, as the
    // interval study does to build its sources, and must not reach the study being destroyed.
    ClearInput(m_input);
    ResetCalculation();
}

// Climbs the inputs until it meets the study or a study without an input.
bool CStudy::DependsOn(const CStudy* study) const {
    if (!study || !m_input.study) return false;
    return m_input.study == study || m_input.study->DependsOn(study);
}

void CStudy::ResetCalculation() {
    // The next calculation starts from bar 0, with every output empty.
    m_lastComputedBar = 0;
    m_outputs.SetCountAll(0);
}

bool CStudy::OnScaleLabelClicked(int32_t) {
    return false;
}

std::unique_ptr<CScriptSource> CStudy::CreateScriptSource(CScriptSource&) {
    // Null tells an interval study above this one that no source can be made, and it then gives up
    // its whole chain.
    return nullptr;
}

const CDataSeries* CStudy::GetRootSeries() const {
    // A chain that ends at a root without a series is not built, so the interval study stays on
    // the chart's bars.
    return nullptr;
}
