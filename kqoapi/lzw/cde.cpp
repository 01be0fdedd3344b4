/*
 * Decompresses LZW data, either whole into a caller's buffer or record by record through a
 * callback. A Decoder reads codes at the table's current width, has the CodeTable expand them into
 * bytes and passes those to a sink, one kind for each form of output. The table belongs to the cde
 * object and is reset for each run, so one object can decode streams in turn but not two at once.
 * cde_create() returns an object only when all its allocations succeed.
 */
#include "kqoapi/lzw/cde.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "kqoapi/lzw/code_reader.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

// kEnded means the input stopped between codes and kCut that it stopped inside one.
// kNoInitialLiteral is a leading clear code with nothing after it.
enum class Outcome { kEnded, kNoInitialLiteral, kBadCode, kCut, kOutputFull };

struct DecodeResult {
    Outcome outcome = Outcome::kEnded;
    int code = 0;
};

// Writes into a buffer of fixed size; a string that does not fit fails the stream.
class BufferSink {
public:
    BufferSink(unsigned char* output, long limit) : m_output(output), m_limit(limit) {}
    // Writes all of the string or none. Comparing with the room left avoids a sum that could
    // overflow.
    bool Put(const unsigned char* text, std::size_t length) {
        if (static_cast<long>(length) > m_limit - m_count) return false;
        std::memcpy(m_output + m_count, text, length);
        m_count += static_cast<long>(length);
        return true;
    }
    long Count() const { return m_count; }

private:
    unsigned char* m_output;
    long m_limit;
    long m_count = 0;
};

// Fills one record at a time and hands each complete one to the callback.
class RecordSink {
public:
    RecordSink(unsigned char* record, long size, CdeRecordCallback callback, void* userData)
        : m_record(record), m_size(size), m_callback(callback), m_userData(userData) {}
    // A string may span records: with size 10, 8 bytes filled and 5 arriving, 2 complete the
    // record and 3 start the next. An incomplete last record is never handed over, though Count()
    // includes it. The size must be above zero or the loop would not end.
    bool Put(const unsigned char* text, std::size_t length) {
        while (length > 0) {
            const auto n = std::min(length, static_cast<std::size_t>(m_size - m_fill));
            std::memcpy(m_record + m_fill, text, n);
            text += n;
            length -= n;
            m_fill += static_cast<long>(n);
            m_total += static_cast<long>(n);
            if (m_fill == m_size) {
                // The same memory is refilled for the next record, so the callback must copy what
                // it wants to keep.
                m_callback(m_record, m_userData);
                m_fill = 0;
            }
        }
        return true;
    }
    long Count() const { return m_total; }

private:
    unsigned char* m_record;
    long m_size;
    CdeRecordCallback m_callback;
    void* m_userData;
    long m_fill = 0;
    long m_total = 0;
};

// Serves a single stream, because m_previous and m_lastFirst carry state from code to code and
// Run() does not reset them.
class Decoder {
public:
    Decoder(CodeTable& table, const unsigned char* input, long inputLength)
        : m_table(table), m_reader(input, static_cast<std::size_t>(inputLength)) {}

    template <typename Sink>
    DecodeResult Run(Sink& sink) {
        // Comes before the first read because the table also sets the width of the codes.
        m_table.Reset();
        int code = 0;
        if (!m_reader.Read(m_table.Width(), code)) return End();
        if (code == kLzwClearCode) {
            // Only a leading clear code has the rest of its byte dropped.
            m_reader.SkipToByteBoundary();
            if (!m_reader.Read(m_table.Width(), code)) {
                if (m_reader.EndedInsideACode()) return {Outcome::kCut, 0};
                return {Outcome::kNoInitialLiteral, 0};
            }
            if (!TakeLiteral(code, sink)) return m_result;
            if (!m_reader.Read(m_table.Width(), code)) return End();
        }
        // Without a leading clear code, the first code arrives here with m_previous at -1, and
        // TakeCode() then adds no entry for it.
        for (;;) {
            if (code == kLzwClearCode) {
                // The reset must precede the read, which uses the new width. The reader does not
                // skip to a byte boundary here.
                m_table.Reset();
                if (!m_reader.Read(m_table.Width(), code)) return End();
                if (!TakeLiteral(code, sink)) return m_result;
            } else if (!TakeCode(code, sink)) {
                return m_result;
            }
            if (!m_reader.Read(m_table.Width(), code)) return End();
        }
    }

private:
    DecodeResult End() const {
        return {m_reader.EndedInsideACode() ? Outcome::kCut : Outcome::kEnded, 0};
    }

    bool Fail(Outcome outcome, int code) {
        m_result = {outcome, code};
        return false;
    }

    // The byte after a clear code starts a fresh string and adds no entry.
    template <typename Sink>
    bool TakeLiteral(int code, Sink& sink) {
        // Right after a clear code there are no strings to refer to, so only a plain byte is
        // valid.
        if (code > 255) return Fail(Outcome::kBadCode, code);
        const auto byte = static_cast<unsigned char>(code);
        if (!sink.Put(&byte, 1)) return Fail(Outcome::kOutputFull, code);
        m_previous = code;
        m_lastFirst = byte;
        return true;
    }

    template <typename Sink>
    bool TakeCode(int code, Sink& sink) {
        const unsigned char* text = nullptr;
        std::size_t length = 0;
        // Expand() needs the state of the preceding code, because in LZW a code may name the entry
        // about to be added: the previous string plus its own first byte.
        if (!m_table.Expand(code, m_previous, m_lastFirst, text, length)) {
            return Fail(Outcome::kBadCode, code);
        }
        if (!sink.Put(text, length)) return Fail(Outcome::kOutputFull, code);
        // The new entry is the previous string plus the first byte of this one: "ab" followed by
        // "cd" adds "abc". text is read again below, so Add() must leave those bytes intact.
        if (m_previous >= 0) m_table.Add(m_previous, text[0]);
        m_previous = code;
        m_lastFirst = text[0];
        return true;
    }

    CodeTable& m_table;
    CodeReader m_reader;
    int m_previous = -1;
    unsigned char m_lastFirst = 0;
    // Set by Fail(), so it has meaning only after a Take method has returned false.
    DecodeResult m_result;
};

bool ValidInput(const unsigned char* input, long inputLength) {
    return inputLength >= 0 && (input != nullptr || inputLength == 0);
}

std::unique_ptr<cde> CreateFailed(const char* part) {
    std::fprintf(stderr, "cde_create() - malloc error for \"%s\": %s\n", part,
                 std::strerror(ENOMEM));
    return nullptr;
}

}  // namespace

long cde::Decompress(const unsigned char* input, long inputLength, unsigned char* output) {
    // A return of 0 can mean a refused call, a failed stream or an empty result.
    if (!Decompresses() || output == nullptr || !ValidInput(input, inputLength)) return 0;
    const bool staged = m_kind == kCdeDecompressStaged;
    // In the staged kind the caller's buffer is touched only after the whole stream has decoded.
    // The direct kind may leave partial output there on failure.
    BufferSink sink(staged ? m_staging.get() : output, m_limit);
    const DecodeResult result = Decoder(m_table, input, inputLength).Run(sink);
    if (result.outcome == Outcome::kNoInitialLiteral) {
        bTrace2("Decompress ending, initial cde_getcode failed.\n");
    }
    if (result.outcome != Outcome::kEnded) return 0;
    // With a limit of 0 there is no staging buffer, and the count check keeps its null pointer
    // away from memcpy().
    if (staged && sink.Count() > 0) std::memcpy(output, m_staging.get(), sink.Count());
    return sink.Count();
}

int cde::DecompressRecords(const unsigned char* input, long inputLength, long recordSize,
                           CdeRecordCallback callback, void* userData) {
    if (!Decompresses()) {
        bTrace2("Decompress failed, wrong cde type.\n");
        return 0;
    }
    if (recordSize <= 0 || callback == nullptr || !ValidInput(input, inputLength)) return 0;
    std::unique_ptr<unsigned char[]> record(new (std::nothrow) unsigned char[recordSize]);
    if (!record) return 0;
    RecordSink sink(record.get(), recordSize, callback, userData);
    const DecodeResult result = Decoder(m_table, input, inputLength).Run(sink);
    if (result.outcome == Outcome::kBadCode) {
        bTrace2("Decompress ending, code = %i, loopcount = 0.  Size %li\n", result.code,
                sink.Count());
    }
    // A lone clear code counts as success here, while Decompress() returns 0 for it. Records
    // handed over before a failure are not taken back.
    return result.outcome == Outcome::kEnded || result.outcome == Outcome::kNoInitialLiteral;
}

std::unique_ptr<cde> cde_create(int kind, int bits, long limit) {
    // The range check relies on the kinds being consecutive numbers between these two.
    if (kind < kCdeCompressStaged || kind > kCdeDecompress || limit < 0) return nullptr;
    // Too many bits are lowered to the maximum, but too few are refused.
    bits = std::min(bits, kLzwMaxWidth);
    if (bits < kLzwFirstWidth) return nullptr;
    std::unique_ptr<cde> object(new (std::nothrow) cde(kind, bits, limit));
    if (!object) return CreateFailed("cde");
    const bool staged = kind == kCdeCompressStaged || kind == kCdeDecompressStaged;
    if (staged && limit > 0) {
        object->m_staging.reset(new (std::nothrow) unsigned char[limit]);
        if (!object->m_staging) return CreateFailed("cde->tbuf");
    }
    // Allocate() returns null on success and otherwise the name of the part that failed. Returning
    // early destroys the half-built object.
    if (const char* part = object->m_table.Allocate()) return CreateFailed(part);
    return object;
}

}  // namespace kqoapi
