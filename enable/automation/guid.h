#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace enable {

// A 128-bit interface id as automation writes it: "2026635b-fdae-486e-8c84-5cd38f92e7e7".
struct Guid {
    std::array<std::uint8_t, 16> bytes{};  // in the order the text shows them

    // Reads the 36-character form, with or without braces, digits in any case; nothing for
    // any other text.
    static std::optional<Guid> Parse(std::string_view text);
    // The 36-character form in small letters, without braces.
    std::string ToString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace enable
