#include "plotmere/core/stream/workspace_frame.h"

#include <exception>

#include "plotmere/core/stream/tagged_file.h"

namespace {

// The message box of the load error shows at most this much of the exception's text.
constexpr size_t kMaxErrorText = 256;

bool IsIntItem(const CTaggedItem* item, int32_t tag) {
    return item->GetTag() == tag && item->GetType() == CTaggedItem::kInt;
}

// What only the end of the file can settle: an item in the window list that is
// no window is a newer writer's in an intact file, and damage in any other (a
// window item with one bit changed reads as such an item). The checksum comes
// last, so the windows after such an item are loaded before that is known.
struct Unsettled {
    bool passedOver = false;
    bool checksumMatched = false;
};

// The final group ends the file. Old files keep their arrangement (and
// whatever else they held) there; a new file holds its checksum only.
void ReadFinalGroup(CTaggedFile& file, WorkspaceLoadResult& result, Unsettled& unsettled) {
    const bool old = result.version <= kWorkspaceLastTiledVersion;
    if (old) result.hasArrangement = true;
    file.BeginGroup();
    for (;;) {
        const uint32_t checksum = file.GetChecksum();
        const CTaggedItem* item = file.ReadItem();
        if (item == nullptr) break;
        if (IsIntItem(item, kWorkspaceTagChecksum)) {
            const bool matched = static_cast<uint32_t>(item->GetInt()) == checksum;
            unsettled.checksumMatched = matched;
            if (!matched) result.damaged = true;
        } else if (old && IsIntItem(item, kWorkspaceTagArrangement)) {
            result.arrangement = item->GetInt();
        } else if (!old) {
            result.damaged = true;
        }
    }
    if (file.AtNestedGroup()) result.damaged = true;
    file.EndGroup();
    // What follows a file that is no workspace is none of the reader's business.
    if (result.hasVersion && !file.HasError() && !file.AtEnd()) result.damaged = true;
}

// The window list ends where ReadItem meets the final group's begin byte.
// False when the load ends in the list: damage, or a read error the file's
// flag tells.
bool ReadWindows(CTaggedFile& file, const WorkspaceWindowLoader& loader,
                 WorkspaceLoadResult& result, Unsettled& unsettled) {
    for (;;) {
        const CTaggedItem* item = file.ReadItem();
        if (item == nullptr) {
            if (file.HasError()) return false;
            if (file.AtNestedGroup()) return true;
            result.damaged = true;  // a group end outside any group
            return false;
        }
        if (!IsIntItem(item, kWorkspaceTagWindow)) {
            unsettled.passedOver = true;
            continue;
        }
        bool made = false;
        try {
            made = loader(item->GetInt(), file);
        } catch (...) {
            // Only a window reading its record throws: it stays.
            ++result.windowCount;
            throw;
        }
        // The record of a window that wasn't made has a layout only its own
        // kind knows: nothing after it can be placed.
        if (!made) {
            result.damaged = true;
            return false;
        }
        ++result.windowCount;
    }
}

void ReadFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
               const std::function<void()>& beforeWindows, WorkspaceLoadResult& result,
               Unsettled& unsettled) {
    const CTaggedItem* first = file.ReadItem();
    if (first != nullptr && IsIntItem(first, kWorkspaceTagVersion)) {
        result.version = first->GetInt();
        result.hasVersion = true;
        file.SetVersion(result.version);
        if (beforeWindows) beforeWindows();
        if (!ReadWindows(file, loader, result, unsettled)) return;
    }
    ReadFinalGroup(file, result, unsettled);
}

}  // namespace

void WriteWorkspaceFrame(CTaggedFile& file, std::span<const WorkspaceWindowWriter> windows) {
    file.WriteInt(kWorkspaceTagVersion, kWorkspaceVersion);
    for (const WorkspaceWindowWriter& window : windows) {
        file.WriteInt(kWorkspaceTagWindow, window.kind);
        if (window.saveRecord) window.saveRecord(file);
    }
    file.BeginGroup();
    file.WriteInt(kWorkspaceTagChecksum, static_cast<int32_t>(file.GetChecksum()));
    file.EndGroup();
}

WorkspaceLoadResult ReadWorkspaceFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
                                       const std::function<void()>& beforeWindows) {
    WorkspaceLoadResult result;
    Unsettled unsettled;
    try {
        ReadFrame(file, loader, beforeWindows, result, unsettled);
    } catch (const std::exception& e) {
        result.error = "Load Error: " + std::string(e.what()).substr(0, kMaxErrorText);
    }
    if (unsettled.passedOver && !unsettled.checksumMatched) result.damaged = true;
    return result;
}
