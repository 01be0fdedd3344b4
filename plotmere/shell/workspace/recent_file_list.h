#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class ProfileStore;
}
namespace platform::ui {
class Menu;
}

// The files opened last, most recent first, as the profile keeps them
// ("File1", "File2", ... in their section) and the File menu shows them
// (commands from the first one up, "&1 " and the abbreviated path).
class CRecentFileList {
public:
    CRecentFileList(uint32_t firstCommand, std::string section, std::string entryFormat,
                    int32_t size, int32_t displayLength);

    // Replaces the list with the profile's entries; empty ones are skipped.
    void ReadList(const platform::ProfileStore& profile);
    // Writes every entry, and removes the keys of entries no longer there.
    void WriteList(platform::ProfileStore& profile) const;

    // To the top; an entry of the same path moves up, the oldest beyond the
    // list's size goes.
    void Add(const std::string& path);
    // Nothing outside the list.
    void Remove(int32_t index);
    // -1 when the path isn't listed.
    int32_t IndexOf(const std::string& path) const;

    int32_t GetCount() const { return static_cast<int32_t>(m_paths.size()); }
    // Changed by Add or Remove since it was read.
    bool IsChanged() const { return m_changed; }
    // Empty outside the list.
    std::string GetPath(int32_t index) const;
    // The path as the menu shows it, at most the display length: folders
    // from the middle give way to "...", then only the file's name remains.
    std::string GetDisplayName(int32_t index) const;

    // Replaces the menu's entries (the items of the list's commands, found
    // in any popup) with the list's; an empty list leaves one item, the
    // first command, with the text it had.
    void UpdateMenu(platform::ui::Menu& menu) const;

private:
    std::string KeyOf(int32_t index) const;

    uint32_t m_firstCommand;
    std::string m_section;
    std::string m_entryFormat;
    int32_t m_size;
    int32_t m_displayLength;
    std::vector<std::string> m_paths;
    bool m_changed = false;
    // The first command's text while the list is empty.
    mutable std::string m_emptyText;
};
