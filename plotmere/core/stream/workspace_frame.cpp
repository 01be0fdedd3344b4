#include "plotmere/core/stream/workspace_frame.h"

#include <exception>

#include "plotmere/core/stream/tagged_file.h"

namespace {

// The message box of the load error shows at most this much of the exception's text.
constexpr size_t kMaxErrorText = 256;

bool IsIntItem(const CTaggedItem* item, int32_t tag) {
    return item->GetTag() == tag && item->GetType() == CTaggedItem::kInt;
}

void ReadArrangement(CTaggedFile& file, WorkspaceLoadResult& result) {
    result.hasArrangement = true;
    while (const CTaggedItem* item = file.ReadItem()) {
        if (IsIntItem(item, kWorkspaceTagArrangement)) result.arrangement = item->GetInt();
    }
}

void ReadFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
               WorkspaceLoadResult& result) {
    const CTaggedItem* first = file.ReadItem();
    if (!first || !IsIntItem(first, kWorkspaceTagVersion)) return;
    result.version = first->GetInt();
    file.SetVersion(result.version);
    // The window list ends where ReadItem meets the final group's begin byte.
    while (const CTaggedItem* item = file.ReadItem()) {
        if (!IsIntItem(item, kWorkspaceTagWindow)) continue;
        if (loader(item->GetInt(), file)) ++result.windowCount;
    }
    file.BeginGroup();
    if (result.version <= kWorkspaceLastTiledVersion) ReadArrangement(file, result);
    file.EndGroup();
}

}  // namespace

void WriteWorkspaceFrame(CTaggedFile& file, std::span<const WorkspaceWindowWriter> windows) {
    file.WriteInt(kWorkspaceTagVersion, kWorkspaceVersion);
    for (const WorkspaceWindowWriter& window : windows) {
        file.WriteInt(kWorkspaceTagWindow, window.kind);
        if (window.saveRecord) window.saveRecord(file);
    }
    file.BeginGroup();
    file.EndGroup();
}

WorkspaceLoadResult ReadWorkspaceFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader) {
    WorkspaceLoadResult result;
    try {
        ReadFrame(file, loader, result);
    } catch (const std::exception& e) {
        result.error = "Load Error: " + std::string(e.what()).substr(0, kMaxErrorText);
    }
    return result;
}
