/*
 * Splits a byte stream into replies. Next reads the head, picks the body's form from the code,
 * then reads either a carriage-return-ended text or a length-prefixed block that ParseDataBlock
 * decodes. All reading goes through one buffer that Fill replenishes, so a reply may straddle any
 * number of source reads. Each step must consume exactly its own bytes, because the next reply is
 * found only by where the last one stopped.
 */
#include "plotmere/server/protocol/reply_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<std::string_view, 8> kBlockCodes = {"DSB",  "XID",  "XSID", "XGID",
                                                         "XS2K", "XC2K", "XG2K", "XSEA"};
constexpr std::array<std::string_view, 15> kTextCodes = {"LRE",  "XGS", "XQD", "XRD", "XRND",
                                                         "XRL",  "XSL", "XYL", "XGL", "XIL",
                                                         "XICL", "XEL", "XZD", "XBD", "XSTAT"};

// Bytes from 0x80 up fail whether char is signed or not: as signed they are negative, as unsigned
// they exceed 0x7F.
bool IsCodeCharacter(char c) {
    return c > ' ' && c < 0x7F;
}

}  // namespace

BodyKind BodyKindOf(std::string_view code) {
    if (std::find(kBlockCodes.begin(), kBlockCodes.end(), code) != kBlockCodes.end())
        return BodyKind::kBlock;
    if (std::find(kTextCodes.begin(), kTextCodes.end(), code) != kTextCodes.end())
        return BodyKind::kText;
    // An unlisted code is not an error: its body is read as a line and dropped, which keeps the
    // stream in step.
    return BodyKind::kSkipped;
}

ReplyReader::Status ReplyReader::Next(Reply& reply) {
    const Status head = ReadHead(reply);
    if (head != Status::kReply) return head;
    reply.kind = BodyKindOf(reply.code);
    // The caller's Reply is reused, so the marks of the previous reply must go. The block itself
    // is not cleared here; hasBlock tells whether it belongs to this reply.
    reply.text.clear();
    reply.cut = false;
    reply.hasBlock = false;
    if (reply.kind == BodyKind::kBlock) return ReadBlock(reply);
    const size_t max = reply.kind == BodyKind::kSkipped ? 0
                       : reply.code == "LRE"            ? kLogonReplyMax
                                                        : kTextBodyMax;
    bool cut = false;
    if (!ReadLine(max, &reply.text, &cut))
        return Fail(Status::kCutShort, "The server's " + reply.code + " reply was cut short.");
    // A skipped body is read with a bound of 0, so ReadLine reports any non-empty one as cut; that
    // says nothing useful and is masked out.
    reply.cut = cut && reply.kind == BodyKind::kText;
    return Status::kReply;
}

ReplyReader::Status ReplyReader::ReadHead(Reply& reply) {
    // The source may end cleanly between replies, not inside one.
    if (!Fill()) return Status::kEnded;
    bool tooLong = false;
    if (!ReadField(',', kCodeMax, &reply.code, &tooLong))
        return Fail(Status::kCutShort, "The server's reply was cut short.");
    // The characters are checked before the code is used in any error text.
    if (tooLong || reply.code.empty() ||
        !std::all_of(reply.code.begin(), reply.code.end(), IsCodeCharacter)) {
        return Fail(Status::kMalformed, "The server sent a reply without a valid code.");
    }
    // The two head fields are read only to get past them and check their length; both land in
    // m_field and are not passed on.
    for (const char end : {',', '|'}) {
        if (!ReadField(end, kHeadFieldMax, &m_field, &tooLong))
            return Fail(Status::kCutShort, "The server's " + reply.code + " reply was cut short.");
        if (tooLong)
            return Fail(Status::kMalformed,
                        "The server's " + reply.code + " reply has a malformed head.");
    }
    return Status::kReply;
}

ReplyReader::Status ReplyReader::ReadBlock(Reply& reply) {
    uint8_t length[2] = {};
    if (!ReadExact(length, sizeof length))
        return Fail(Status::kCutShort, "The server's " + reply.code + " block was cut short.");
    // High byte first: 0x01 0x2C is 300. Two bytes limit a block to 65535, which bounds the resize
    // below.
    const size_t size = (size_t{length[0]} << 8) | length[1];
    if (size == 0) return Status::kReply;
    m_blockBytes.resize(size);
    if (!ReadExact(m_blockBytes.data(), size))
        return Fail(Status::kCutShort, "The server's " + reply.code + " block was cut short.");
    if (!ParseDataBlock(m_blockBytes, &reply.block))
        return Fail(Status::kMalformed, "The server sent a malformed " + reply.code + " block.");
    reply.hasBlock = true;
    return Status::kReply;
}

ReplyReader::Status ReplyReader::Fail(Status status, std::string error) {
    m_error = std::move(error);
    return status;
}

bool ReplyReader::Fill() {
    // Refills only once the buffer is used up, since reading starts again at its front and would
    // overwrite unread bytes.
    if (m_begin < m_end) return true;
    m_begin = 0;
    m_end = m_source.Read(m_buffer.data(), m_buffer.size());
    return m_end > 0;
}

bool ReplyReader::ReadByte(uint8_t* byte) {
    if (!Fill()) return false;
    *byte = m_buffer[m_begin++];
    return true;
}

bool ReplyReader::ReadExact(uint8_t* into, size_t size) {
    while (size > 0) {
        if (!Fill()) return false;
        // Takes what the buffer holds and loops for the rest: with 300 bytes wanted and 120
        // buffered, it copies 120, refills and goes on for 180.
        const size_t take = std::min(size, m_end - m_begin);
        std::memcpy(into, m_buffer.data() + m_begin, take);
        m_begin += take;
        into += take;
        size -= take;
    }
    return true;
}

bool ReplyReader::ReadField(char end, size_t max, std::string* field, bool* tooLong) {
    field->clear();
    *tooLong = false;
    for (;;) {
        uint8_t byte = 0;
        if (!ReadByte(&byte)) return false;
        if (static_cast<char>(byte) == end) return true;
        // Tested after the end character, so a field of exactly max bytes is still accepted. The
        // byte that breaks the bound is already consumed, so the caller can't resume from here.
        if (field->size() == max) {
            *tooLong = true;
            return true;
        }
        field->push_back(static_cast<char>(byte));
    }
}

bool ReplyReader::ReadLine(size_t max, std::string* line, bool* cut) {
    for (;;) {
        if (!Fill()) return false;
        const uint8_t* begin = m_buffer.data() + m_begin;
        const size_t available = m_end - m_begin;
        const auto* cr = static_cast<const uint8_t*>(std::memchr(begin, '\r', available));
        const size_t length = cr != nullptr ? static_cast<size_t>(cr - begin) : available;
        // What may still be kept, never below 0. With max 1023 and 1000 bytes already in line, a
        // further 100 without a carriage return adds 23, and the other 77 are dropped.
        const size_t room = max - std::min(max, line->size());
        const size_t keep = std::min(room, length);
        line->append(reinterpret_cast<const char*>(begin), keep);
        if (keep < length) *cut = true;
        // Moves past the dropped bytes as well as the kept ones; otherwise they would be read as
        // the start of the next reply.
        m_begin += length;
        if (cr != nullptr) {
            // The carriage return is consumed but not kept.
            ++m_begin;
            return true;
        }
    }
}
