/*
 * Turns integers, doubles and strings into a growing byte vector and back. Reads go through Take,
 * which alone moves the position, so the readers need only test its result for null. Values carry
 * no tags, so they must be read in the order they were written.
 */
#include "plotmere/core/pairs/archive_bytes.h"

#include "platform/base/little_endian.h"

namespace {

constexpr uint8_t kWordFollows = 0xFF;
// The class library's wide-string marker; its narrow writer never uses it as
// a length.
constexpr uint16_t kWideMarker = 0xFFFE;
constexpr uint16_t kDwordFollows = 0xFFFF;

}  // namespace

void ArchiveWriter::WriteInt32(int32_t value) {
    uint8_t bytes[4];
    platform::WriteLittleInt32(bytes, value);
    bytes_.insert(bytes_.end(), bytes, bytes + 4);
}

void ArchiveWriter::WriteDouble(double value) {
    uint8_t bytes[8];
    platform::WriteLittleDouble(bytes, value);
    bytes_.insert(bytes_.end(), bytes, bytes + 8);
}

void ArchiveWriter::WriteString(std::string_view text) {
    const size_t length = text.size();
    // 254 fits the single byte; 255 becomes FF FF 00, and 300 becomes FF 2C 01, low byte first.
    if (length < kWordFollows) {
        bytes_.push_back(static_cast<uint8_t>(length));
    } else if (length < kWideMarker) {
        bytes_.insert(bytes_.end(), {kWordFollows, static_cast<uint8_t>(length),
                                     static_cast<uint8_t>(length >> 8)});
    } else {
        // 65534 and 65535 take this form too, since as 16-bit lengths they would read as the
        // markers.
        bytes_.insert(bytes_.end(), {kWordFollows, 0xFF, 0xFF});
        WriteInt32(static_cast<int32_t>(length));
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

const uint8_t* ArchiveReader::Take(size_t count) {
    // Comparing with what remains, not adding to position_, keeps a huge length from wrapping past
    // the check.
    if (error_ || count > GetRemaining()) {
        error_ = true;
        return nullptr;
    }
    const uint8_t* at = bytes_.data() + position_;
    position_ += count;
    return at;
}

int32_t ArchiveReader::ReadInt32() {
    const uint8_t* at = Take(4);
    return at ? platform::ReadLittleInt32(at) : 0;
}

double ArchiveReader::ReadDouble() {
    const uint8_t* at = Take(8);
    return at ? platform::ReadLittleDouble(at) : 0.0;
}

std::string ArchiveReader::ReadString() {
    const uint8_t* at = Take(1);
    if (!at) return {};
    uint64_t length = *at;
    if (length == kWordFollows) {
        at = Take(2);
        if (!at) return {};
        length = platform::ReadLittleUInt16(at);
        if (length == kWideMarker) {
            error_ = true;
            return {};
        }
        if (length == kDwordFollows) length = static_cast<uint32_t>(ReadInt32());
    }
    // After a failed 32-bit length read, length is 0, but the sticky error still makes Take return
    // null.
    at = Take(length);
    if (!at) return {};
    return std::string(reinterpret_cast<const char*>(at), length);
}
