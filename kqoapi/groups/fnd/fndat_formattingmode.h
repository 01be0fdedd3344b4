#pragma once

namespace OstraneLP {

// How a member's value is written as text. The low three bits give the type;
// NILLABLE marks a string member carried wrapped in a constructed element of
// its own.
struct fndat_FormattingMode {
    enum {
        DEFAULT = 0,
        DEC = 1,
        HEX = 2,
        BASE64 = 3,
        TEXT = 4,
        TYPE_MASK = 0x7,
        NILLABLE = 0x80000,
    };

    static constexpr int type(int mode) { return mode & TYPE_MASK; }
    static constexpr bool isNillable(int mode) { return (mode & NILLABLE) != 0; }
};

}  // namespace OstraneLP
