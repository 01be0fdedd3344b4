/*
 * Keeps an INI file in memory as an ordered list of sections, each with an ordered list of key and
 * value pairs. Load reads the whole file and hands it to Parse, which stores entries through
 * SetString, so file text passes the same name checks as a caller's. Changes stay in memory until
 * Save writes the output of Serialize to a temporary file and puts it in place of the target.
 * Lookups are linear searches that ignore ASCII case.
 */
#include "platform/base/profile_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/file_replacement.h"
#include "platform/base/home_folder.h"

namespace platform {
namespace {

// Only A to Z are folded, so comparisons don't depend on the locale and other bytes must match
// exactly.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because this form of std::equal reads b for the full
    // length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Strips spaces and tabs only; the result is a view into s and must not outlive its text.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // The backslash itself is doubled so that Unescape can tell a real one from an escape:
        // C:\new is stored as C:\\new and reads back unchanged.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // Any other escaped character stands for itself, which turns a doubled backslash into one
        // and drops the backslash before an unknown letter.
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what is done. A return of
        // 0 counts as failure, or the loop might never end.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ProfileStore::ProfileStore(std::string path) : m_path(std::move(path)) {
    std::error_code ec;
    if (std::filesystem::exists(m_path, ec)) Load();
}

bool ProfileStore::Load() {
    // Cleared before the file is opened, so a failed load leaves an empty store and no stale
    // entries.
    m_sections.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return true;
}

bool ProfileStore::Save() const {
    namespace fs = std::filesystem;
    const fs::path target(m_path);
    std::error_code ec;
    // The error code is not examined here: if the folder is still missing, the open below fails
    // and Save returns false.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = TemporaryPathBeside(m_path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The data must reach the disk before the replacement; otherwise a power cut could leave the
    // new name on incomplete contents.
    const bool written = WriteAll(fd, Serialize()) && ::fsync(fd) == 0;
    // Closed whether or not writing succeeded, so the descriptor is not leaked; an error reported
    // only at close also fails the save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        return false;
    }
    return CommitReplacement(temp, m_path);
}

// Replaces all contents. A name that appears again, in any ASCII case, goes into the section or
// key first seen, and the later value wins.
void ProfileStore::Parse(std::string_view text) {
    m_sections.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with CR LF line ends work too. A carriage return that belongs to a value is not
        // lost, since Serialize writes it escaped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
        if (trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // A header without ']' leaves no current section, so the keys below it are skipped and
            // don't land in the section before. For "[net]" close is 4, and the 3 characters from
            // index 1 give "net". Text after the bracket is ignored.
            current = close == std::string_view::npos
                          ? nullptr
                          : &FindOrAdd(Trim(trimmed.substr(1, close - 1)));
            continue;
        }
        // Searched in the untrimmed line so that the value keeps its blanks: "key = v" stores " v"
        // under "key". The first '=' splits, so a value may contain more of them.
        const auto eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        SetString(current->name, key, Unescape(line.substr(eq + 1)));
    }
}

// Writes sections and keys in stored order. Comments and unrecognised lines are not kept by Parse,
// so loading and then saving drops them.
std::string ProfileStore::Serialize() const {
    std::string out;
    for (const Section& section : m_sections) {
        out += '[' + section.name + "]\n";
        for (const auto& [key, value] : section.entries) out += key + '=' + Escape(value) + '\n';
        out += '\n';
    }
    return out;
}

const ProfileStore::Section* ProfileStore::Find(std::string_view section) const {
    for (const Section& s : m_sections) {
        if (SameName(s.name, section)) return &s;
    }
    return nullptr;
}

// The returned reference is good only until another section is added or removed.
ProfileStore::Section& ProfileStore::FindOrAdd(std::string_view section) {
    for (Section& s : m_sections) {
        if (SameName(s.name, section)) return s;
    }
    m_sections.push_back(Section{std::string(section), {}});
    return m_sections.back();
}

std::optional<std::string> ProfileStore::GetString(std::string_view section,
                                                   std::string_view key) const {
    const Section* s = Find(section);
    if (s == nullptr) return std::nullopt;
    for (const auto& [name, value] : s->entries) {
        if (SameName(name, key)) return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> ProfileStore::GetInt(std::string_view section,
                                                 std::string_view key) const {
    const auto text = GetString(section, key);
    if (!text || text->empty()) return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars accepts a minus sign but no plus, so a leading '+' is skipped by hand.
    if (*first == '+') ++first;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be one number in range: "12x", " 12" and values beyond 64 bits all give
    // nullopt.
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

bool ProfileStore::SetString(std::string_view section, std::string_view key,
                             std::string_view value) {
    // Refuses names that Parse would not read back the same. A key "a=b" with value "c" would be
    // written as "a=b=c" and return as key "a" with value "b=c"; a key starting with '[', ';' or
    // '#' would be taken for a header or comment. An empty section name is allowed.
    if (key.empty() || key.find('=') != std::string_view::npos || HasLineBreak(key) ||
        HasLineBreak(section) || section.find(']') != std::string_view::npos || Trim(key) != key ||
        Trim(section) != section || key.front() == '[' || key.front() == ';' ||
        key.front() == '#') {
        return false;
    }
    Section& s = FindOrAdd(section);
    for (auto& [name, stored] : s.entries) {
        if (SameName(name, key)) {
            // Only the value changes; the key keeps its place and its first spelling.
            stored = value;
            return true;
        }
    }
    s.entries.emplace_back(std::string(key), std::string(value));
    return true;
}

bool ProfileStore::SetInt(std::string_view section, std::string_view key, std::int64_t value) {
    return SetString(section, key, std::to_string(value));
}

// Section names are unique in the list, so the first match decides the result. A section stays,
// even when its last key is removed.
bool ProfileStore::RemoveKey(std::string_view section, std::string_view key) {
    for (Section& s : m_sections) {
        if (!SameName(s.name, section)) continue;
        const auto it = std::find_if(s.entries.begin(), s.entries.end(),
                                     [&](const auto& e) { return SameName(e.first, key); });
        if (it == s.entries.end()) return false;
        s.entries.erase(it);
        return true;
    }
    return false;
}

bool ProfileStore::RemoveSection(std::string_view section) {
    const auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                 [&](const Section& s) { return SameName(s.name, section); });
    if (it == m_sections.end()) return false;
    m_sections.erase(it);
    return true;
}

bool ProfileStore::HasSection(std::string_view section) const {
    return Find(section) != nullptr;
}

std::vector<std::string> ProfileStore::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : m_sections) names.push_back(s.name);
    return names;
}

std::vector<std::string> ProfileStore::Keys(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = Find(section)) {
        for (const auto& entry : s->entries) names.push_back(entry.first);
    }
    return names;
}

std::string DefaultConfigFolder() {
    // An empty variable counts as unset; used as it is, it would put the folder directly under the
    // root.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/PlotmereRT";
    }
    return HomeFolder() + "/.config/PlotmereRT";
}

}  // namespace platform
