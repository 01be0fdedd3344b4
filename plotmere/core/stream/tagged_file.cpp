#include "plotmere/core/stream/tagged_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/base/little_endian.h"
#include "plotmere/core/stream/crc32.h"

namespace {

using platform::ReadLittleDouble;
using platform::ReadLittleInt32;
using platform::WriteLittleDouble;
using platform::WriteLittleInt32;

int32_t CheckedLength(size_t length) {
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("tagged item longer than its 32-bit length field");
    return static_cast<int32_t>(length);
}

constexpr size_t kMaxShortString = 255;

}  // namespace

CTaggedFile::CTaggedFile() = default;

CTaggedFile::~CTaggedFile() = default;

bool CTaggedFile::Open(const std::string& path, int mode, std::string* error) {
    m_item.Clear();
    if (mode != kModeRead && mode != kModeWrite) {
        if (error) *error = "Invalid open mode for \"" + path + "\"";
        return false;
    }
    m_mode = mode;
    m_path = path;
    m_version = 0;
    m_checksum = 0;
    const bool reading = mode == kModeRead;
    try {
        m_file.Open(path,
                    reading ? platform::BinaryFile::Mode::Read : platform::BinaryFile::Mode::Write);
    } catch (const platform::FileError& e) {
        if (error) *error = e.what();
        if (reading) m_error = true;
        return false;
    }
    if (reading) {
        m_error = false;
        m_endPending = false;
        m_beginPending = false;
        m_missingDepth = 0;
    }
    return true;
}

void CTaggedFile::Close() {
    m_file.Close();
}

void CTaggedFile::Sync() {
    m_file.Sync();
}

bool CTaggedFile::IsOpen() const {
    return m_file.IsOpen();
}

bool CTaggedFile::AtEnd() const {
    return m_mode == kModeRead && m_file.IsOpen() && !m_beginPending && !m_endPending &&
           m_file.GetPosition() >= m_file.GetLength();
}

// ---------------------------------------------------------------- writer

void CTaggedFile::Put(const void* data, size_t count) {
    m_file.Write(data, count);
    m_checksum = Crc32({static_cast<const uint8_t*>(data), count}, m_checksum);
}

void CTaggedFile::WriteHeader(uint8_t type, int32_t tag) {
    uint8_t bytes[5] = {type};
    WriteLittleInt32(bytes + 1, tag);
    Put(bytes, sizeof bytes);
}

void CTaggedFile::WriteInt32(int32_t value) {
    uint8_t bytes[4];
    WriteLittleInt32(bytes, value);
    Put(bytes, sizeof bytes);
}

void CTaggedFile::WriteBlob(int32_t tag, const void* data, size_t length) {
    const int32_t n = CheckedLength(length);
    WriteHeader(CTaggedItem::kBlob, tag);
    WriteInt32(n);
    if (length) Put(data, length);
}

void CTaggedFile::WriteInt(int32_t tag, int32_t value) {
    uint8_t bytes[9] = {CTaggedItem::kInt};
    WriteLittleInt32(bytes + 1, tag);
    WriteLittleInt32(bytes + 5, value);
    Put(bytes, sizeof bytes);
}

void CTaggedFile::WriteDouble(int32_t tag, double value) {
    uint8_t bytes[13] = {CTaggedItem::kDouble};
    WriteLittleInt32(bytes + 1, tag);
    WriteLittleDouble(bytes + 5, value);
    Put(bytes, sizeof bytes);
}

void CTaggedFile::WriteString(int32_t tag, std::string_view text) {
    // The length is one byte; a longer text would wrap it and desynchronise
    // every reader, so it is cut instead.
    const size_t n = std::min(text.size(), kMaxShortString);
    uint8_t bytes[6] = {CTaggedItem::kString};
    WriteLittleInt32(bytes + 1, tag);
    bytes[5] = static_cast<uint8_t>(n);
    Put(bytes, sizeof bytes);
    if (n) Put(text.data(), n);
}

void CTaggedFile::WriteLongString(int32_t tag, std::string_view text) {
    const int32_t n = CheckedLength(text.size());
    WriteHeader(CTaggedItem::kLongString, tag);
    WriteInt32(n);
    if (n) Put(text.data(), text.size());
}

void CTaggedFile::BeginGroup() {
    if (m_mode != kModeRead) {
        Put(&kGroupBegin, 1);
        return;
    }
    if (m_missingDepth > 0 || m_endPending) {
        // A group inside a missing group is missing too; after the enclosing
        // group's end the requested group can't be in the file either.
        ++m_missingDepth;
    } else if (m_beginPending) {
        m_beginPending = false;
    } else if (!m_error) {
        ScanToGroupBegin();
    }
    m_endPending = false;
}

void CTaggedFile::EndGroup() {
    if (m_mode != kModeRead) {
        Put(&kGroupEnd, 1);
        return;
    }
    if (m_missingDepth > 0) {
        // The enclosing group's end byte was consumed when the missing group was
        // detected; it is owed to the enclosing EndGroup.
        if (--m_missingDepth == 0) m_endPending = true;
    } else if (m_endPending) {
        m_endPending = false;
    } else if (!m_error) {
        SkipToGroupEnd();
    }
}

// ---------------------------------------------------------------- reader

const CTaggedItem* CTaggedFile::ReadItem() {
    // Once the stream is out of step (a bad type byte, a read failure) the
    // bytes that follow are not items; reading on would hand out garbage.
    if (m_endPending || m_beginPending || m_missingDepth > 0 || m_error) return nullptr;
    uint8_t type;
    if (!ReadExact(&type, 1)) return nullptr;
    if (type == kGroupEnd) {
        m_endPending = true;
        return nullptr;
    }
    if (type == kGroupBegin) {
        m_beginPending = true;
        return nullptr;
    }
    m_item.Clear();
    uint8_t tag[4];
    if (!ReadExact(tag, sizeof tag)) return nullptr;
    m_item.m_tag = ReadLittleInt32(tag);
    if (!ReadValue(type)) m_item.m_data.clear();
    return &m_item;
}

bool CTaggedFile::ReadValue(uint8_t type) {
    uint8_t bytes[8];
    int32_t length = 0;
    switch (type) {
        case CTaggedItem::kBlob:
            if (!ReadLength(&length)) return false;
            m_item.m_data.resize(static_cast<size_t>(length));
            if (!ReadExact(m_item.m_data.data(), m_item.m_data.size())) return false;
            break;
        case CTaggedItem::kInt:
            if (!ReadExact(bytes, 4)) return false;
            m_item.m_int = ReadLittleInt32(bytes);
            break;
        case CTaggedItem::kDouble:
            if (!ReadExact(bytes, 8)) return false;
            m_item.m_double = ReadLittleDouble(bytes);
            break;
        case CTaggedItem::kString:
            if (!ReadExact(bytes, 1) || !ReadText(bytes[0])) return false;
            break;
        case CTaggedItem::kLongString:
            if (!ReadLength(&length) || !ReadText(length)) return false;
            break;
        default:
            // Without a known type the reader can't tell how far the value reaches.
            m_error = true;
            return false;
    }
    m_item.m_type = type;
    return true;
}

// Callers get a NUL-terminated text, as the file stores none.
bool CTaggedFile::ReadText(int32_t length) {
    m_item.m_data.assign(static_cast<size_t>(length) + 1, 0);
    return ReadExact(m_item.m_data.data(), static_cast<size_t>(length));
}

bool CTaggedFile::ReadExact(void* buffer, size_t count) {
    try {
        if (m_file.Read(buffer, count) == count) {
            m_checksum = Crc32({static_cast<const uint8_t*>(buffer), count}, m_checksum);
            return true;
        }
    } catch (const platform::FileError&) {
    }
    m_error = true;
    return false;
}

// Lengths come from the file: a negative one or one reaching past the end of
// the file is damage, and must not turn into a huge allocation or a backwards
// seek that would make the group scans loop.
bool CTaggedFile::ReadLength(int32_t* length) {
    uint8_t bytes[4];
    if (!ReadExact(bytes, sizeof bytes)) return false;
    *length = ReadLittleInt32(bytes);
    try {
        if (*length >= 0 && *length <= m_file.GetLength() - m_file.GetPosition()) return true;
    } catch (const platform::FileError&) {
    }
    m_error = true;
    return false;
}

// Skipped bytes are read all the same: the checksum covers them too.
bool CTaggedFile::SkipBytes(int64_t count) {
    try {
        if (count > m_file.GetLength() - m_file.GetPosition()) {
            m_error = true;
            return false;
        }
    } catch (const platform::FileError&) {
        m_error = true;
        return false;
    }
    uint8_t chunk[4096];
    while (count > 0) {
        const size_t piece = static_cast<size_t>(std::min<int64_t>(count, sizeof chunk));
        if (!ReadExact(chunk, piece)) return false;
        count -= static_cast<int64_t>(piece);
    }
    return true;
}

bool CTaggedFile::SkipValue(uint8_t type) {
    uint8_t bytes[4];
    if (!ReadExact(bytes, sizeof bytes)) return false;
    int32_t length = 0;
    switch (type) {
        case CTaggedItem::kBlob:
        case CTaggedItem::kLongString:
            return ReadLength(&length) && SkipBytes(length);
        case CTaggedItem::kInt:
            return SkipBytes(4);
        case CTaggedItem::kDouble:
            return SkipBytes(8);
        case CTaggedItem::kString:
            return ReadExact(bytes, 1) && SkipBytes(bytes[0]);
        default:
            m_error = true;
            return false;
    }
}

void CTaggedFile::ScanToGroupBegin() {
    uint8_t byte;
    while (ReadExact(&byte, 1)) {
        if (byte == kGroupBegin) return;
        if (byte == kGroupEnd) {
            // The enclosing group ends first: the requested group is missing and
            // stands for the end byte just consumed.
            ++m_missingDepth;
            return;
        }
        if (!SkipValue(byte)) return;
    }
}

void CTaggedFile::SkipToGroupEnd() {
    int level = 1;
    if (m_beginPending) {
        m_beginPending = false;
        level = 2;
    }
    uint8_t byte;
    while (level > 0 && ReadExact(&byte, 1)) {
        if (byte == kGroupEnd) {
            --level;
        } else if (byte == kGroupBegin) {
            ++level;
        } else if (!SkipValue(byte)) {
            return;
        }
    }
}
