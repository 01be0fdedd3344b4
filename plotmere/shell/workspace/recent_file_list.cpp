/*
 * Keeps a list of file paths, newest first, and carries it to and from a profile and into a menu.
 * Add and Remove edit m_paths and set m_changed, while ReadList replaces the list and clears that
 * mark. An entry's index ties everything together: its profile key is numbered index + 1 and its
 * menu command is the first command plus the index.
 */
#include "plotmere/shell/workspace/recent_file_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/profile_store.h"
#include "platform/ui/menu.h"

namespace {

// The popup holding the command and the item's position in it.
platform::ui::Menu* FindPopupOf(platform::ui::Menu& menu, uint32_t id, int32_t& position) {
    // Searches depth first through nested popups. The position is set only when the item is found.
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        platform::ui::Menu::Item& item = *menu.ItemAt(i);
        if (!item.IsPopup() && !item.separator && item.id == id) {
            position = i;
            return &menu;
        }
        if (item.IsPopup()) {
            if (platform::ui::Menu* found = FindPopupOf(*item.popup, id, position)) return found;
        }
    }
    return nullptr;
}

}  // namespace

CRecentFileList::CRecentFileList(uint32_t firstCommand, std::string section,
                                 std::string entryFormat, int32_t size, int32_t displayLength)
    : m_firstCommand(firstCommand),
      m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)),
      m_size(size),
      m_displayLength(displayLength) {}

std::string CRecentFileList::KeyOf(int32_t index) const {
    char key[64];
    // The format must take exactly one int. Index 0 with "File%d" gives "File1".
    std::snprintf(key, sizeof key, m_entryFormat.c_str(), index + 1);
    return key;
}

void CRecentFileList::ReadList(const platform::ProfileStore& profile) {
    m_paths.clear();
    m_changed = false;
    for (int32_t i = 0; i < m_size; ++i) {
        std::string path = profile.GetString(m_section, KeyOf(i)).value_or("");
        // Missing and empty entries are skipped, so gaps close up: File1 and File3 alone become
        // indexes 0 and 1.
        if (!path.empty()) m_paths.push_back(std::move(path));
    }
}

void CRecentFileList::WriteList(platform::ProfileStore& profile) const {
    for (int32_t i = 0; i < m_size; ++i) {
        if (i < GetCount()) {
            profile.SetString(m_section, KeyOf(i), m_paths[static_cast<size_t>(i)]);
        } else {
            // Removing the keys past the end keeps a list that has shrunk from bringing back old
            // paths at the next read.
            profile.RemoveKey(m_section, KeyOf(i));
        }
    }
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    m_changed = true;
    // The old copy goes first, so a path added again moves to the front and pushes nothing out.
    // Paths are compared exactly, including case.
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_size) m_paths.resize(static_cast<size_t>(m_size));
}

void CRecentFileList::Remove(int32_t index) {
    if (index < 0 || index >= GetCount()) return;
    m_changed = true;
    m_paths.erase(m_paths.begin() + index);
}

int32_t CRecentFileList::IndexOf(const std::string& path) const {
    const auto it = std::find(m_paths.begin(), m_paths.end(), path);
    return it == m_paths.end() ? -1 : static_cast<int32_t>(it - m_paths.begin());
}

std::string CRecentFileList::GetPath(int32_t index) const {
    return index >= 0 && index < GetCount() ? m_paths[static_cast<size_t>(index)] : std::string();
}

// "/home/.../QPM User Files/Trend.pmw": the first folder, then as many of
// the last ones as fit.
std::string CRecentFileList::GetDisplayName(int32_t index) const {
    const std::string path = GetPath(index);
    const size_t limit = static_cast<size_t>(std::max(m_displayLength, 1));
    if (path.size() <= limit) return path;
    const size_t nameStart = path.rfind('/') + 1;  // npos + 1 is 0
    const std::string name = path.substr(nameStart);
    const size_t rootEnd = path.find('/', 1);
    if (rootEnd != std::string::npos && rootEnd < nameStart) {
        const std::string root = path.substr(0, rootEnd) + "/...";
        // Tails are tried from the longest, so the first that fits keeps the most folders. For a
        // path of 43 characters, a limit of 30 and the root "/home/..." of 9, the slash at 9 gives
        // 43 and the slash at 24 gives 28, which fits.
        for (size_t tail = path.find('/', rootEnd + 1);
             tail != std::string::npos && tail < nameStart; tail = path.find('/', tail + 1)) {
            if (root.size() + path.size() - tail <= limit) return root + path.substr(tail);
        }
        if (root.size() + 1 + name.size() <= limit) return root + "/" + name;
    }
    // The bare file name is the last resort and comes back whole, even when it is longer than the
    // limit.
    return name;
}

void CRecentFileList::UpdateMenu(platform::ui::Menu& menu) const {
    int32_t position = -1;
    platform::ui::Menu* popup = FindPopupOf(menu, m_firstCommand, position);
    if (popup == nullptr) return;
    // The text is remembered before the item is removed, because later updates may find a path in
    // its place.
    if (m_emptyText.empty()) m_emptyText = popup->ItemAt(position)->text;
    // Runs backwards so that a removal does not shift the items still to be visited.
    for (int32_t i = popup->GetItemCount() - 1; i >= 0; --i) {
        const platform::ui::Menu::Item& item = *popup->ItemAt(i);
        const bool ours = !item.IsPopup() && !item.separator && item.id >= m_firstCommand &&
                          item.id < m_firstCommand + static_cast<uint32_t>(m_size);
        if (ours) popup->RemoveItem(i);
    }
    if (GetCount() == 0) {
        // The placeholder takes the first command again, so the next update can find its place by
        // that id.
        popup->InsertItem(position, m_firstCommand, m_emptyText);
        return;
    }
    for (int32_t i = 0; i < GetCount(); ++i) {
        const std::string text =
            "&" + std::to_string(i + 1) + " " + platform::ui::LiteralMenuText(GetDisplayName(i));
        popup->InsertItem(position + i, m_firstCommand + static_cast<uint32_t>(i), text);
    }
}
