#pragma once

#include <cstddef>

namespace enable {

// Bounds on what the front end accepts, so that no text, however made, can exhaust the C++ stack
// or memory: walking a tree the parser built never recurses deeper than these.

// Parentheses, argument lists, unary operators and blocks nested in one another.
inline constexpr int kMaxNestingDepth = 256;

// The height of an expression tree; long chains of binary operators and member calls count too.
inline constexpr int kMaxExpressionHeight = 1024;

// Dimensions of one array, as many as the language's arrays may have.
inline constexpr std::size_t kMaxDimensions = 60;

// Bytes of one source text.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{1} << 20;

// Characters of one name.
inline constexpr std::size_t kMaxNameLength = 255;

// Diagnostics of one text; parsing ends when this many are found.
inline constexpr std::size_t kMaxDiagnostics = 100;

}  // namespace enable
