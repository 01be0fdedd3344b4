/*
 * Checks the text that bTrace, bTrace2 and DumpArea pass to the error handler, and the small
 * formatters TimePrint and DottedAddress. The fixture's capture installs a collecting handler and
 * pins the clock, so the time prefix and the age of a printed time are known in advance.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kqoapi/api/time_print.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/tests/trace_capture.h"
#include "kqoapi/trace/dump_area.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

class TraceTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so a handler or trace bits changed by
    // one test do not reach the next.
    TraceCapture m_capture;
};

TEST_F(TraceTest, LineReachesHandlerWithTimePrefix) {
    bTrace(0, "peer %li: %s\n", 7L, "ok");
    bTrace2("second\n");
    ASSERT_EQ(TraceCapture::Lines().size(), 2u);
    EXPECT_EQ(TraceCapture::Lines()[0], TraceCapture::Stamp() + " peer 7: ok\n");
    EXPECT_EQ(TraceCapture::Texts()[1], "second\n");
}

// Text that does not fit the buffer is dropped whole: the handler gets no shortened line, and
// standard error gets a notice naming the function.
TEST_F(TraceTest, OverlongLineGoesToStandardErrorOnly) {
    const std::string text(600, 'x');
    ::testing::internal::CaptureStderr();
    bTrace(0, "%s", text.c_str());
    bTrace2("%s", text.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "bTrace: Error writing into Global.OutBuffer.\n"
              "bTrace2: Error writing into Global.OutBuffer.\n");
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

TEST_F(TraceTest, LongestFittingLineIsCutOnlyByThePrefix) {
    const std::string text(511, 'y');
    ::testing::internal::CaptureStderr();
    bTrace2("%s", text.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(TraceCapture::Lines().size(), 1u);
    // The 511 characters fit alone but not with the prefix in front, so the end of the text is
    // lost and the prefix stays whole.
    EXPECT_EQ(TraceCapture::Lines()[0].size(), kOutBufferSize - 1);
    EXPECT_EQ(TraceCapture::Lines()[0].rfind(TraceCapture::Stamp() + " yyy", 0), 0u);
}

TEST_F(TraceTest, CategoryMustShareABitWithTheLibraryTraceBits) {
    SetLibraryTraceBits(0x4000);
    // 0x80003 has no bit in common with 0x4000, while 0x4001 has one. Category 0 passes whatever
    // the bits are.
    bTrace(0x80003, "discard\n");
    bTrace(0x4000 | 0x1, "dump\n");
    bTrace(0, "always\n");
    EXPECT_EQ(TraceCapture::Texts(), (std::vector<std::string>{"dump\n", "always\n"}));
}

TEST_F(TraceTest, WithoutHandlerTextIsDropped) {
    SetErrorHandler(nullptr);
    ::testing::internal::CaptureStderr();
    bTrace2("lost\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    SetErrorHandler([](const char* text) { TraceCapture::Lines().emplace_back(text); });
    bTrace2("next\n");
    EXPECT_EQ(TraceCapture::Texts(), std::vector<std::string>{"next\n"});
}

TEST_F(TraceTest, DumpAreaOfTwentyBytes) {
    const unsigned char bytes[20] = {'0', '1', '2', '3', '4', '5', '6',  '7',  '8', '9',
                                     'A', 'B', 'C', 'D', 'E', 'F', 0x00, 0x7f, 'a', 0xff};
    // The second row starts at offset 0x10 and pads its hex columns so that both texts line up.
    // Bytes 0x00, 0x7f and 0xff print as dots.
    DumpArea(0, bytes, sizeof bytes);
    char heading[64];
    std::snprintf(heading, sizeof heading, "DumpArea: 20 bytes at %p \n",
                  static_cast<const void*>(bytes));
    EXPECT_EQ(TraceCapture::Texts(),
              (std::vector<std::string>{
                  heading, "00000000: 30313233 34353637 38394142 43444546 :*0123456789ABCDEF*\n",
                  "00000010: 007f61ff                            :*..a.*\n"}));
}

TEST_F(TraceTest, DumpAreaWritesNothingWhenOffOrEmpty) {
    const char bytes[4] = {};
    DumpArea(0x4000, bytes, sizeof bytes);
    DumpArea(0, bytes, 0);
    EXPECT_TRUE(TraceCapture::Lines().empty());
    SetLibraryTraceBits(0x4000);
    DumpArea(0x4000, bytes, sizeof bytes);
    // One heading and one row, as four bytes fit a single row of 16.
    EXPECT_EQ(TraceCapture::Lines().size(), 2u);
}

std::string Expected(const char* format, int a, int b, int c) {
    char text[16];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

TEST_F(TraceTest, TimePrintForms) {
    char buffer[16];
    EXPECT_EQ(std::string(TimePrint(0, buffer)), "        ");

    // An age of exactly 86400 seconds still prints the time of day; one second more switches to
    // the date.
    const long recent = TraceCapture::kNow - 86400;
    const auto r = platform::ToLocalTime(recent);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(TimePrint(recent, buffer), buffer);
    EXPECT_EQ(std::string(buffer), Expected("%02d:%02d:%02d", r->hour, r->minute, r->second));

    const long old = TraceCapture::kNow - 86401;
    const auto o = platform::ToLocalTime(old);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(std::string(TimePrint(old, buffer)),
              Expected("%02d/%02d/%02d", o->month, o->day, o->year % 100));
    EXPECT_EQ(TimePrint(old, nullptr), nullptr);
}

// A year before 0 has a negative remainder; the text must still be eight characters and end.
TEST_F(TraceTest, TimePrintOfAYearBeforeZeroStaysEightCharacters) {
    const long ancient = -70000000000L;
    const auto a = platform::ToLocalTime(ancient);
    if (!a.has_value() || a->year >= 0) GTEST_SKIP() << "no local time before year 0";
    char buffer[16];
    // The fill makes a missing terminator show up as a wrong length.
    std::memset(buffer, 'X', sizeof buffer);
    TimePrint(ancient, buffer);
    EXPECT_EQ(std::strlen(buffer), 8u);
    // For year -249 the remainder is -49, and adding 100 gives 51. The second remainder turns 100
    // back into 0 when the year is a multiple of 100.
    EXPECT_EQ(std::string(buffer),
              Expected("%02d/%02d/%02d", a->month, a->day, (a->year % 100 + 100) % 100));
}

TEST(DottedAddressTest, PrintsNetworkOrderBytes) {
    const struct {
        unsigned char bytes[4];
        const char* text;
    } cases[] = {{{0, 0, 0, 0}, "0.0.0.0"},
                 {{127, 0, 0, 1}, "127.0.0.1"},
                 {{192, 168, 1, 255}, "192.168.1.255"}};
    for (const auto& c : cases) {
        std::uint32_t address = 0;
        // Copying the bytes keeps them in network order in memory whatever the host's byte order;
        // an integer literal would not.
        std::memcpy(&address, c.bytes, sizeof address);
        EXPECT_STREQ(DottedAddress(address), c.text);
    }
}

}  // namespace
}  // namespace kqoapi
