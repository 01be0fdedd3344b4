/*
 * Manages the line tools drawn on a study: drawing, hit testing, selecting, moving and storing
 * them. A tool either sits in a group of m_list or is held in m_beingDrawn while the user works on
 * it. Picking up an existing tool also keeps a copy in m_lifted with its group and index, so the
 * move can be cancelled. m_selected points at a tool a group owns, so it is cleared before that
 * tool leaves or is destroyed.
 */
#include "plotmere/studies/base/study_tools.h"

#include <utility>

#include "plotmere/charts/tools/line_tool.h"

CStudyTools::CStudyTools() = default;

CStudyTools::~CStudyTools() = default;

CLineTool* CStudyTools::CurrentTool(int32_t index) const {
    const CLineToolGroup* group = m_list.GetCurrentGroup();
    return group ? group->GetTool(index) : nullptr;
}

void CStudyTools::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                       const CPriceScaleWnd& scale, const CTimeScale& timeScale,
                       const CValueScale& valueScale) const {
    if (const CLineToolGroup* group = m_list.GetCurrentGroup()) {
        // Runs from the highest index down, so tool 0 is painted over the others; the tool being
        // drawn comes last, on top of them.
        for (int32_t i = group->GetToolCount() - 1; i >= 0; --i)
            group->GetTool(i)->Draw(dc, rect, scale, timeScale, valueScale);
    }
    if (m_beingDrawn) m_beingDrawn->Draw(dc, rect, scale, timeScale, valueScale);
}

int32_t CStudyTools::HitTest(const CPriceScaleWnd& scale, const CTimeScale& timeScale,
                             const CValueScale& valueScale, int32_t x, int32_t y) const {
    const CLineToolGroup* group = m_list.GetCurrentGroup();
    return group ? group->HitTest(scale, timeScale, valueScale, x, y) : -1;
}

int32_t CStudyTools::Select(int32_t index) {
    CLineTool* tool = CurrentTool(index);
    if (!tool) return 0;
    // The first call on a tool selects it and returns 0; a second call on the same tool lifts it
    // out of its group and returns 1.
    if (tool == m_selected) {
        m_selected = nullptr;
        // The copy has to be made before DetachTool takes the tool out of its group.
        m_lifted = tool->Clone();
        m_liftedGroup = m_list.GetCurrentGroup();
        m_liftedIndex = index;
        m_beingDrawn = m_liftedGroup->DetachTool(index);
        return 1;
    }
    if (m_selected) m_selected->SetSelected(false);
    tool->SetSelected(true);
    m_selected = tool;
    return 0;
}

void CStudyTools::SetSelected(int32_t index, bool on) {
    CLineTool* tool = CurrentTool(index);
    if (!tool) return;
    tool->SetSelected(on);
    if (on) {
        m_selected = tool;
    } else if (tool == m_selected) {
        m_selected = nullptr;
    }
}

bool CStudyTools::Deselect() {
    if (!m_selected) return false;
    std::exchange(m_selected, nullptr)->SetSelected(false);
    return true;
}

void CStudyTools::CommitBeingDrawn(const std::string& symbol) {
    // Once the tool is committed, the copy for undoing the move is no longer needed.
    m_lifted.reset();
    if (!m_beingDrawn) return;
    CLineToolGroup* group = m_list.GetCurrentGroup();
    if (!group) group = &m_list.AddGroup(symbol);
    m_beingDrawn->SetSelected(false);
    group->AddTool(std::move(m_beingDrawn));
}

void CStudyTools::DeleteBeingDrawn() {
    m_lifted.reset();
    m_beingDrawn.reset();
}

bool CStudyTools::HasGroup(const CLineToolGroup* group) const {
    for (int32_t i = 0; i < m_list.GetGroupCount(); ++i) {
        // Compares addresses only and never reads through the given pointer, which may belong to a
        // group that is gone.
        if (m_list.GetGroup(i) == group) return true;
    }
    return false;
}

bool CStudyTools::CancelBeingDrawn() {
    m_beingDrawn.reset();
    // No copy means the tool was new, so dropping it is all there is to cancel.
    if (!m_lifted) return false;
    std::unique_ptr<CLineTool> tool = std::move(m_lifted);
    if (!HasGroup(m_liftedGroup)) return false;
    tool->SetSelected(false);
    // Going back in at its old index restores the tool's place in the drawing order.
    m_liftedGroup->InsertTool(m_liftedIndex, std::move(tool));
    return true;
}

bool CStudyTools::RemoveTool(int32_t index) {
    const CLineTool* tool = CurrentTool(index);
    if (!tool) return false;
    // Must happen before the removal, or m_selected would point at a tool its group no longer
    // holds.
    if (tool == m_selected) m_selected = nullptr;
    m_list.GetCurrentGroup()->RemoveTool(index);
    return true;
}

void CStudyTools::Remove(bool allSymbols) {
    m_selected = nullptr;
    if (!allSymbols) {
        if (CLineToolGroup* group = m_list.GetCurrentGroup()) group->Clear();
        return;
    }
    for (int32_t i = 0; i < m_list.GetGroupCount(); ++i) m_list.GetGroup(i)->Clear();
}

void CStudyTools::SelectSymbol(const std::string& symbol, const CTimeScale* timeScale) {
    if (!timeScale) return;
    const CLineToolGroup* before = m_list.GetCurrentGroup();
    m_list.SelectSymbol(symbol, *timeScale);
    // The selection belongs to the group that was current.
    if (m_list.GetCurrentGroup() != before) Deselect();
}

void CStudyTools::SetBeingDrawn(std::unique_ptr<CLineTool> tool) {
    // A newly started tool has no earlier place, so a copy left from a previous lift must not come
    // back on cancel.
    m_lifted.reset();
    m_beingDrawn = std::move(tool);
}

void CStudyTools::Save(CTaggedFile& file) const {
    m_list.Save(file);
}

void CStudyTools::Load(CTaggedFile& file) {
    // The selection and the tool in hand belong to the old contents, so both go before the list is
    // read.
    m_selected = nullptr;
    DeleteBeingDrawn();
    m_list.Load(file);
}
