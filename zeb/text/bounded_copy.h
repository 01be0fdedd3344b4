#pragma once

#include <cstdint>
#include <string_view>

namespace zeb {

// Copies at most `length` bytes of text into buffer as strncpy does: the rest of the buffer is
// filled with zeros, and a text that fills the buffer is left unterminated (callers of the
// interface size their buffers for that). Nothing is written to a null buffer or for a length
// of 0 or less.
void CopyBounded(std::string_view text, char* buffer, std::int32_t length);

}  // namespace zeb
