#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kqocomm {

// Kind 3: the number of texts, then the texts, each with its NUL (one per field asked).
std::vector<uint8_t> DataReplyBody(std::span<const std::string> texts);

// Kind 37: the number of securities c and of texts per security s, then c x s texts with their
// NULs, security by security. texts.size() must be c x s.
std::vector<uint8_t> SeveralDataReplyBody(std::span<const std::string> texts, int32_t perSecurity);

// One security a look-up found.
struct LookupEntry {
    std::string security;
    std::string name;
    int32_t wordA = 0;
    int32_t wordB = 0;
};

// Kind 13: n, the result word, the n words A, the n words B, the n securities, the n names and
// the closing text, each text with its NUL.
std::vector<uint8_t> LookupReplyBody(std::span<const LookupEntry> entries, int32_t result,
                                     const std::string& closing);

}  // namespace kqocomm
