/*
 * Compiles short scripts and compares the compiler's complaint, word for word and with its
 * position, with the expected one. CompileTexts takes a list of units; on failure its result is
 * false and the diagnostic is in its error argument. A table feeds the first test, while the
 * second compiles two units together, runs them and checks which unit's names win.
 */
#include <gtest/gtest.h>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

struct CompileErrorsCase {
    const char* script;
    // The position reads unit:line:column, the last two counted from 1: x after four spaces on the
    // third line is 1:3:5.
    const char* diagnostic;
};

// Faults only the compiler can see, each at its position in the user's text (unit 1).
const CompileErrorsCase kCompileErrorsCases[] = {
    {"Option Explicit\nSub Main()\n    x = 1\nEnd Sub\n", "Variable not defined: x at 1:3:5"},
    {"Sub Main()\n    Nope 1\nEnd Sub\n", "Sub or Function not defined: Nope at 1:2:5"},
    {"Sub Main()\n    y = Nope(1)\nEnd Sub\n", "Sub or Function not defined: Nope at 1:2:9"},
    {"Sub S(a)\nEnd Sub\nSub Main()\n    S 1, 2\nEnd Sub\n",
     "Wrong number of arguments or invalid property assignment at 1:4:5"},
    {"Sub S(a, b)\nEnd Sub\nSub Main()\n    S 1\nEnd Sub\n", "Argument not optional at 1:4:5"},
    {"Sub S()\nEnd Sub\nSub Main()\n    x = S()\nEnd Sub\n",
     "Expected Function or variable at 1:4:9"},
    {"Const A = 1\nSub Main()\n    A = 2\nEnd Sub\n",
     "Assignment to constant not permitted at 1:3:5"},
    {"Sub Main()\n    Dim a(3)\n    ReDim a(5)\nEnd Sub\n", "Array already dimensioned at 1:3:11"},
    {"Const A = B + 1\nConst B = A\n", "Circular reference between constants at 1:1:7"},
    {"Dim n\nConst A = n + 1\n", "Constant expression required at 1:2:11"},
    {"Const A = 1 / 0\n", "Division by zero at 1:1:11"},
    {"Sub Main()\n    x = Len(1, 2)\nEnd Sub\n",
     "Wrong number of arguments or invalid property assignment at 1:2:9"},
    {"Sub Main()\n    Dim x\n    x\nEnd Sub\n", "Expected procedure at 1:3:5"},
};

TEST(CompileErrorsTest, FaultsOfNamesAndCallsHaveTheirPositions) {
    for (const CompileErrorsCase& c : kCompileErrorsCases) {
        std::string error;
        // The empty text takes the place of unit 0, which makes the script unit 1.
        EXPECT_FALSE(testing::CompileTexts({"", c.script}, {}, error)) << c.script;
        EXPECT_EQ(error, c.diagnostic) << c.script;
    }
}

TEST(CompileErrorsTest, UnitsSeeEachOthersNamesTheirOwnFirst) {
    std::string error;
    // Main prints 1 + 20 = 21 because its own Mine goes before the other unit's 10, then the 7 set
    // below, then 2 * 3 = 6.
    const auto program = testing::CompileTexts(
        {"Const Shared = 1\nConst Mine = 10\nPrivate Const Hidden = 5\nDim CURRENTBAR As Long\n"
         "Const WEIGHTED = 2\n",
         "Const Mine = 20\nSub Main()\n    Debug.Print Shared + Mine; CURRENTBAR; Weighted(2)\n"
         "End Sub\nFunction Weighted(n)\n    Weighted = n * 3\nEnd Function\n"},
        {}, error);
    ASSERT_TRUE(program) << error;
    testing::RecordingHost host;
    Instance instance(program, ObjectRef(), host);
    // The name matches in another case, and the text "7" is accepted for a Long, as "x" further
    // down is not.
    ASSERT_TRUE(instance.SetGlobal("currentbar", Variant::String("7")).Ok());
    EXPECT_EQ(testing::OutcomeText(instance.Run("main")), "completed");
    // The user's function hides the other unit's constant of its name.
    EXPECT_EQ(host.lines, (std::vector<std::string>{" 21  7  6 "}));
    EXPECT_FALSE(instance.SetGlobal("CURRENTBAR", Variant::String("x")).Ok());
    // Mine is a constant in both units, so there is no variable to set.
    EXPECT_FALSE(instance.SetGlobal("Mine", Variant::Long(1)).Ok());
    // Option Explicit makes the unseen private name an error; without it an undeclared name is
    // taken as a new variable.
    EXPECT_FALSE(
        testing::CompileTexts({"Private Const Hidden = 5\n",
                               "Option Explicit\nSub Main()\n    Debug.Print Hidden\nEnd Sub\n"},
                              {}, error));
    EXPECT_EQ(error, "Variable not defined: Hidden at 1:3:17");
}

}  // namespace
}  // namespace enable
