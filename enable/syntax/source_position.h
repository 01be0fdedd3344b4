#pragma once

namespace enable {

// Where something stands in a script: the source unit (the order in which texts were added to a
// program, the prelude first), the 1-based line and the 1-based column, counted in bytes (one
// byte a character). LF, CRLF and a lone CR each end one line.
struct SourcePosition {
    int unit = 0;
    int line = 1;
    int column = 1;

    friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// Text order within one unit, then unit order.
inline bool operator<(const SourcePosition& a, const SourcePosition& b) {
    if (a.unit != b.unit) return a.unit < b.unit;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
}

}  // namespace enable
