/*
 * Writes a memory area to the trace as lines of offset, hexadecimal digits and text. DumpArea
 * checks the category once for the whole dump, because bTrace2, which writes the lines, checks
 * none.
 */
#include "kqoapi/trace/dump_area.h"

#include <algorithm>
#include <string>

#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr long kBytesPerLine = 16;
// Two digits a byte and a blank after every fourth byte.
constexpr std::size_t kHexWidth = kBytesPerLine * 2 + kBytesPerLine / 4;

void DumpLine(const unsigned char* bytes, long offset, long count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    std::string text;
    for (long i = 0; i < count; ++i) {
        const unsigned char b = bytes[offset + i];
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0f];
        if (i % 4 == 3) hex += ' ';
        // Only printable ASCII is kept, so a zero octet can't end the text early in the %s below.
        text += (b >= 0x20 && b < 0x7f) ? static_cast<char>(b) : '.';
    }
    // Pads a short last line so that its text column lines up: 5 bytes give 11 characters, filled
    // up to 36.
    hex.resize(kHexWidth, ' ');
    bTrace2("%08x: %s:*%s*\n", static_cast<unsigned>(offset), hex.c_str(), text.c_str());
}

}  // namespace

void DumpArea(std::uint32_t category, const void* address, long size) {
    if (!TraceEnabled(category) || size <= 0 || address == nullptr) return;
    bTrace2("DumpArea: %li bytes at %p \n", size, address);
    const auto* bytes = static_cast<const unsigned char*>(address);
    for (long offset = 0; offset < size; offset += kBytesPerLine) {
        DumpLine(bytes, offset, std::min(kBytesPerLine, size - offset));
    }
}

}  // namespace kqoapi
