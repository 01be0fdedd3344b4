#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/gdi_types.h"
#include "plotmere/core/stream/tagged_file.h"

namespace platform::ui {
class DeviceContext;
}
class CPriceScaleWnd;
class CTimeScale;
class CValueScale;

// The drawing tools a study keeps over its pane: one group of tools per
// symbol (the chart symbol's group is current), the tool being placed or moved
// and the selected tool of the current group. Every study operation on its
// tools goes through here, so this file is the one place that binds the
// studies to the tool list of the charts' drawing layer.
//
// The tool list is not part of the drawing layer yet: until it is, a study
// holds no tools, saves an empty group where the list's group goes and skips
// that group when it reads a layout, so layouts written now keep their shape
// once the tools arrive.
class CStudyTools {
public:
    // Every tool of the current group, last to first, then the tool being
    // drawn, against the study's value scale.
    void Draw(platform::ui::DeviceContext&, const platform::ui::Rect&, const CPriceScaleWnd&,
              const CTimeScale&, const CValueScale&) const {}
    // The index of the current group's tool at (x, y); -1 when none is there
    // or there is no current group.
    int32_t HitTest(const CPriceScaleWnd&, const CTimeScale&, const CValueScale&, int32_t,
                    int32_t) const {
        return -1;
    }
    // Selecting the selected tool again lifts it out of the group to be moved
    // (the tool being drawn) and returns 1; otherwise it becomes the selection
    // and 0 is returned, as it is without a current group.
    int32_t Select(int32_t) { return 0; }
    void SetSelected(int32_t, bool) {}
    // Returns whether a tool was selected.
    bool Deselect() { return false; }
    // The tool being drawn joins the symbol's group (made when missing),
    // unselected.
    void CommitBeingDrawn(const std::string&) {}
    void DeleteBeingDrawn() {}
    // Empties the current group, or every group, and clears the selection.
    void Remove(bool) {}
    // Makes the symbol's group current and places its tools on the bars of
    // the time scale's series; a null time scale leaves the bars as they are.
    void SelectSymbol(const std::string&, const CTimeScale*) {}

    void Save(CTaggedFile& file) const {
        file.BeginGroup();
        file.EndGroup();
    }
    void Load(CTaggedFile& file) {
        file.BeginGroup();
        file.EndGroup();
    }
};
