#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The class library's archive form, which pair files keep: integers and
// doubles little-endian, strings after a length prefix of 1, 3 or 7 bytes
// (a byte below 255; else 255 and a 16-bit length; else 255, 0xFFFF and a
// 32-bit length).
class ArchiveWriter {
public:
    void WriteInt32(int32_t value);
    void WriteDouble(double value);
    void WriteString(std::string_view text);
    const std::vector<uint8_t>& GetBytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads what ArchiveWriter writes. A read past the end or a length the bytes
// can't hold sets the sticky error; reads after it give zeros and empty texts.
class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    int32_t ReadInt32();
    double ReadDouble();
    std::string ReadString();
    bool HasError() const { return error_; }
    size_t GetRemaining() const { return bytes_.size() - position_; }

private:
    const uint8_t* Take(size_t count);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool error_ = false;
};
