#pragma once

#include <cstdint>
#include <string_view>

namespace kqocomm {

// The peer version announced in a hello or grant description ("Version
// a.b.c.d", possibly followed by more): 0 for no text, 1.6.2.0 for a text of
// another form, 1.17.0.0 when the first two parts are unusable.
int32_t VersionFromText(std::string_view description);

}  // namespace kqocomm
