/*
 * Checks what happens when an assertion fails: the macro passes text, component name and line to
 * the installed handler, which may abort, throw, return or only record. Aborting handlers run in a
 * death test's child process and leave their report in a file that the parent then compares. The
 * other handlers run in the test process itself. The installed handler is shared by the whole
 * process, so tests that change it do so through a guard that puts the old one back.
 */
#include "kqoapi/groups/fnd/fnds_assert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/fnds_logicerror.h"

namespace OstraneLP {
namespace {

// failAbort reports on standard output, which death tests do not capture: the
// dying child sends it to a file that the parent reads afterwards.
class FndsAssertOutput : public ::testing::Test {
protected:
    // Built from the running test's name, so that child and parent arrive at the same file and
    // tests do not overwrite each other's.
    std::string path() const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return ::testing::TempDir() + "fnds_assert_" + info->name() + ".out";
    }
    // Call this only inside the death statement: in the parent it would divert the test program's
    // own output.
    void redirectStdout() const { std::freopen(path().c_str(), "w", stdout); }
    // Deletes the file after reading it, so a second call in the same test returns an empty
    // string. Keep the result in a variable if it is needed twice.
    std::string captured() const {
        std::ifstream in(path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::remove(path().c_str());
        return text.str();
    }
};

TEST_F(FndsAssertOutput, FailAbortPrintsFileAndLine) {
    EXPECT_DEATH(
        {
            redirectStdout();
            fnds_Assert::failAbort("length >= 0", "ctqma_blob", 313);
        },
        "");
    EXPECT_EQ("Assertion failed: length >= 0, file ctqma_blob, line 313\n", captured());
}

TEST_F(FndsAssertOutput, FailAbortWithoutFileOrLine) {
    EXPECT_DEATH(
        {
            redirectStdout();
            fnds_Assert::failAbort("length >= 0", nullptr, 0);
        },
        "");
    EXPECT_EQ("Assertion failed: length >= 0\n", captured());
}

TEST_F(FndsAssertOutput, FailAbortWithLineButNoFile) {
    EXPECT_DEATH(
        {
            redirectStdout();
            fnds_Assert::failAbort("n > 0", "", 7);
        },
        "");
    // A line without a file name is still worth printing, so a star takes the name's place. Only
    // when both are missing is the whole suffix dropped.
    EXPECT_EQ("Assertion failed: n > 0, file *, line 7\n", captured());
}

// The guard makes the handler the default one whatever earlier tests in this
// process installed or locked.
TEST_F(FndsAssertOutput, DefaultHandlerAbortsThroughTheMacro) {
    EXPECT_DEATH(
        {
            fnds_AssertHandlerGuard handler(&fnds_Assert::failAbort);
            redirectStdout();
            const int length = -1;
            FNDS_ASSERT(length >= 0);
        },
        "");
    const std::string text = captured();
    // Compares the start only, because the line number changes whenever this file is edited.
    EXPECT_EQ(0u, text.find("Assertion failed: length >= 0, file fnds_assert_test, line ")) << text;
}

struct FailsWhileUnwinding {
    // Destructors are noexcept by default; noexcept(false) allows the exception that failThrow
    // raises when nothing is unwinding.
    ~FailsWhileUnwinding() noexcept(false) { fnds_Assert::failThrow("ok", "ctqmt_lock", 12); }
};

// Returning would let the caller run past the broken precondition, and throwing
// during unwinding would terminate without a word: it prints, then aborts.
TEST_F(FndsAssertOutput, FailThrowDuringUnwindingPrintsAndAborts) {
    EXPECT_DEATH(
        {
            redirectStdout();
            try {
                FailsWhileUnwinding guard;
                // Leaving the try block destroys guard while this exception is in flight, so
                // failThrow is called before the catch clause is reached.
                throw 1;
            } catch (...) {
            }
        },
        "");
    EXPECT_EQ("Assertion failed: ok, file ctqmt_lock, line 12\n", captured());
}

TEST(FndsAssert, FailThrowThrowsALogicError) {
    try {
        fnds_Assert::failThrow("length >= 0", "ctqma_blob", 313);
        ADD_FAILURE() << "no exception";
    } catch (const fnds_LogicError& error) {
        EXPECT_STREQ("ctqma_blob:313: length >= 0", error.what());
    }
}

void recordFailure(const char* text, const char* file, int line);
// A handler is a plain function pointer without context, so what it saw has to be kept in a
// global.
std::string s_recorded;

// Returns to the caller, unlike failAbort and failThrow, so the code after a failed assertion goes
// on running. A null file is made visible as "(null)".
void recordFailure(const char* text, const char* file, int line) {
    s_recorded = std::string(text) + "|" + (file ? file : "(null)") + "|" + std::to_string(line);
}

TEST(FndsAssert, GuardInstallsAndRestoresAHandler) {
    const fnds_Assert::Handler before = fnds_Assert::assertHandler();
    {
        fnds_AssertHandlerGuard guard(&recordFailure);
        EXPECT_EQ(&recordFailure, fnds_Assert::assertHandler());
        fnds_Assert::invokeHandler("a", "b", 3);
        EXPECT_EQ("a|b|3", s_recorded);
        fnds_Assert::stlSafeModeFailure();
        EXPECT_EQ("STL safe-mode failure|(null)|0", s_recorded);
        const int count = 0;
        // Keep the expectation directly below this assertion: it computes the expected line as
        // __LINE__ - 1, and a line put between them would break it.
        FNDS_ASSERT(count > 0);
        EXPECT_EQ("count > 0|fnds_assert_test|" + std::to_string(__LINE__ - 1), s_recorded);
        // Emptied first, so that a call of the handler for a true condition would show.
        s_recorded.clear();
        FNDS_ASSERT(count == 0);
        EXPECT_EQ("", s_recorded);
    }
    EXPECT_EQ(before, fnds_Assert::assertHandler());
}

TEST(FndsAssert, FailNoopDoesNothing) {
    fnds_AssertHandlerGuard guard(&fnds_Assert::failNoop);
    fnds_Assert::invokeHandler("x", "y", 1);
}

TEST(FndsAssert, ComponentNameIsTheBaseNameWithoutExtension) {
    // Both kinds of slash separate directories. The comparison also needs the result to end in a
    // null character.
    EXPECT_STREQ("ctqma_blob", fnds_componentName("a/b\\ctqma_blob.cpp").data());
    EXPECT_STREQ("plain", fnds_componentName("plain").data());
}

}  // namespace
}  // namespace OstraneLP
