#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/server/protocol/data_block.h"

// Where the receiver's bytes come from: the connection's socket, or a test's
// bytes in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Waits for bytes and reads 1 to `size` of them; 0 when the source has
    // ended (closed, failed or stopped) and will give nothing more.
    virtual size_t Read(uint8_t* buffer, size_t size) = 0;
};

// How the receiver reads a reply's body, by its code.
enum class BodyKind {
    kText,     // up to the carriage return
    kBlock,    // a 16-bit length and that many bytes
    kSkipped,  // up to the carriage return, not kept
};
BodyKind BodyKindOf(std::string_view code);

// The longest text body kept, and the logon reply's own (the rest of an
// over-long body is read and dropped up to its carriage return).
inline constexpr size_t kTextBodyMax = 65536;
inline constexpr size_t kLogonReplyMax = 1023;
// The reply head: "CODE,field,field|" with the code and each field bounded.
inline constexpr size_t kCodeMax = 23;
inline constexpr size_t kHeadFieldMax = 31;

struct Reply {
    std::string code;
    BodyKind kind = BodyKind::kSkipped;
    std::string text;       // kText: the body without its carriage return
    bool cut = false;       // kText: the body was longer than its bound
    bool hasBlock = false;  // kBlock: false for a length of 0 (no block)
    DataBlock block;
};

// Reads the own server's replies one at a time, through a buffer, from a
// byte source. Nothing it reads is trusted: every length it holds is bounded.
class ReplyReader {
public:
    enum class Status {
        kReply,      // `reply` holds the next reply
        kEnded,      // the source ended between replies
        kCutShort,   // the source ended inside a reply
        kMalformed,  // the reply breaks the protocol; the stream can't be followed
    };

    explicit ReplyReader(ByteSource& source) : m_source(source) {}

    // Reuses `reply`'s storage. After anything but kReply the reader is done.
    Status Next(Reply& reply);
    // What was wrong, after kCutShort or kMalformed.
    const std::string& Error() const { return m_error; }

private:
    bool Fill();
    bool ReadByte(uint8_t* byte);
    bool ReadExact(uint8_t* into, size_t size);
    // Up to `end` (not kept), at most `max` bytes; false at the end of the
    // source. *tooLong when `end` did not come within `max`.
    bool ReadField(char end, size_t max, std::string* field, bool* tooLong);
    // Up to the carriage return; the first `max` bytes kept.
    bool ReadLine(size_t max, std::string* line, bool* cut);
    Status ReadHead(Reply& reply);
    Status ReadBlock(Reply& reply);
    Status Fail(Status status, std::string error);

    ByteSource& m_source;
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(65536);
    size_t m_begin = 0;
    size_t m_end = 0;
    std::vector<uint8_t> m_blockBytes;
    std::string m_field;
    std::string m_error;
};
