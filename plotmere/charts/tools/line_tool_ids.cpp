/*
 * Holds the current tool bar choice for the process and registers the tools' display names.
 */
#include "plotmere/charts/tools/line_tool_ids.h"

#include "platform/ui/resources/resource_table.h"

namespace {

int32_t g_currentTool = kToolPointer;

}  // namespace

void AddLineToolNames(platform::ui::ResourceTable& table) {
    static constexpr const char* kNames[] = {
        "Pointer",   "Trend Line",       "Ray",    "Extended Ray", "Retracement",
        "Extension", "Speed/Resistance", "Anchor",
    };
    // Ids count up from kToolPointer, so the names must stay in id order: "Extended Ray", the
    // fourth, gets 14003.
    int32_t id = kToolPointer;
    for (const char* name : kNames) table.AddString(id++, name);
}

int32_t GetCurrentLineTool() {
    return g_currentTool;
}

void SetCurrentLineTool(int32_t id) {
    if (id >= kToolPointer && id <= kToolAnchor) g_currentTool = id;
}
