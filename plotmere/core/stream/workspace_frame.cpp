#include "plotmere/core/stream/workspace_frame.h"

#include <exception>

#include "plotmere/core/stream/tagged_file.h"

namespace {

// The message box of the load error shows at most this much of the exception's text.
constexpr size_t kMaxErrorText = 256;

bool IsIntItem(const CTaggedItem* item, int32_t tag) {
    return item->GetTag() == tag && item->GetType() == CTaggedItem::kInt;
}

// Reads the items of the group just entered; the arrangement counts only in
// an old file's final group.
void ReadGroupItems(CTaggedFile& file, WorkspaceLoadResult& result, bool isFinal) {
    const bool old = result.version <= kWorkspaceLastTiledVersion;
    if (isFinal && old) result.hasArrangement = true;
    while (const CTaggedItem* item = file.ReadItem()) {
        if (isFinal && old && IsIntItem(item, kWorkspaceTagArrangement)) {
            result.arrangement = item->GetInt();
        }
    }
}

enum class Skipped { kRecordGroup, kFinalGroup, kNoGroup };

// Passes over one group of a record no window read. The file's last group is
// not a record's but the end of the window list: its arrangement is taken.
// A group end where a group should begin is no group at all.
Skipped SkipRecordGroup(CTaggedFile& file, WorkspaceLoadResult& result) {
    WorkspaceLoadResult group = result;
    file.BeginGroup();
    const bool missing = file.IsGroupMissing();
    ReadGroupItems(file, group, true);
    file.EndGroup();
    if (missing) return Skipped::kNoGroup;
    if (!file.AtEnd()) return Skipped::kRecordGroup;
    result.hasArrangement = group.hasArrangement;
    result.arrangement = group.arrangement;
    return Skipped::kFinalGroup;
}

// The window list ends where ReadItem meets the final group's begin byte;
// false when that group was read already, after a record no window read.
bool ReadWindows(CTaggedFile& file, const WorkspaceWindowLoader& loader,
                 WorkspaceLoadResult& result) {
    bool skipping = false;
    for (;;) {
        if (const CTaggedItem* item = file.ReadItem()) {
            skipping = false;
            if (!IsIntItem(item, kWorkspaceTagWindow)) continue;
            bool made = false;
            try {
                made = loader(item->GetInt(), file);
            } catch (...) {
                // Only a window reading its record throws: it stays.
                ++result.windowCount;
                throw;
            }
            if (made) {
                ++result.windowCount;
            } else {
                skipping = true;
            }
            continue;
        }
        if (!skipping || file.HasError()) return true;
        switch (SkipRecordGroup(file, result)) {
            case Skipped::kRecordGroup:
                continue;
            case Skipped::kFinalGroup:
                return false;
            case Skipped::kNoGroup:
                return true;
        }
    }
}

void ReadFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
               const std::function<void()>& beforeWindows, WorkspaceLoadResult& result) {
    const CTaggedItem* first = file.ReadItem();
    if (first != nullptr && IsIntItem(first, kWorkspaceTagVersion)) {
        result.version = first->GetInt();
        result.hasVersion = true;
        file.SetVersion(result.version);
        if (beforeWindows) beforeWindows();
        if (!ReadWindows(file, loader, result)) return;
    }
    file.BeginGroup();
    ReadGroupItems(file, result, true);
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

WorkspaceLoadResult ReadWorkspaceFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
                                       const std::function<void()>& beforeWindows) {
    WorkspaceLoadResult result;
    try {
        ReadFrame(file, loader, beforeWindows, result);
    } catch (const std::exception& e) {
        result.error = "Load Error: " + std::string(e.what()).substr(0, kMaxErrorText);
    }
    return result;
}
