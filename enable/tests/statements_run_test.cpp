/*
 * Executes small scripts and compares everything they print with an expected string, which pins
 * down how the statements behave at run time. A table pairs each script with its output, and
 * GoogleTest turns each row into a test of its own. The test body passes the script to RunMain and
 * compares the text that comes back. An error that the script doesn't handle ends that same text,
 * so rows for success and for failure go through one check. The later rows deal mainly with block
 * headers that fail and with jumps into loop bodies.
 */
#include <gtest/gtest.h>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

// One row of the table, filled by position, so the order of the fields must match the order in the
// rows: two scripts' strings swapped with their outputs would still compile. The pointers refer to
// string literals, which live as long as the program, so GoogleTest can copy rows freely without
// copying or owning any text.
struct StatementsRunCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table,
    // not empty, and made of letters, digits or underscores only. A space or hyphen here stops the
    // tests from being registered properly, even if the script in the row is fine.
    const char* name;
    const char* script;
    // Compared exactly, spaces included. A number prints with a space or minus sign before it and
    // a space after it, while strings print bare: 3 and 1 joined by a semicolon give " 3  1 ". A
    // comma moves on to the next print zone, 14 columns wide, so the a in
    // DebugPrintZonesAndOpenLines comes after 14 characters. A semicolon or comma at the end
    // leaves the line open for the next Debug.Print. The error text has no line break after it,
    // but output printed earlier still stands before it.
    const char* printed;
};

// Each script's Main prints what shows that a statement kind did its work; errors end the
// output with "! error number 'message' at unit:line:column".
const StatementsRunCase kStatementsRunCases[] = {
    {"AssignCoercesToDeclaredTypes",
     "Sub Main()\nDim i As Integer, s As String, d As Double, b As Boolean\n"
     "i = 2.5: s = 12: d = \"1.25\": b = 1\nDebug.Print i; s; d; b\nEnd Sub\n",
     " 2 12 1.25 True\n"},
    {"ImplicitVariantLocals",
     "Sub Main()\nx = 1: y$ = 2\nDebug.Print TypeName(x); TypeName(y$); x + y$\nEnd Sub\n",
     "IntegerString 3 \n"},
    {"TypeSuffixesOfDeclaredAndImplicitVariables",
     "Sub Main()\nDim a%, b&, c!, d#, e@, f$\n"
     "Debug.Print TypeName(a); TypeName(b); TypeName(c); TypeName(d); TypeName(e); TypeName(f)\n"
     "g% = 1: h& = 1: i! = 1: j# = 1: k@ = 1: l$ = 1\n"
     "Debug.Print TypeName(g%); TypeName(h&); TypeName(i!); TypeName(j#); TypeName(k@); "
     "TypeName(l$)\nEnd Sub\n",
     "IntegerLongSingleDoubleCurrencyString\nIntegerLongSingleDoubleCurrencyString\n"},
    {"ArithmeticResultTypes",
     "Sub Main()\nDebug.Print TypeName(1 + 1); TypeName(32767 + 1); TypeName(2147483647 + 1); "
     "TypeName(1 / 2); TypeName(7 \\ 2); 7 Mod 3; 2 ^ 10\nEnd Sub\n",
     "IntegerLongDoubleDoubleInteger 1  1024 \n"},
    {"OverflowOfTypedVariable", "Sub Main()\nDim i As Integer\ni = 40000\nEnd Sub\n",
     "! error 6 'Overflow' at 1:3:1"},
    {"DivisionByZero", "Sub Main()\nx = 1\nDebug.Print x / 0\nEnd Sub\n",
     "! error 11 'Division by zero' at 1:3:1"},
    {"IfElseIfElse",
     "Sub Main()\nFor i = 1 To 4\nIf i = 1 Then\nDebug.Print \"one\"\nElseIf i < 3 Then\n"
     "Debug.Print \"two\"\nElse\nDebug.Print \"many\";\nEnd If\nNext\nDebug.Print\nEnd Sub\n",
     "one\ntwo\nmanymany\n"},
    {"SingleLineIfAndNullCondition",
     "Sub Main()\nIf Null Then Debug.Print \"yes\" Else Debug.Print \"no\"\nEnd Sub\n", "no\n"},
    {"SelectCase",
     "Sub Main()\nFor Each v In Split(\"1 5 12 40 15\")\n"
     "Select Case CLng(v)\nCase 1: Debug.Print \"one\";\nCase 2 To 10, 11: Debug.Print \"few\";\n"
     "Case Is > 20: Debug.Print \"lots\";\nCase 12 To 13, 14: Debug.Print \"dozen\";\n"
     "Case Else: Debug.Print \"else\";\nEnd Select\nNext\nDebug.Print\nEnd Sub\n",
     "onefewdozenlotselse\n"},
    {"ForWithStepAndExit",
     "Sub Main()\nFor i = 10 To 1 Step -3\nDebug.Print i;\nNext\nFor j = 1 To 100\n"
     "If j = 3 Then Exit For\nNext\nDebug.Print j; i\nEnd Sub\n",
     " 10  7  4  1  3 -2 \n"},
    {"ForNeverEntered",
     "Sub Main()\nFor i = 5 To 1\nDebug.Print \"in\"\nNext\nDebug.Print i\nEnd Sub\n", " 5 \n"},
    {"ForCounterOverflow", "Sub Main()\nDim i As Integer\nFor i = 32760 To 32767\nNext\nEnd Sub\n",
     "! error 6 'Overflow' at 1:4:1"},
    {"DoLoopsAllForms",
     "Sub Main()\nDo While n < 3: n = n + 1: Loop\nDo: n = n + 1: Loop Until n >= 5\n"
     "Do Until n = 7: n = n + 1: Loop\nDo\nn = n + 1\nIf n = 9 Then Exit Do\nLoop\n"
     "Do: n = n + 1: Loop While n < 11\nDebug.Print n\nEnd Sub\n",
     " 11 \n"},
    {"WhileWend", "Sub Main()\nWhile n < 4\nn = n + 2\nWend\nDebug.Print n\nEnd Sub\n", " 4 \n"},
    {"GoToAndLabels",
     "Sub Main()\nn = 0\nAgain:\nn = n + 1\nIf n < 3 Then GoTo Again\nGoTo 10\nn = 100\n"
     "10 Debug.Print n\nEnd Sub\n",
     " 3 \n"},
    {"FixedAndDynamicArrays",
     "Sub Main()\nDim a(1 To 3) As Long, b() As String\na(2) = 7\nReDim b(2)\nb(0) = \"x\"\n"
     "ReDim Preserve b(4)\nb(4) = \"y\"\nDebug.Print a(1); a(2); LBound(a); UBound(b); b(0); b(4)\n"
     "End Sub\n",
     " 0  7  1  4 xy\n"},
    {"ReDimWithoutPreserveClears",
     "Sub Main()\nDim b()\nReDim b(1 To 2)\nb(1) = 5\nReDim b(1 To 3)\nDebug.Print IsEmpty(b(1)); "
     "UBound(b)\nEnd Sub\n",
     "True 3 \n"},
    {"ReDimPreserveOnlyLastDimension",
     "Sub Main()\nDim m()\nReDim m(1, 1)\nReDim Preserve m(2, 1)\nEnd Sub\n",
     "! error 9 'Subscript out of range' at 1:4:1"},
    {"SubscriptOutOfRange", "Sub Main()\nDim a(3)\na(4) = 1\nEnd Sub\n",
     "! error 9 'Subscript out of range' at 1:3:1"},
    {"TwoDimensionsAndErase",
     "Sub Main()\nDim g(2, 3) As Integer\ng(2, 3) = 9: g(1, 0) = 4\nDebug.Print g(2, 3) + g(1, 0)\n"
     "Erase g\nDebug.Print g(2, 3)\nDim d()\nReDim d(5)\nErase d\nDebug.Print IsArray(d)\nEnd "
     "Sub\n",
     " 13 \n 0 \nTrue\n"},
    {"ForEachOverArray",
     "Sub Main()\nDim a(2)\na(0) = \"a\": a(1) = 2: a(2) = #1/2/2020#\nFor Each v In a\n"
     "Debug.Print TypeName(v);\nNext v\nDebug.Print\nEnd Sub\n",
     "StringIntegerDate\n"},
    {"ForEachOverNonArray", "Sub Main()\nFor Each v In 5\nNext\nEnd Sub\n",
     "! error 13 'Type mismatch' at 1:2:1"},
    {"ByRefAndByVal",
     "Sub Bump(n, ByVal m)\nn = n + 1: m = m + 1\nEnd Sub\nSub Main()\na = 1: b = 1\nBump a, b\n"
     "Bump (a), b\nCall Bump(a, b)\nDebug.Print a; b\nEnd Sub\n",
     " 3  1 \n"},
    {"ByRefTypedParameterTakesItsType",
     "Sub Twice(x As Long)\nx = x * 2\nEnd Sub\nSub Main()\nDim n As Long, d As Double\n"
     "n = 4: d = 4\nTwice n\nTwice d\nDebug.Print n; d\nEnd Sub\n",
     " 8  4 \n"},
    {"OptionalAndIsMissing",
     "Function F(a, Optional b, Optional c As Integer = 7)\nF = IsMissing(b) & \"/\" & c\n"
     "End Function\nSub Main()\nDebug.Print F(1); \" \"; F(1, 2); \" \"; F(1, , 3)\nEnd Sub\n",
     "True/7 False/7 True/3\n"},
    {"RecursionAndFunctionValue",
     "Function Fact(n As Long) As Double\nIf n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\n"
     "End Function\nSub Main()\nDebug.Print Fact(10)\nEnd Sub\n",
     " 3628800 \n"},
    {"StaticLocalsKeepTheirValue",
     "Function Counter()\nStatic n As Long\nn = n + 1\nCounter = n\nEnd Function\nSub Main()\n"
     "Counter\nCounter\nDebug.Print Counter()\nEnd Sub\n",
     " 3 \n"},
    {"ModuleVariablesAndConstants",
     "Const Base = 10, Twice = Base * 2\nDim Total As Long\nSub Add(n)\nTotal = Total + n\nEnd "
     "Sub\n"
     "Sub Main()\nAdd Twice\nAdd Base\nDebug.Print Total\nEnd Sub\n",
     " 30 \n"},
    {"ExitSubAndFunction",
     "Function Sign(x)\nSign = 1\nIf x >= 0 Then Exit Function\nSign = -1\nEnd Function\n"
     "Sub Main()\nDebug.Print Sign(5); Sign(-5)\nExit Sub\nDebug.Print \"never\"\nEnd Sub\n",
     " 1 -1 \n"},
    {"OnErrorGoToAndResumeNext",
     "Sub Main()\nOn Error GoTo Handler\nx = 1 / 0\nDebug.Print \"after\"; Err.Number\nExit Sub\n"
     "Handler:\nDebug.Print Err.Number; Err.Description\nResume Next\nEnd Sub\n",
     " 11 Division by zero\nafter 0 \n"},
    {"OnErrorResumeNextGoesOn",
     "Sub Main()\nOn Error Resume Next\nx = 1 / 0\nDebug.Print \"on\"; Err.Number\nErr.Clear\n"
     "Dim a(1)\na(5) = 1\nDebug.Print Err.Number\nEnd Sub\n",
     "on 11 \n 9 \n"},
    {"OnErrorGoToZeroRestoresFailing",
     "Sub Main()\nOn Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nx = 1 / 0\nEnd Sub\n",
     "! error 11 'Division by zero' at 1:5:1"},
    {"ResumeRetriesTheStatement",
     "Sub Main()\nOn Error GoTo Fix\nd = 0\nDebug.Print 10 / d\nExit Sub\nFix:\nd = 2\nResume\nEnd "
     "Sub\n",
     " 5 \n"},
    {"ResumeLabel",
     "Sub Main()\nOn Error GoTo Fix\nError1 = 1 / 0\nDone:\nDebug.Print \"done\"\nExit Sub\n"
     "Fix:\nResume Done\nEnd Sub\n",
     "done\n"},
    {"ResumeWithoutError", "Sub Main()\nResume Next\nEnd Sub\n",
     "! error 20 'Resume without error' at 1:2:1"},
    {"ErrorInCalleeReachesCallersHandler",
     "Sub Inner()\nx = 1 / 0\nDebug.Print \"not here\"\nEnd Sub\nSub Main()\nOn Error Resume Next\n"
     "Inner\nDebug.Print \"back\"; Err.Number\nEnd Sub\n",
     "back 11 \n"},
    {"UnhandledErrorInCalleeAtItsLine",
     "Sub Inner()\nx = 1 / 0\nEnd Sub\nSub Main()\nInner\nEnd Sub\n",
     "! error 11 'Division by zero' at 1:2:1"},
    {"ErrRaiseAndClear",
     "Sub Main()\nOn Error Resume Next\nErr.Raise 1000, \"Mine\", \"custom\"\nDebug.Print "
     "Err.Number; "
     "Err.Source; \" \"; Err.Description\nErr.Clear\nDebug.Print Err.Number; Err = 0\nEnd Sub\n",
     " 1000 Mine custom\n 0 True\n"},
    {"UnhandledRaiseKeepsItsText", "Sub Main()\nErr.Raise 513, , \"bad value\"\nEnd Sub\n",
     "! error 513 'bad value' at 1:2:1"},
    {"ErrorInHandlerPropagates",
     "Sub Main()\nOn Error GoTo H\nx = 1 / 0\nExit Sub\nH:\nDebug.Print Err.Number\nz = \"a\" * 2\n"
     "End Sub\n",
     " 11 \n! error 13 'Type mismatch' at 1:7:1"},
    {"DebugPrintZonesAndOpenLines",
     "Sub Main()\nDebug.Print 1, \"a\"; \"b\",\nDebug.Print \"c\"\nDebug.Print Null; -2; True\n"
     "End Sub\n",
     " 1            ab            c\nNull-2 True\n"},
    {"StringsAndBuiltins",
     "Sub Main()\nDim s As String\ns = \"Hello\"\nDebug.Print Len(s); UCase$(s); Mid(s, 2, 3); "
     "InStr(s, \"l\"); Left$(s, 1) & Right(s, 1)\nEnd Sub\n",
     " 5 HELLOell 3 Ho\n"},
    {"VariantArraysFromArrayAndSplit",
     "Sub Main()\nv = Split(\"a,b,c\", \",\")\nDebug.Print UBound(v); v(2); Join(v, \"-\")\nEnd "
     "Sub\n",
     " 2 ca-b-c\n"},
    {"LogicalOperatorsDontShortCircuit",
     "Function T(x)\nDebug.Print \"T\";\nT = x\nEnd Function\nSub Main()\n"
     "If T(False) And T(True) Then Debug.Print \"yes\" Else Debug.Print \"no\"\nEnd Sub\n",
     "TTno\n"},
    {"TypeMismatch", "Sub Main()\nx = \"abc\" * 2\nEnd Sub\n",
     "! error 13 'Type mismatch' at 1:2:1"},
    {"InvalidUseOfNull", "Sub Main()\nDim n As Long\nn = Null\nEnd Sub\n",
     "! error 94 'Invalid use of Null' at 1:3:1"},
    {"ObjectVariableNotSet", "Sub Main()\nDim o As Object\nx = o.Value\nEnd Sub\n",
     "! error 91 'Object variable or With block variable not set' at 1:3:1"},
    {"SetNeedsAnObject", "Sub Main()\nDim o As Object\nSet o = 5\nEnd Sub\n",
     "! error 424 'Object required' at 1:3:1"},
    {"NothingAndIs",
     "Sub Main()\nDim o As Object\nDebug.Print o Is Nothing\nSet o = Nothing\nDebug.Print o Is o\n"
     "End Sub\n",
     "True\nTrue\n"},
    {"MemberOfNoObject", "Sub Main()\nx = 5\ny = x.Value\nEnd Sub\n",
     "! error 424 'Object required' at 1:3:1"},
    {"StopBreaks", "Sub Main()\nDebug.Print 1\nStop\nDebug.Print 2\nEnd Sub\n",
     " 1 \n! stopped at 1:3:1"},
    {"LocalConstantsAndDates",
     "Sub Main()\nConst Days = 3\nDim d As Date\nd = #1/30/2024# + Days\nDebug.Print Month(d); "
     "Day(d)\n"
     "End Sub\n",
     " 2  2 \n"},
    {"LongStringsAreOutOfMemory",
     "Sub Main()\nOn Error Resume Next\ns = Space(1000000)\nDo\ns = s & s\nLoop\nEnd Sub\n",
     "! error 7 'Out of memory' at 1:5:1"},
    // A block whose header fails never runs its body on set-up that didn't happen: Resume Next
    // goes past the block's end, and a loop's end reached without its start is error 92.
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

// Carries the row as its parameter and holds no state of its own. GoogleTest builds a new object
// for each row, so rows can't affect one another through the fixture.
class StatementRun : public ::testing::TestWithParam<StatementsRunCase> {};

TEST_P(StatementRun, PrintsWhatTheStatementsDo) {
    // The whole output is one comparison, so what was printed before an error counts as much as
    // the error: ErrorInHandlerPropagates needs the 11 printed by the handler as well as the
    // closing error 13. The script is added to the failure message because the expected places are
    // line numbers in it, which are hard to follow from the test's name alone.
    EXPECT_EQ(testing::RunMain(GetParam().script), GetParam().printed) << GetParam().script;
}

// A new row in the table is enough to add a test; nothing has to be registered here. The lambda
// replaces GoogleTest's default numbering with the row's name, giving for example
// Statements/StatementRun.PrintsWhatTheStatementsDo/WhileWend, so a single script can be picked
// with a test filter and keeps its name when rows are inserted or moved.
INSTANTIATE_TEST_SUITE_P(Statements, StatementRun, ::testing::ValuesIn(kStatementsRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enable
