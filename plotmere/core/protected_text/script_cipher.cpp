/*
 * Turns script text into enciphered bytes and back, using the nettle library for MD5 and RC4. Both
 * directions derive the key from the password and run the same cipher over a copy of the input, so
 * password and key length must match.
 */
#include "plotmere/core/protected_text/script_cipher.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include <algorithm>

namespace {

constexpr size_t kShortKeyBytes = 5;

}  // namespace

Md5Hash Md5(std::string_view bytes) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    Md5Hash hash;
    md5_digest(&context, hash.size(), hash.data());
    return hash;
}

void Rc4Crypt(std::span<const uint8_t> key, std::span<uint8_t> data) {
    arcfour_ctx context;
    // Each call starts a fresh stream, so data must be deciphered whole, from its first byte.
    arcfour_set_key(&context, key.size(), key.data());
    arcfour_crypt(&context, data.size(), data.data(), data.data());
}

ScriptKey DeriveScriptKey(std::string_view password, ScriptKeyLength length) {
    ScriptKey key = Md5(password);
    // The zeros stay part of a 16-byte key; a 5-byte key would give a different RC4 stream.
    if (length == ScriptKeyLength::k40Bits) std::fill(key.begin() + kShortKeyBytes, key.end(), 0);
    return key;
}

std::vector<uint8_t> EncipherScript(std::string_view text, std::string_view password,
                                    ScriptKeyLength length) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Added before enciphering, so "AB" becomes three bytes and DecipherScript can find the end.
    bytes.push_back(0);
    Rc4Crypt(DeriveScriptKey(password, length), bytes);
    return bytes;
}

std::string DecipherScript(std::span<const uint8_t> bytes, std::string_view password,
                           ScriptKeyLength length) {
    std::vector<uint8_t> plain(bytes.begin(), bytes.end());
    Rc4Crypt(DeriveScriptKey(password, length), plain);
    const auto end = std::find(plain.begin(), plain.end(), uint8_t{0});
    return std::string(plain.begin(), end);
}
