/*
 * Runs small scripts in which a block's first line fails, or its body is entered by a jump, and
 * compares the complete printed text. The rows of kCases become separate tests through
 * FailingHeader; RunMain runs a script and returns what it printed, with an unhandled error added
 * as a line that starts with "! error". Where a body must be skipped it prints a word, so running
 * it by mistake shows in the comparison.
 */
#include <gtest/gtest.h>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

struct Case {
    const char* name;
    const char* script;
    // Spaces matter: a positive number prints with one on either side, so "after"; 13 gives "after
    // 13 ".
    const char* printed;
};

// A block whose header fails never runs its body on set-up that didn't happen: Resume Next goes
// past the block's end, and a loop's end reached without its start is error 92.
const Case kCases[] = {
    {"ForEachOverANumber",
     "Sub Main()\nOn Error Resume Next\nFor Each v In 5\nDebug.Print \"body\"\nNext\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 13 \n"},
    {"ForEachOverNothing",
     "Sub Main()\nOn Error Resume Next\nFor Each v In Nothing\nDebug.Print \"body\"\nNext\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 91 \n"},
    {"ForEachResumedNextFromAHandler",
     "Sub Main()\nOn Error GoTo Fix\nFor Each v In Nothing\nDebug.Print \"body\"\nNext\n"
     "Debug.Print \"after\"\nExit Sub\nFix:\nDebug.Print \"fix\"; Err.Number\nResume Next\n"
     "End Sub\n",
     "fix 91 \nafter\n"},
    {"ForWithBadBounds",
     "Sub Main()\nOn Error Resume Next\nFor i = 1 To \"x\"\nDebug.Print \"body\"\nNext\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 13 \n"},
    {"ForWithNullStep",
     "Sub Main()\nOn Error Resume Next\nFor i = 1 To 3 Step Null\nDebug.Print \"body\"\nNext i\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 94 \n"},
    {"InnerHeaderFailsInsideAnOuterLoop",
     "Sub Main()\nOn Error Resume Next\nFor k = 1 To 2\nFor Each v In k\nDebug.Print \"body\"\n"
     "Next\nDebug.Print k;\nNext\nDebug.Print\nEnd Sub\n",
     " 1  2 \n"},
    {"SelectCaseSubject",
     "Sub Main()\nOn Error Resume Next\nSelect Case 1 / 0\nCase Else\nDebug.Print \"else\"\n"
     "End Select\nDebug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 11 \n"},
    {"WithObject",
     "Sub Main()\nOn Error Resume Next\nWith 1 / 0\nDebug.Print \"body\"\nEnd With\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 11 \n"},
    {"DoWhileCondition",
     "Sub Main()\nOn Error Resume Next\nDo While 1 / 0\nDebug.Print \"body\"\nLoop\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 11 \n"},
    {"WhileCondition",
     "Sub Main()\nOn Error Resume Next\nWhile \"x\"\nDebug.Print \"body\"\nWend\n"
     "Debug.Print \"after\"; Err.Number\nEnd Sub\n",
     "after 13 \n"},
    {"ResumeRetriesTheHeader",
     "Sub Main()\nOn Error GoTo Fix\nFor Each v In a\nDebug.Print v;\nNext\nDebug.Print\n"
     "Exit Sub\nFix:\nReDim a(1): a(0) = 1: a(1) = 2\nResume\nEnd Sub\n",
     " 1  2 \n"},
    {"JumpIntoAForEachBody",
     "Sub Main()\nDim a(1)\nGoTo Inside\nFor Each v In a\nInside:\nDebug.Print \"body\"\nNext\n"
     "End Sub\n",
     "body\n! error 92 'For loop not initialized' at 1:7:1"},
    {"JumpIntoAForBody",
     "Sub Main()\nGoTo Inside\nFor i = 1 To 3\nInside:\nDebug.Print \"body\"\nNext\n"
     "End Sub\n",
     "body\n! error 92 'For loop not initialized' at 1:6:1"},
    {"ResumeLabelIntoAForEachBody",
     "Sub Main()\nDim a(1)\nOn Error GoTo Fix\nx = 1 / 0\nFor Each v In a\nInside:\n"
     "Debug.Print \"body\"\nNext\nExit Sub\nFix:\nDebug.Print Err.Number\nIf n > 0 Then Exit Sub\n"
     "n = 1\nResume Inside\nEnd Sub\n",
     " 11 \nbody\n 92 \n"},
};

class FailingHeader : public ::testing::TestWithParam<Case> {};

TEST_P(FailingHeader, ResumesPastTheBlock) {
    // In ResumeLabelIntoAForEachBody, for example, the division raises 11, Resume Inside prints
    // the body once, and Next then raises 92. The handler prints that too and leaves, because n is
    // 1 by then; without n it would resume forever.
    EXPECT_EQ(testing::RunMain(GetParam().script), GetParam().printed);
}

// The row's name becomes the end of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Blocks, FailingHeader, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enable
