/*
 * Builds the bodies of data and look-up replies. Each function writes into a fresh vector through
 * a WireWriter, counts and result words first and texts last, and returns that vector.
 */
#include "services/kqocomm/codec/reference_replies.h"

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {

std::vector<uint8_t> DataReplyBody(std::span<const std::string> texts) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) w.CText(text);
    return body;
}

std::vector<uint8_t> SeveralDataReplyBody(std::span<const std::string> texts, int32_t perSecurity) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    // Six texts at three per security give a count of 2. The test for a positive divisor keeps
    // zero from being divided by.
    w.U32(perSecurity > 0 ? static_cast<uint32_t>(texts.size() / static_cast<size_t>(perSecurity))
                          : 0);
    w.I32(perSecurity);
    for (const std::string& text : texts) w.CText(text);
    return body;
}

std::vector<uint8_t> LookupReplyBody(std::span<const LookupEntry> entries, int32_t result,
                                     const std::string& closing) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(entries.size()));
    w.I32(result);
    // Each column has its own loop because all words A must precede the first word B; one merged
    // loop would interleave them.
    for (const LookupEntry& entry : entries) w.I32(entry.wordA);
    for (const LookupEntry& entry : entries) w.I32(entry.wordB);
    for (const LookupEntry& entry : entries) w.CText(entry.security);
    for (const LookupEntry& entry : entries) w.CText(entry.name);
    w.CText(closing);
    return body;
}

}  // namespace kqocomm
