/*
 * Checks small exported functions that need no connection: the version numbers, registry reading
 * and the terminal check that depends on it, the received strings and the price parser. Registry
 * values are planted with SetRegistryText and then read back. Received strings live in
 * process-wide state that a test fills directly or through AddCcString and fetches through the
 * exported calls. The price and version tests use no shared state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kqoapi/api/small_exports.h"
#include "kqoapi/registry/registry_reader.h"
#include "kqoapi/reply/received_strings.h"
#include "kqoapi/tests/field_table_fixture.h"

namespace kqoapi::testing {
namespace {

TEST(VersionExports, ReportVersionOneSeventeen) {
    int major = 0;
    int minor = 0;
    kqo_getversion(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 17);
    // Either pointer may be null, and so may both; these calls pass by returning without a crash.
    kqo_getversion(nullptr, &minor);
    kqo_getversion(&major, nullptr);
    kqo_getversion(nullptr, nullptr);
    // Major 1 fills the top byte and minor 17, which is 0x11, the next one.
    EXPECT_EQ(kqo_get_library_version(), 0x01110000);
}

using RegistryReaderTest = FieldTableTest;

TEST_F(RegistryReaderTest, ReadsTextOrSaysWhyNot) {
    char buffer[8];
    // The non-zero filler makes the later string comparison depend on the read writing its own
    // terminator.
    std::memset(buffer, 'z', sizeof buffer);
    // A missing key is not success: the buffer would be left as it was.
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, "USERUUID", buffer,
                                sizeof buffer),
              kRegFileNotFound);
    SetRegistryText(kUserInfoKey, "Other", "1");
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, "USERUUID", buffer,
                                sizeof buffer),
              kRegFileNotFound);
    SetRegistryText(kUserInfoKey, "USERUUID", "1234567");
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, "USERUUID", buffer,
                                sizeof buffer),
              0);
    EXPECT_STREQ(buffer, "1234567");
    // Seven characters and the terminator need 8 bytes, so the full buffer just fits and a size of
    // 7 is refused.
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, "USERUUID", buffer, 7),
              kRegMoreData);
    // The value was planted for the local machine; the roots are separate, so the same key and
    // name find nothing here.
    EXPECT_EQ(RegistryReadValue(RegistryRoot::CurrentUser, kUserInfoKey, "USERUUID", buffer,
                                sizeof buffer),
              kRegFileNotFound);
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, nullptr, buffer, 8),
              kRegInvalidParameter);
    EXPECT_EQ(RegistryReadValue(RegistryRoot::LocalMachine, kUserInfoKey, "USERUUID", buffer, 0),
              kRegInvalidParameter);
}

TEST_F(RegistryReaderTest, TerminalRunsWhenItsUserIsRecorded) {
    EXPECT_EQ(kqo_is_open_ostrane_running(), 0);
    // The text is read as a leading number and -1 means not running. Both " -1" and "-1x" read as
    // -1, while "0" and "-12" are other numbers and count as running.
    const struct {
        std::string text;
        int running;
    } cases[] = {
        {"12345", 1},
        {"0", 1},
        {"", 1},
        {"-1", 0},
        {" -1", 0},
        {"-1x", 0},
        {"-12", 1},
        {std::string(300, '7'), 0},  // longer than a value the terminal writes: unreadable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetRegistryText(kUserInfoKey, "USERUUID", c.text);
        EXPECT_EQ(kqo_is_open_ostrane_running(), c.running);
    }
}

class ReceivedStringsTest : public ::testing::Test {
protected:
    // The strings outlive a test, so they are emptied before and after each one; leftovers would
    // break the null checks that open the tests.
    void SetUp() override { GetReceivedStrings() = {}; }
    void TearDown() override { GetReceivedStrings() = {}; }
};

TEST_F(ReceivedStringsTest, TextIsHandedOutWhileItIsNotEmpty) {
    EXPECT_EQ(kqo_retrieveecstrings(), nullptr);
    GetReceivedStrings().text = "AB C";
    EXPECT_STREQ(kqo_retrieveecstrings(), "AB C");
    // Fetching doesn't use up this text, unlike the cc strings.
    EXPECT_STREQ(kqo_retrieveecstrings(), "AB C");
}

TEST_F(ReceivedStringsTest, CcStringsAreHandedOutOnce) {
    EXPECT_EQ(kqo_retrieveccstrings(), nullptr);
    AddCcString(0, "NYSE");
    AddCcString(-2002, "");
    const auto* area = static_cast<const unsigned char*>(kqo_retrieveccstrings());
    ASSERT_NE(area, nullptr);
    // Starts at a value other than the expected 0, so the check can't pass without the copy.
    std::int32_t code = 1;
    std::memcpy(&code, area, 4);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(area + 4), "NYSE");
    // Entries are packed as a 4-byte code, the text and a NUL. The first takes 4 + 4 + 1 = 9
    // bytes, so the second code lies unaligned at 9 and is copied with memcpy, and its text starts
    // at 13.
    std::memcpy(&code, area + 9, 4);
    EXPECT_EQ(code, -2002);
    EXPECT_EQ(area[13], 0);
    EXPECT_EQ(kqo_retrieveccstrings(), nullptr);

    // Entries after a fetch start a fresh area.
    AddCcString(5, "X");
    area = static_cast<const unsigned char*>(kqo_retrieveccstrings());
    ASSERT_NE(area, nullptr);
    std::memcpy(&code, area, 4);
    EXPECT_EQ(code, 5);
    // One entry of 4 + 1 + 1 bytes: the earlier entries are gone, and the area stays in place
    // after being handed out, so the caller's pointer can still be read.
    EXPECT_EQ(GetReceivedStrings().ccArea.size(), 6u);
}

TEST(PriceText, ReadsDecimalsThirtySecondsAndFractionCharacters) {
    // Digits after the dash are 32nds, so 99-16 is 99 + 16/32. A fraction character counts as its
    // code less 0x7F: 0xBF gives 64, taken as 64ths of a point, or as 64ths of a 32nd after a
    // dash, so 99-16 with 0xBF is 99.53125. A leading minus applies to the whole sum, and parsing
    // stops at the first character that doesn't fit, as in 99A.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" +101.25", 101.25},
        {"99-16", 99.5},
        {"-99-16", -99.5},
        {"100", 100.0},
        {"-0.5", -0.5},
        {"\t+ +7.5", 7.5},
        {"99-", 99.0},
        {"99-8 ", 99.25},
        {"99\xBF", 100.0},                       // 64/64 of a point
        {"99\x80", 99.0 + 1.0 / 64},             // 1/64
        {"99-16\xBF", 99.5 + 64.0 / (64 * 32)},  // a 64th of a 32nd at a time
        {"-1-00\xFF", -(1.0 + 128.0 / (64 * 32))},
        {"N/A", 0.0},
        {"99A", 99.0},
        {"", 0.0},
        {"abc.", 0.0},
        {"12.5.3", 12.5},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(kqo_pricetodouble(c.text), c.value);
    }
    EXPECT_EQ(kqo_pricetodouble(nullptr), 0.0);
}

}  // namespace
}  // namespace kqoapi::testing
