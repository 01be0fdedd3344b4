/*
 * Gives tests of the tagged file format a way to build streams by hand and a folder to keep them
 * in. TaggedBytes appends elements in call order and returns itself, so a fixture reads like the
 * stream it describes. The fixture classes write such bytes to a file for CTaggedFile to open, or
 * read back what it wrote. Nothing here checks that groups balance or lengths fit, which lets
 * tests build damaged streams too.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"
#include "plotmere/core/stream/tagged_file.h"

// Builds the bytes of a tagged stream by hand, independently of the writer, so
// fixtures show the exact layout a reader meets.
class TaggedBytes {
public:
    TaggedBytes& Raw(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    TaggedBytes& Int32(int32_t value) {
        // Least significant byte first, whatever the host's byte order: 0x01020304 becomes 04 03
        // 02 01. The shift is done on the unsigned value, so negative numbers keep their two's
        // complement bytes.
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    TaggedBytes& Header(uint8_t type, int32_t tag) { return Raw({type}).Int32(tag); }
    // Nine bytes in all: one for the type, four for the tag and four for the value.
    TaggedBytes& Int(int32_t tag, int32_t value) { return Header(2, tag).Int32(value); }
    TaggedBytes& Double(int32_t tag, double value) {
        Header(3, tag);
        uint64_t bits;
        static_assert(sizeof bits == sizeof value);
        // Copying the bits avoids reading a double through an integer pointer, which the aliasing
        // rules forbid.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // The length takes a single byte, so the text must have at most 255 characters: 300 would be
    // written as 44.
    TaggedBytes& String(int32_t tag, const std::string& text) {
        Header(4, tag).Raw({static_cast<uint8_t>(text.size())});
        return Text(text);
    }
    TaggedBytes& LongString(int32_t tag, const std::string& text) {
        Header(5, tag).Int32(static_cast<int32_t>(text.size()));
        return Text(text);
    }
    TaggedBytes& Blob(int32_t tag, const std::vector<uint8_t>& data) {
        Header(1, tag).Int32(static_cast<int32_t>(data.size()));
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        return *this;
    }
    TaggedBytes& Append(const TaggedBytes& other) {
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return *this;
    }
    // Group markers are single bytes without a tag, standing where a type byte would otherwise be.
    TaggedBytes& Begin() { return Raw({254}); }
    TaggedBytes& End() { return Raw({255}); }

    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    TaggedBytes& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }

    std::vector<uint8_t> m_bytes;
};

// A fresh folder per test for the files the stream writes and reads.
class TaggedFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_temp.PathOf(name); }

    std::string WriteFile(const std::vector<uint8_t>& bytes, const std::string& name = "in.bin") {
        const std::string path = PathOf(name);
        // The stream is a local, so its destructor flushes and closes the file before the caller
        // opens the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> ReadFile(const std::string& path) {
        // A file that can't be opened gives an empty vector.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static std::string FolderPrefix() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tagged_" + std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise act as folder
        // separators.
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    TempFolder m_temp{FolderPrefix()};

protected:
    // Refers into m_temp, so it has to be declared after it.
    const std::filesystem::path& m_folder = m_temp.Path();
};

// For records that save and load themselves as one group of a tagged file.
class TaggedRecordTest : public TaggedFileTest {
protected:
    template <class Record>
    std::vector<uint8_t> Saved(const Record& record) {
        const std::string path = PathOf("record.bin");
        CTaggedFile file;
        EXPECT_TRUE(file.Open(path, CTaggedFile::kModeWrite));
        record.Save(file);
        // Closing comes before reading back, so that buffered bytes have reached the file.
        file.Close();
        return ReadFile(path);
    }

    template <class Record>
    void Load(const std::vector<uint8_t>& bytes, Record& record) {
        CTaggedFile file;
        ASSERT_TRUE(file.Open(WriteFile(bytes), CTaggedFile::kModeRead));
        record.Load(file);
    }
};
