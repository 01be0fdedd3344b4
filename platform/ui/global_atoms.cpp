/*
 * Gives texts 16-bit numbers from one table shared by the whole process. Two maps must change
 * together: one from atom to entry, one from folded name to atom. Adding goes through the folded
 * map first, so a known name is just counted again; deleting removes both records when the count
 * reaches zero. Each public function holds the table's mutex for its whole body.
 */
#include "platform/ui/global_atoms.h"

#include <cctype>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform::ui {
namespace {

constexpr uint32_t kFirstAtom = 0xC000;
constexpr uint32_t kLastAtom = 0xFFFF;
// 0xFFFF - 0xC000 + 1 = 16384 atoms.
constexpr size_t kCapacity = kLastAtom - kFirstAtom + 1;

struct Entry {
    std::string name;
    uint32_t references = 0;
};

struct AtomTable {
    std::mutex mutex;
    std::map<Atom, Entry> entries;
    std::unordered_map<std::string, Atom> byFoldedName;
    uint32_t next = kFirstAtom;
};

AtomTable& Table() {
    static AtomTable table;
    return table;
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Wraps at the end of the range: 0xFFFF is followed by 0xC000.
uint32_t After(uint32_t atom) {
    return atom == kLastAtom ? kFirstAtom : atom + 1;
}

}  // namespace

Atom GlobalAddAtom(std::string_view name) {
    if (name.empty() || name.size() > kAtomNameMax) return kNoAtom;
    AtomTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::string folded = Folded(name);
    if (const auto found = table.byFoldedName.find(folded); found != table.byFoldedName.end()) {
        ++table.entries[found->second].references;
        return found->second;
    }
    // Also what lets the search below end: with fewer entries than numbers, a free one exists.
    if (table.entries.size() >= kCapacity) return kNoAtom;
    // The next free number after the last one given, so a deleted atom's
    // number is not at once handed to a different name.
    while (table.entries.count(static_cast<Atom>(table.next)) != 0) table.next = After(table.next);
    const auto atom = static_cast<Atom>(table.next);
    table.next = After(table.next);
    // Keeps the first spelling: adding "Foo" and then "foo" leaves the name "Foo" with two
    // references.
    table.entries[atom] = Entry{std::string(name), 1};
    table.byFoldedName.emplace(std::move(folded), atom);
    return atom;
}

std::optional<std::string> GlobalGetAtomName(Atom atom) {
    AtomTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.entries.find(atom);
    if (it == table.entries.end()) return std::nullopt;
    return it->second.name;
}

bool GlobalDeleteAtom(Atom atom) {
    AtomTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.entries.find(atom);
    if (it == table.entries.end()) return false;
    if (--it->second.references == 0) {
        // The name is read from the entry, so this must come before the entry is erased.
        table.byFoldedName.erase(Folded(it->second.name));
        table.entries.erase(it);
    }
    return true;
}

size_t GlobalAtomCount() {
    AtomTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.entries.size();
}

}  // namespace platform::ui
