#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An INI-style file of sections holding keys with string or integer values: the stand-in for
// the registry and the program's profile. Section and key names compare without regard to
// ASCII case, as registry and profile names do, and keep the case they were first written with.
// Values are stored verbatim except that backslash, line feed and carriage return are escaped,
// so any text survives a save and load.
class ProfileStore {
public:
    // Reads the file when it exists; a missing file gives an empty store.
    explicit ProfileStore(std::string path);

    const std::string& Path() const { return m_path; }

    // Replaces the contents with the file's; false (and an empty store) when it can't be read.
    bool Load();
    // Writes a temporary file of its own beside the target and renames it over the target
    // (file_replacement.h), so a reader sees either the old or the new contents, never a
    // half-written file, and a save that returned true survives a power cut. The file is
    // readable and writable by its owner only: it may hold passwords.
    bool Save() const;

    std::optional<std::string> GetString(std::string_view section, std::string_view key) const;
    // Decimal text with an optional sign; nullopt when absent or not a whole number.
    std::optional<std::int64_t> GetInt(std::string_view section, std::string_view key) const;

    // False when a name can't be stored: an empty key, a key holding '=' or a line break, a
    // section holding ']' or a line break.
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, std::int64_t value);

    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

    bool HasSection(std::string_view section) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Parses INI text; lines that are neither a section, a key nor a comment are skipped.
    void Parse(std::string_view text);
    std::string Serialize() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    const Section* Find(std::string_view section) const;
    Section& FindOrAdd(std::string_view section);

    std::string m_path;
    std::vector<Section> m_sections;
};

// The user's configuration folder for PlotmereRT ("$XDG_CONFIG_HOME/PlotmereRT", else
// "$HOME/.config/PlotmereRT"), without a trailing separator.
std::string DefaultConfigFolder();

}  // namespace platform
