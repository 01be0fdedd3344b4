/*
 * Tests the ciphers behind protected scripts and the files written with them. A password is hashed
 * with MD5, the hash is cut to a key of the chosen length, and RC4 enciphers the script text with
 * it. The primitives are held against published answers first, so that the file tests can use them
 * to build their own input. InvertAfterPrefix, a separate and reversible masking of the text in
 * memory, is tested on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/protected_text/script_cipher.h"
#include "tagged_bytes.h"

namespace {

std::string Hex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        // High half of the byte first, so 0xD4 becomes "d4".
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

TEST(ScriptCipher, Md5KnownAnswers) {
    // The test suite of the MD5 definition.
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(Hex(Md5(input)), digest) << input;
}

TEST(ScriptCipher, Rc4KnownAnswers) {
    // Key streams at offsets 0 and 16 of the published RC4 test vectors.
    struct Case {
        std::vector<uint8_t> key;
        std::string stream;
    };
    std::vector<uint8_t> key128;
    for (uint8_t b = 1; b <= 16; ++b) key128.push_back(b);
    const Case cases[] = {
        {{1, 2, 3, 4, 5},
         "b2396305f03dc027ccc3524a0a1118a8"
         "6982944f18fc82d589c403a47a0d0919"},
        {key128,
         "9ac7cc9a609d1ef7b2932899cde41b97"
         "5248c4959014126a6e8a84f11d1a9e1c"},
    };
    for (const Case& c : cases) {
        // RC4 XORs its key stream onto the data, so enciphering zeros yields the key stream
        // itself, which is what the vectors list.
        std::vector<uint8_t> zeros(32, 0);
        Rc4Crypt(c.key, zeros);
        EXPECT_EQ(Hex(zeros), c.stream);
    }
}

TEST(ScriptCipher, KeysAreTheHashCutTo40BitsOrWhole) {
    const Md5Hash hash = Md5("secret");
    const ScriptKey wide = DeriveScriptKey("secret", ScriptKeyLength::k128Bits);
    EXPECT_EQ(Hex(wide), Hex(hash));
    // 40 bits are 5 bytes, or 10 hex digits. The other 11 bytes of the key stay in place as zeros,
    // so both lengths give a 16-byte key.
    const ScriptKey narrow = DeriveScriptKey("secret", ScriptKeyLength::k40Bits);
    EXPECT_EQ(Hex(narrow), Hex(hash).substr(0, 10) + std::string(22, '0'));
    // An empty password is the hash of no bytes.
    EXPECT_EQ(Hex(DeriveScriptKey("", ScriptKeyLength::k40Bits)),
              "d41d8cd98f" + std::string(22, '0'));
}

TEST(InvertAfterPrefix, ComplementsOnlyAfterTheMarkerAndUndoesItself) {
    const std::string plain = std::string(kProtectedMarker) + "Sub Calculate()\n\xff";
    // The final 0xFF turns into a NUL when inverted. The text must therefore be handled by its
    // stored length and not as a C string.
    std::string text = plain;
    InvertAfterPrefix(text, kProtectedMarker);
    EXPECT_TRUE(text.starts_with(kProtectedMarker));
    EXPECT_EQ(text[kProtectedMarker.size()], static_cast<char>(~'S'));
    EXPECT_EQ(text.back(), '\0');
    // The marker itself is not changed, so the second call finds it again and complements the same
    // characters back.
    InvertAfterPrefix(text, kProtectedMarker);
    EXPECT_EQ(text, plain);

    // Not protected: a small-letter marker, a blank before it, the marker alone.
    for (std::string unchanged : {std::string("' protected\nx"), std::string(" ' PROTECTED\nx"),
                                  std::string(kProtectedMarker), std::string()}) {
        const std::string before = unchanged;
        InvertAfterPrefix(unchanged, kProtectedMarker);
        EXPECT_EQ(unchanged, before);
    }
}

class ProtectedScriptFile : public TaggedFileTest {};

// A wrong password is not reported as an error: DecryptScriptFromFile still returns true and hands
// back noise. Only the missing marker, tested with IsProtectedText, tells the caller that the
// password was wrong.
TEST_F(ProtectedScriptFile, RoundTripsUnderItsPasswordOnly) {
    const std::string text = std::string(kProtectedMarker) + "Sub Initialize()\n\nEnd Sub\n";
    const std::string path = PathOf("locked.cbx");
    for (const std::string password : {"tiger", ""}) {
        ASSERT_TRUE(EncryptScriptToFile(path, text, password));
        const std::vector<uint8_t> bytes = ReadFile(path);
        // The text and its NUL, nothing else, and nothing readable.
        ASSERT_EQ(bytes.size(), text.size() + 1);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("PROTECTED"), std::string::npos);
        // Shows that files are written with the 40-bit key.
        EXPECT_EQ(bytes, EncipherScript(text, password, ScriptKeyLength::k40Bits));

        std::string read;
        ASSERT_TRUE(DecryptScriptFromFile(path, password, read));
        EXPECT_EQ(read, text);
        ASSERT_TRUE(DecryptScriptFromFile(path, password + "x", read));
        EXPECT_FALSE(IsProtectedText(read));
    }
}

// The caller passes only the password, so ReadProtectedScript has to find out by itself which key
// length fits the file.
TEST_F(ProtectedScriptFile, ReadsAFileWrittenWithThe128BitKey) {
    const std::string text = std::string(kProtectedMarker) + "x = 1\n";
    const std::string path =
        WriteFile(EncipherScript(text, "tiger", ScriptKeyLength::k128Bits), "wide.cbx");
    std::string read;
    ASSERT_TRUE(ReadProtectedScript(path, "tiger", read));
    EXPECT_EQ(read, text);
}

TEST_F(ProtectedScriptFile, UnterminatedNoiseAndMissingFilesStayBounded) {
    // Bytes that decipher to no NUL at all still give a bounded text.
    std::vector<uint8_t> plain(64, 'A');
    // Enciphering and deciphering are the same operation in RC4, so running it over the plain
    // bytes gives a file that deciphers to 64 letters and no terminator. The reader then has to
    // stop at the end of the data.
    Rc4Crypt(DeriveScriptKey("pw", ScriptKeyLength::k40Bits), plain);
    std::string read;
    ASSERT_TRUE(DecryptScriptFromFile(WriteFile(plain, "noise.cbx"), "pw", read));
    EXPECT_EQ(read, std::string(64, 'A'));

    EXPECT_FALSE(DecryptScriptFromFile(PathOf("missing.cbx"), "pw", read));
    // The string still held the 64 letters from the read before, so a failed read has to clear it.
    EXPECT_TRUE(read.empty());
}

// Deciphered text ends at its first NUL or at the end of the bytes, whichever comes first. Sizes
// from 0 to 299 and passwords from 0 to 7 characters include the empty file and the empty
// password.
TEST(ScriptCipher, RandomFileBytesDecipherToBoundedText) {
    std::mt19937 random(29);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 300);
        for (uint8_t& b : bytes) b = random() & 0xFF;
        const std::string password(random() % 8, static_cast<char>('a' + round % 26));
        const std::string text = DecipherScript(bytes, password, ScriptKeyLength::k40Bits);
        ASSERT_LE(text.size(), bytes.size());
        EXPECT_EQ(text.find('\0'), std::string::npos);
    }
}

TEST_F(ProtectedScriptFile, AFileThatCannotBeCreatedIsReported) {
    const std::string text = std::string(kProtectedMarker) + "secret text";
    // The parent folder does not exist and is not created for the caller, so the write fails.
    EXPECT_FALSE(WriteProtectedScript(PathOf("no/such/folder.cbx"), text, "pw"));
    // A folder in the file's place: nothing is written and the folder stays.
    std::filesystem::create_directories(m_folder / "taken.cbx");
    EXPECT_FALSE(EncryptScriptToFile(PathOf("taken.cbx"), text, "pw"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "taken.cbx"));
}

}  // namespace
