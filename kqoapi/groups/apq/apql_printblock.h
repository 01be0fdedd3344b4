#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

// The bracketed layout the logger manager's settings print in: "[", the
// lines one level deeper, then "]" at the block's level. Each line and
// bracket ends in a newline, or in a space when spacesPerLevel is negative. A
// negative level indents nothing before the "[" and counts as its absolute
// value. A stream already failed at the opening gets nothing at all.
class apql_PrintBlock {
public:
    apql_PrintBlock(std::ostream& stream, int level, int spacesPerLevel)
        : d_stream(stream),
          d_level(level < 0 ? -level : level),
          d_spacesPerLevel(spacesPerLevel),
          d_active(!stream.fail()) {
        if (!d_active) return;
        if (level >= 0) fndu_Print::indent(d_stream, d_level, d_spacesPerLevel);
        d_stream << '[' << separator();
    }
    apql_PrintBlock(const apql_PrintBlock&) = delete;
    apql_PrintBlock& operator=(const apql_PrintBlock&) = delete;

    // The label and the value on a line of their own.
    template <class VALUE>
    void line(const char* label, const VALUE& value) {
        if (!d_active) return;
        fndu_Print::indent(d_stream, innerLevel(), d_spacesPerLevel);
        d_stream << label << value << separator();
    }
    // Where a nested value prints; false when nothing is to be written.
    bool isActive() const { return d_active; }
    int innerLevel() const { return d_level + 1; }
    int spacesPerLevel() const { return d_spacesPerLevel; }

    std::ostream& close() {
        if (!d_active) return d_stream;
        fndu_Print::indent(d_stream, d_level, d_spacesPerLevel);
        return d_stream << ']' << separator();
    }

private:
    char separator() const { return d_spacesPerLevel < 0 ? ' ' : '\n'; }

    std::ostream& d_stream;
    int d_level;
    int d_spacesPerLevel;
    bool d_active;
};

}  // namespace OstraneLP
