/*
 * Copies text into a fixed-size field and zero-fills what remains.
 */
#include "zeb/text/bounded_copy.h"

#include <algorithm>
#include <cstring>

namespace zeb {

void CopyBounded(std::string_view text, char* buffer, std::int32_t length) {
    if (buffer == nullptr || length <= 0) return;
    // Converted only after the check above: a negative length would become a huge size.
    const std::size_t size = static_cast<std::size_t>(length);
    const std::size_t copied = std::min(text.size(), size);
    std::memcpy(buffer, text.data(), copied);
    std::memset(buffer + copied, 0, size - copied);
}

}  // namespace zeb
