#pragma once

#include <cstdint>
#include <string_view>

// "a.b.c" version triples, as the own server announces the latest and the
// oldest version it accepts. A missing part is 0; a part beyond 16 bits
// stays at 65535 rather than wrapping to a smaller version.
void ParseVersion(std::string_view text, uint16_t* a, uint16_t* b, uint16_t* c);

// 1, 0 or -1 as (a1, b1, c1) is above, equal to or below (a2, b2, c2).
int32_t CompareVersions(uint16_t a1, uint16_t b1, uint16_t c1, uint16_t a2, uint16_t b2,
                        uint16_t c2);
