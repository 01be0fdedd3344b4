/*
 * Tests BinaryFile's reads, writes, relative seeks, lengths and errors on real files in a
 * temporary folder. Most tests prepare or check the file through standard streams, so a mistake
 * made alike in BinaryFile's reading and writing can't cancel itself out. Several tests open the
 * same object again after Close or after a failure, which must leave it ready for use.
 */
#include "platform/base/binary_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "platform/base/tests/temp_folder.h"

namespace {

using platform::BinaryFile;
using platform::FileError;

class BinaryFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_temp.PathOf(name); }

    static std::vector<uint8_t> Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // More than the internal buffer holds, so reads, writes and seeks cross it.
    static std::vector<uint8_t> Pattern() {
        std::vector<uint8_t> bytes(200'000);
        // The i / 256 term shifts each block of 256 bytes; without it the pattern would repeat
        // every 256 bytes and a read misplaced by that much would pass. Byte 0 is 0, byte 256 is
        // 1.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
        return bytes;
    }

    TempFolder m_temp{"binary_file"};
    // Refers into m_temp, so it must be declared after it.
    const std::filesystem::path& m_folder = m_temp.Path();
};

TEST_F(BinaryFileTest, WritesAndReadsBackAcrossTheBufferInPiecesOfAnySize) {
    const std::string path = PathOf("data.bin");
    const std::vector<uint8_t> pattern = Pattern();
    BinaryFile file;
    file.Open(path, BinaryFile::Mode::Write);
    size_t done = 0;
    // The pieces run 1, 4, 13, 40 and so on to 88,573, then wrap at the modulus; the + 1 keeps a
    // piece from ever being 0, and the last is cut to what is left.
    for (size_t piece = 1; done < pattern.size(); piece = piece * 3 % 100'003 + 1) {
        const size_t n = std::min(piece, pattern.size() - done);
        file.Write(pattern.data() + done, n);
        done += n;
    }
    // Asked before Close, so both must count bytes that may still be in the buffer.
    EXPECT_EQ(file.GetPosition(), static_cast<int64_t>(pattern.size()));
    EXPECT_EQ(file.GetLength(), static_cast<int64_t>(pattern.size()));
    file.Close();
    ASSERT_EQ(Contents(path), pattern);

    file.Open(path, BinaryFile::Mode::Read);
    EXPECT_EQ(file.GetLength(), static_cast<int64_t>(pattern.size()));
    std::vector<uint8_t> back(pattern.size());
    done = 0;
    for (size_t piece = 1; done < back.size(); piece = piece * 5 % 70'001 + 1)
        done += file.Read(back.data() + done, std::min(piece, back.size() - done));
    EXPECT_EQ(back, pattern);
    // The end of the file is a short read, not a failure.
    uint8_t byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
}

TEST_F(BinaryFileTest, LengthWhileReadingFollowsAFileThatGrows) {
    const std::string path = PathOf("data.bin");
    std::ofstream(path, std::ios::binary) << "abc";
    BinaryFile file;
    file.Open(path, BinaryFile::Mode::Read);
    EXPECT_EQ(file.GetLength(), 3);
    // Appends through another stream while the file is open, so a length remembered from the first
    // call would be wrong.
    std::ofstream(path, std::ios::binary | std::ios::app) << "defg";
    char text[8] = {};
    // Asks for 8 bytes and gets 7; the eighth stays 0 and ends the string for the comparison
    // below.
    EXPECT_EQ(file.Read(text, sizeof text), 7u);
    EXPECT_STREQ(text, "abcdefg");
    EXPECT_EQ(file.GetLength(), 7);
}

TEST_F(BinaryFileTest, RelativeSeeksInsideAndOutsideTheBuffer) {
    const std::string path = PathOf("data.bin");
    const std::vector<uint8_t> pattern = Pattern();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pattern.data()),
               static_cast<std::streamsize>(pattern.size()));

    BinaryFile file;
    file.Open(path, BinaryFile::Mode::Read);
    uint8_t byte;
    // Each read moves on by one byte: hop 10 reads byte 10 and leaves 11, so hop -5 reads byte 6.
    // The long hops leave the buffer, the short ones may stay inside it.
    const int64_t hops[] = {10, -5, 100'000, -99'000, 0, 70'000, -71'000};
    int64_t position = 0;
    for (int64_t hop : hops) {
        file.Seek(hop);
        position += hop;
        ASSERT_EQ(file.GetPosition(), position);
        ASSERT_EQ(file.Read(&byte, 1), 1u);
        EXPECT_EQ(byte, pattern[static_cast<size_t>(position)]);
        ++position;
    }
    // The hops end at position 12, so this asks for -1, one before the start.
    EXPECT_THROW(file.Seek(-position - 1), FileError);
    file.Seek(static_cast<int64_t>(pattern.size()));  // past the end is allowed
    EXPECT_EQ(file.Read(&byte, 1), 0u);
}

TEST_F(BinaryFileTest, SeekWhileWritingOverwritesInPlace) {
    const std::string path = PathOf("data.bin");
    BinaryFile file;
    file.Open(path, BinaryFile::Mode::Write);
    file.Write("abcdef", 6);
    // From 6 back to 2: "XY" replaces "cd" and leaves 4, then the hop of 2 returns to the end,
    // where "!" is appended.
    file.Seek(-4);
    file.Write("XY", 2);
    file.Seek(2);
    file.Write("!", 1);
    file.Close();
    const std::vector<uint8_t> expected = {'a', 'b', 'X', 'Y', 'e', 'f', '!'};
    EXPECT_EQ(Contents(path), expected);
}

TEST_F(BinaryFileTest, CreatingTruncatesAnExistingFile) {
    const std::string path = PathOf("data.bin");
    std::ofstream(path) << "old contents";
    BinaryFile file;
    file.Open(path, BinaryFile::Mode::Write);
    // Shorter than the old text on purpose: without truncation the file would read "new contents".
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(Contents(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

TEST_F(BinaryFileTest, FailuresRaiseFileErrorWithTheReason) {
    BinaryFile file;
    // Caught by hand rather than with EXPECT_THROW, because the message must name the file.
    try {
        file.Open(PathOf("missing.bin"), BinaryFile::Mode::Read);
        FAIL() << "opened a missing file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos);
    }
    EXPECT_FALSE(file.IsOpen());
    // The system lets a folder be opened for reading, so the refusal takes more than a failed
    // open.
    EXPECT_THROW(file.Open(m_folder.string(), BinaryFile::Mode::Read), FileError);

    uint8_t byte = 0;
    EXPECT_THROW(file.Read(&byte, 1), FileError);  // not open

    // Opening for writing also creates data.bin, which the later open for reading needs.
    file.Open(PathOf("data.bin"), BinaryFile::Mode::Write);
    EXPECT_THROW(file.Read(&byte, 1), FileError);
    file.Close();
    file.Open(PathOf("data.bin"), BinaryFile::Mode::Read);
    EXPECT_THROW(file.Write(&byte, 1), FileError);
}

TEST_F(BinaryFileTest, AWriteTheDeviceRefusesRaisesAtTheLatestOnClose) {
    // Every write to /dev/full fails as on a full disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    BinaryFile file;
    file.Open("/dev/full", BinaryFile::Mode::Write);
    // A single byte fits in the buffer, so this call must not throw; the failure comes when Close
    // writes it out.
    file.Write("x", 1);
    EXPECT_THROW(file.Close(), FileError);
    // Closed even though Close threw, so the object can be opened again below.
    EXPECT_FALSE(file.IsOpen());

    // Too much for the buffer, so the failure must show in Write already.
    const std::vector<uint8_t> big(300'000, 1);
    file.Open("/dev/full", BinaryFile::Mode::Write);
    EXPECT_THROW(file.Write(big.data(), big.size()), FileError);
}

}  // namespace
