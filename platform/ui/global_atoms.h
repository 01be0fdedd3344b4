#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// The window system's global atom table: a short text behind a 16-bit number,
// so a posted message can carry a text in its lParam. Any thread may add,
// read and delete. Names compare without regard to ASCII case; adding a name
// present already counts it once more and returns the same atom.
using Atom = uint16_t;
inline constexpr Atom kNoAtom = 0;
// The table is bounded: atoms run from 0xC000 to 0xFFFF and names hold at
// most 255 bytes.
inline constexpr size_t kAtomNameMax = 255;

// kNoAtom for an empty or over-long name, or when the table is full.
Atom GlobalAddAtom(std::string_view name);
// The name, or nothing for an atom not in the table.
std::optional<std::string> GlobalGetAtomName(Atom atom);
// Takes one count away; the atom goes with its last. False for an atom not in
// the table.
bool GlobalDeleteAtom(Atom atom);
size_t GlobalAtomCount();

}  // namespace platform::ui
