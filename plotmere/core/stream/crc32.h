#pragma once

#include <cstdint>
#include <span>

// The CRC-32 of IEEE 802.3 (as zip and PNG use it). Feeding a file in pieces,
// each call given the previous result, gives the CRC of the whole; the CRC of
// nothing is 0. It catches every single-bit change and every burst of up to
// 32 bits, which is what a tagged file's checksum item is there for.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);
