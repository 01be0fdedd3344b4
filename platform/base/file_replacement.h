#pragma once

#include <string>

namespace platform {

// Replacing a file whole: the new contents go to a temporary file beside the
// target, which is written, synced to the disk and closed, and then renamed
// over the target by CommitReplacement. Readers see the old file or the new
// one, never a part of either.

// A path in the folder of `path` that no other writer of this machine uses at
// the same time: a hidden name of its own, ".pm-<process id>-<count>.tmp" with
// a count of this process's own, never longer than 40 bytes whatever the
// target's name, so any target a folder can hold can be replaced. Two programs
// (or two threads) replacing the same file each write their own temporary
// file, so neither renames the other's half-written one over the target;
// whichever renames last wins, whole.
std::string TemporaryPathBeside(const std::string& path);

// Renames `temporary` over `path`, then syncs the folder, so that once this
// returns true the new file survives a power cut under its name. Where the
// folder can't be opened for that or its file system can't sync a folder, the
// rename stands unsynced and counts as done. False, with the reason in *error
// when given: when the rename failed, the temporary file is removed and the
// target is as it was; when the folder's sync failed, the target holds the new
// contents already but may come back as the old file after a power cut.
// Nothing removes a temporary file a crashed writer left behind.
bool CommitReplacement(const std::string& temporary, const std::string& path,
                       std::string* error = nullptr);

}  // namespace platform
