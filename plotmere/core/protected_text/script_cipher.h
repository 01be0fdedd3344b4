#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cipher of protected script files: RC4 keyed from the MD5 hash of the
// password, as the desktop platform's cryptographic provider derives it. That
// provider's default RC4 key is 40 bits long: the first 5 bytes of the hash
// followed by 11 zero bytes; a provider set to 128 bits keys with the whole
// hash. Files made under either exist, so both can be derived.
enum class ScriptKeyLength { k40Bits, k128Bits };

using Md5Hash = std::array<uint8_t, 16>;
using ScriptKey = std::array<uint8_t, 16>;

Md5Hash Md5(std::string_view bytes);
// Enciphers or deciphers in place (the stream is its own inverse).
void Rc4Crypt(std::span<const uint8_t> key, std::span<uint8_t> data);

ScriptKey DeriveScriptKey(std::string_view password, ScriptKeyLength length);

// The text and its terminating NUL as one RC4 stream: a protected file's bytes.
std::vector<uint8_t> EncipherScript(std::string_view text, std::string_view password,
                                    ScriptKeyLength length);
// The deciphered text up to its first NUL; a wrong password deciphers to
// noise that may hold none, so the text then ends with the bytes.
std::string DecipherScript(std::span<const uint8_t> bytes, std::string_view password,
                           ScriptKeyLength length);
