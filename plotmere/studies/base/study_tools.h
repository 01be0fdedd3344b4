#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/charts/tools/line_tool_list.h"

namespace platform::ui {
class DeviceContext;
}
class CLineTool;
class CPriceScaleWnd;
class CTaggedFile;
class CTimeScale;
class CValueScale;

// The drawing tools a study keeps over its pane: the tool list (one group per
// symbol, the chart symbol's current), the tool being placed or moved, which
// belongs to no group until it is committed, and the selected tool of the
// current group. Every study operation on its tools goes through here.
//
// A tool lifted out of its group to be moved keeps a copy of itself as it
// was, so a move that is called off puts it back unchanged.
class CStudyTools {
public:
    CStudyTools();
    ~CStudyTools();
    CStudyTools(const CStudyTools&) = delete;
    CStudyTools& operator=(const CStudyTools&) = delete;

    // The current group's tools, last to first, then the tool being drawn,
    // against the study's value scale.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale,
              const CValueScale& valueScale) const;
    // The index of the current group's first tool under (x, y); -1 when none
    // is there or there is no current group.
    int32_t HitTest(const CPriceScaleWnd& scale, const CTimeScale& timeScale,
                    const CValueScale& valueScale, int32_t x, int32_t y) const;
    // Selecting the selected tool again lifts it out of the group to be moved
    // (it becomes the tool being drawn) and returns 1; any other tool of the
    // group becomes the selection in place of the old one and 0 is returned,
    // as it is without a current group or such a tool.
    int32_t Select(int32_t index);
    // Whether the tool being drawn is one lifted out by Select, not a new one.
    bool IsMoving() const { return m_lifted != nullptr; }
    // Sets one tool's selected state.
    void SetSelected(int32_t index, bool on);
    // Clears the selection; returns whether there was one.
    bool Deselect();
    // The tool being drawn joins the current group (one is made for the
    // symbol when none is current), unselected, at its end. Nothing without
    // such a tool.
    void CommitBeingDrawn(const std::string& symbol);
    void DeleteBeingDrawn();
    // Ends the tool being drawn without committing it: a lifted tool goes
    // back to its group, at its place and with its anchors as they were
    // before the move, unselected (true); a new tool is deleted (false). A
    // lifted tool whose group has gone since is deleted with it.
    bool CancelBeingDrawn();
    // Deletes one tool of the current group, first clearing the selection
    // when it is that tool; false for an index outside the group.
    bool RemoveTool(int32_t index);
    // Empties the current group, or every group, and clears the selection.
    void Remove(bool allSymbols);
    // The symbol's group becomes current (none when it has no tools) and its
    // tools find their bars in the time scale's series. Without a time scale
    // (no chart window yet) nothing changes.
    void SelectSymbol(const std::string& symbol, const CTimeScale* timeScale);

    // The tool a pane places or drags, owned here until committed.
    void SetBeingDrawn(std::unique_ptr<CLineTool> tool);
    CLineTool* GetBeingDrawn() const { return m_beingDrawn.get(); }
    // Null when no tool is selected.
    CLineTool* GetSelected() const { return m_selected; }
    CLineToolList& GetList() { return m_list; }
    const CLineToolList& GetList() const { return m_list; }

    // The list's group.
    void Save(CTaggedFile& file) const;
    // Replaces the tools with the file's; nothing is selected or being drawn.
    void Load(CTaggedFile& file);

private:
    CLineTool* CurrentTool(int32_t index) const;
    bool HasGroup(const CLineToolGroup* group) const;

    CLineToolList m_list;
    std::unique_ptr<CLineTool> m_beingDrawn;
    CLineTool* m_selected = nullptr;  // in the current group
    // While a lifted tool is being moved: the tool as it was, its group and
    // its place there.
    std::unique_ptr<CLineTool> m_lifted;
    CLineToolGroup* m_liftedGroup = nullptr;
    int32_t m_liftedIndex = 0;
};
