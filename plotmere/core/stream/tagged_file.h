#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/binary_file.h"
#include "plotmere/core/stream/tagged_item.h"

// The program's own binary file format: a flat sequence of tagged items and
// untagged group markers. Each owner writes its record as a group and reads it
// back with the same brackets; the reader skips whatever items and groups it
// does not know, so older and newer versions read each other's files.
//
// Writing: every Write* and group marker goes straight to the file; a failing
// write raises platform::FileError to the caller.
// Reading: file errors and short reads never raise; they set the sticky error
// flag, after which ReadItem returns null and the group calls do nothing.
class CTaggedFile {
public:
    static constexpr int kModeWrite = 0;
    static constexpr int kModeRead = 1;
    static constexpr uint8_t kGroupBegin = 254;
    static constexpr uint8_t kGroupEnd = 255;

    CTaggedFile();
    ~CTaggedFile();
    CTaggedFile(const CTaggedFile&) = delete;
    CTaggedFile& operator=(const CTaggedFile&) = delete;

    // Mode 1 opens an existing file for reading and resets the reader's state;
    // mode 0 creates or truncates the file. Returns false on failure with the
    // reason in *error when given (a failed read open also sets the error flag).
    bool Open(const std::string& path, int mode, std::string* error = nullptr);
    // Flushes and closes; raises platform::FileError when the flush fails.
    void Close();
    // Writing: puts everything written so far on the disk; raises
    // platform::FileError when that fails.
    void Sync();
    bool IsOpen() const;
    const std::string& GetPath() const { return m_path; }
    int GetMode() const { return m_mode; }

    // The format version of the file being read, stored by whoever read the
    // version item (the workspace reader, a layout reader) for the loaders of
    // the records inside, which pick the record layout by it.
    int32_t GetVersion() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }

    // Writer.
    void WriteBlob(int32_t tag, const void* data, size_t length);
    void WriteInt(int32_t tag, int32_t value);
    void WriteDouble(int32_t tag, double value);
    // One length byte: a text longer than 255 characters is cut to its first 255.
    void WriteString(int32_t tag, std::string_view text);
    void WriteLongString(int32_t tag, std::string_view text);

    // Writing: the group marker. Reading: enter the next group of the current
    // one, or leave the current group skipping what was not read. A group the
    // file doesn't hold (written by an older version) reads as empty.
    void BeginGroup();
    void EndGroup();

    // The next item of the current group, or null at the group's end, at the
    // begin of a nested group, or on an error.
    const CTaggedItem* ReadItem();
    // Reading: true inside a group the file doesn't hold (or after an error),
    // where every read comes back empty. A list whose count came from the
    // file stops at the first such group rather than trusting the count.
    bool IsGroupMissing() const { return m_missingDepth > 0 || m_error; }
    // Reading: ReadItem came back null at the begin of a nested group (which
    // the next BeginGroup enters), not at the current group's end. A list of
    // records whose count came from the file makes an object only for a
    // record that is there.
    bool AtNestedGroup() const { return m_beginPending && !m_error; }
    const CTaggedItem& GetItem() const { return m_item; }
    bool HasError() const { return m_error; }
    // Reading: every byte of the file has been consumed (and no group
    // marker read ahead is waiting).
    bool AtEnd() const;
    // Reading: no error, and nothing is left after what was read. A reader
    // that has read its whole file checks this: a changed group marker or
    // length, or bytes after the record, leave the file out of step with it.
    bool IsReadWhole() const { return !m_error && AtEnd(); }
    // The CRC-32 (crc32.h) of every byte written, or read or passed over,
    // since Open: a writer stores it in a checksum item, a reader takes it
    // just before reading that item and compares.
    uint32_t GetChecksum() const { return m_checksum; }

    // Accessors of the current item; GetInt and GetDouble don't check the type.
    int32_t GetInt() const { return m_item.GetInt(); }
    double GetDouble() const { return m_item.GetDouble(); }
    const char* GetString() const { return m_item.GetText(); }
    const char* GetText() const { return m_item.GetText(); }
    const uint8_t* GetBlob(int32_t* length) const { return m_item.GetBlob(length); }

private:
    bool ReadValue(uint8_t type);
    bool ReadExact(void* buffer, size_t count);
    bool ReadText(int32_t length);
    bool ReadLength(int32_t* length);
    bool SkipValue(uint8_t type);
    bool SkipBytes(int64_t count);
    void ScanToGroupBegin();
    void SkipToGroupEnd();
    void WriteHeader(uint8_t type, int32_t tag);
    void WriteInt32(int32_t value);
    void Put(const void* data, size_t count);

    platform::BinaryFile m_file;
    std::string m_path;
    int m_mode = kModeWrite;
    int32_t m_version = 0;
    bool m_error = false;
    bool m_endPending = false;
    bool m_beginPending = false;
    int32_t m_missingDepth = 0;
    uint32_t m_checksum = 0;
    CTaggedItem m_item;
};
