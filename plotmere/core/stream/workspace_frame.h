#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CTaggedFile;

// The outer frame of a workspace file: the version item, one window item per
// window followed by that window's own record, and a final group that ends the
// window list and the file. The final group held the tiling of old files; ours
// holds the checksum of every byte before the checksum item, which readers
// that don't know it pass over.
inline constexpr int32_t kWorkspaceTagVersion = 100;
inline constexpr int32_t kWorkspaceTagWindow = 101;
inline constexpr int32_t kWorkspaceTagArrangement = 214;
inline constexpr int32_t kWorkspaceTagChecksum = 215;
inline constexpr int32_t kWorkspaceVersion = 2000;
// Files of this version or older keep the window arrangement in the final group.
inline constexpr int32_t kWorkspaceLastTiledVersion = 1000;
inline constexpr int32_t kArrangeSideBySide = 1;

struct WorkspaceWindowWriter {
    int32_t kind = 0;  // 1, 5, 8, 9 or 10
    std::function<void(CTaggedFile&)> saveRecord;
};

// Writes the whole frame in the given order; write failures raise
// platform::FileError.
void WriteWorkspaceFrame(CTaggedFile& file, std::span<const WorkspaceWindowWriter> windows);

// Creates the window of the given kind and lets it read its record; the file
// carries the frame's version (GetVersion). Returns whether a window was made;
// when it wasn't (a kind no window exists for, a window that couldn't be made)
// it must have read nothing: the file is damaged for this program and the load
// ends there. A loader that throws (its window refusing its record) has made
// its window, which counts; the load ends there with the error.
using WorkspaceWindowLoader = std::function<bool(int32_t kind, CTaggedFile& file)>;

struct WorkspaceLoadResult {
    int windowCount = 0;
    int32_t version = 0;
    // Read from files of kWorkspaceLastTiledVersion or older; 1 side by side,
    // any other value one above the other.
    int32_t arrangement = kArrangeSideBySide;
    bool hasArrangement = false;  // the file is old enough to ask for tiling
    // The first item was the version item: the file is a workspace.
    bool hasVersion = false;
    // "Load Error: " and the exception's text when loading was cut short.
    std::string error;
    // The frame holds what the reader can't place: a window no window was
    // made for, a group end where the final group should begin, anything but
    // the checksum in a new file's final group, a checksum that doesn't match,
    // or bytes after the final group (the load ended there); or an item in the
    // window list other than a window in a file without a matching checksum
    // (the windows after it were loaded all the same).
    bool damaged = false;
};

// Reads the frame from a file opened for reading. A file whose first item is
// not the version item loads no window and is read as version 0 (its first
// group as the final group). A read error (a damaged or cut-off file) ends
// the list quietly and leaves the file's error flag set; other damage sets
// `damaged`. A file without a checksum (written by an older version) is
// taken on its structure alone. Items in the window list that are no window
// are passed over: a newer writer's in a file whose checksum matches, damage
// in any other; the checksum comes last, so that is settled only once every
// window has been loaded. `beforeWindows`, when
// given, runs once the version item has been read, before the first window:
// a caller replacing its windows closes them there, so a file that is no
// workspace leaves them alone.
WorkspaceLoadResult ReadWorkspaceFrame(CTaggedFile& file, const WorkspaceWindowLoader& loader,
                                       const std::function<void()>& beforeWindows = {});
