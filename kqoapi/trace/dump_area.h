#pragma once

#include <cstdint>

namespace kqoapi {

// Hex dump through the trace: a heading, then 16 bytes a line as hexadecimal and as text.
void DumpArea(std::uint32_t category, const void* address, long size);

}  // namespace kqoapi
