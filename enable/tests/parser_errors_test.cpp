/*
 * Gives Parse faulty texts and checks the message and position it reports, how it recovers, and
 * that its limits hold. A large table covers single faults by their first diagnostic, and a
 * further test checks that one fault does not hide or invent others. The remaining tests generate
 * very long or deep texts, mostly wrapped by InSub and judged by OnlyDiagnostic, to reach the
 * limits on diagnostics, nesting and tree height. Texts just inside those limits are parsed too,
 * so that a limit set too low also fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "enable/syntax/limits.h"
#include "enable/syntax/parser.h"
#include "enable/tests/parser_support.h"

namespace enable {
namespace {

using testing::FirstDiagnostic;

// One faulty text and the first diagnostic expected for it. Line and column count from 1, and the
// column counts bytes: in the last case of the table the byte \xA0 passes as a blank at column 7
// and \x80 is refused at column 8.
struct BadText {
    const char* text;
    const char* message;
    int line;
    int column;
};

// A text may cause further diagnostics after the first; they are not compared here.
TEST(ParserErrorsTest, EveryBadTextIsRefusedWithItsPosition) {
    // Where a fault is placed depends on its kind. An unclosed block is reported at its opening
    // line, as For without Next at 2:1, a stray closing line at itself. Something missing at the
    // end of a line is reported just past the last token: Const K has seven characters, so the
    // missing = is at column 8. Names and labels clash regardless of case, and the message quotes
    // the later spelling. Labels belong to their procedure, so H in B does not serve A. Continued
    // lines keep their physical numbers.
    const BadText cases[] = {
        // blocks and their ends
        {"Sub A()\nFor x = 1 To 2\nNext y\nEnd Sub", "Invalid Next control variable reference", 3,
         6},
        {"Sub A()\nFor i = 1 To 2\nEnd Sub", "For without Next", 2, 1},
        {"Sub A()\nFor Each o In c\nEnd Sub", "For without Next", 2, 1},
        {"Sub A()\nNext\nEnd Sub", "Next without For", 2, 1},
        {"Sub A()\nIf a Then\nEnd Sub", "Block If without End If", 2, 1},
        {"Sub A()\nEnd If\nEnd Sub", "End If without block If", 2, 1},
        {"Sub A()\nElse\nEnd Sub", "Else without If", 2, 1},
        {"Sub A()\nIf a Then\nElse\nElse\nEnd If\nEnd Sub", "Else without If", 4, 1},
        {"Sub A()\nDo\nEnd Sub", "Do without Loop", 2, 1},
        {"Sub A()\nLoop\nEnd Sub", "Loop without Do", 2, 1},
        {"Sub A()\nWhile a\nEnd Sub", "While without Wend", 2, 1},
        {"Sub A()\nWend\nEnd Sub", "Wend without While", 2, 1},
        {"Sub A()\nWith a\nEnd Sub", "With without End With", 2, 1},
        {"Sub A()\nEnd With\nEnd Sub", "End With without With", 2, 1},
        {"Sub A()\nSelect Case a\nEnd Sub", "Select Case without End Select", 2, 1},
        {"Sub A()\nCase 1\nEnd Sub", "Case without Select Case", 2, 1},
        {"Sub A()\nSelect Case x\ny = 1\nCase 1\nEnd Select\nEnd Sub",
         "Statements and labels invalid between Select Case and first Case", 3, 1},
        {"Sub A()\nSelect Case x\nCase Else\nCase 1\nEnd Select\nEnd Sub", "Case after Case Else",
         4, 1},
        {"Sub A()\nDo While a\nLoop Until b\nEnd Sub", "Do and Loop can't both have a condition", 3,
         6},
        {"Sub A()\nx = 1", "Sub without End Sub", 1, 1},
        {"Function F()\nSub B()\nEnd Sub", "Function without End Function", 1, 1},
        {"Sub A()\nDim x\nPublic y\nEnd Sub", "Sub without End Sub", 1, 1},
        {"Sub A()\nEnd Function\nEnd Sub", "End Function without Function", 2, 1},
        {"End Sub", "End Sub without Sub", 1, 1},
        {"Sub A()\nL:\nEnd Sub x", "Expected end of statement", 3, 9},
        {"Sub A()\nDo\nL:\nLoop x\nEnd Sub", "Expected end of statement", 4, 6},
        {"Sub A()\nEnd\nEnd Sub", "Expected If, Select, Sub, Function or With after End", 2, 1},
        {"Sub A()\nIf a Then x = 1 Next\nEnd Sub", "Expected end of statement", 2, 17},
        // leaving blocks
        {"Sub A()\nExit For\nEnd Sub", "Exit For not within For...Next", 2, 1},
        {"Sub A()\nDo\nIf a Then Exit For\nLoop\nEnd Sub", "Exit For not within For...Next", 3, 11},
        {"Sub A()\nFor i = 1 To 2\nExit Do\nNext\nEnd Sub", "Exit Do not within Do...Loop", 3, 1},
        {"Function F()\nExit Sub\nEnd Function", "Exit Sub not allowed in Function", 2, 1},
        {"Sub A()\nExit Function\nEnd Sub", "Exit Function not allowed in Sub", 2, 1},
        {"Sub A()\nExit\nEnd Sub", "Expected Do, For, Sub or Function", 2, 5},
        // labels and names
        {"Sub A()\nL:\nl:\nEnd Sub", "Duplicate label", 3, 1},
        {"Sub A()\nGoTo M\nEnd Sub", "Label not defined", 2, 6},
        {"Sub A()\nOn Error GoTo H\nEnd Sub\nSub B()\nH:\nEnd Sub", "Label not defined", 2, 15},
        {"Sub A()\nResume 20\nEnd Sub", "Label not defined", 2, 8},
        {"Sub A()\nOn Error GoTo\nEnd Sub", "Expected label", 2, 14},
        {"Sub A()\nOn Err GoTo 0\nEnd Sub", "Expected Error", 2, 4},
        {"Sub A()\nOn Error Stop\nEnd Sub", "Expected GoTo or Resume", 2, 10},
        {"Sub A()\nEnd Sub\nSub a()\nEnd Sub", "Ambiguous name detected: a", 3, 5},
        {"Declare Sub Go App\nSub GO()\nEnd Sub", "Ambiguous name detected: GO", 2, 5},
        {"Dim x\nConst X = 1", "Duplicate declaration in current scope", 2, 7},
        {"Sub A(p, P)\nEnd Sub", "Duplicate declaration in current scope", 1, 10},
        {"Sub A(p)\nDim p\nEnd Sub", "Duplicate declaration in current scope", 2, 5},
        {"Sub A()\nDim q\nConst Q = 1\nEnd Sub", "Duplicate declaration in current scope", 3, 7},
        {"Sub A()\n.x = 1\nEnd Sub", "Invalid or unqualified reference", 2, 1},
        {"Sub A()\ny = f(.x)\nEnd Sub", "Invalid or unqualified reference", 2, 7},
        // module level
        {"x = 1", "Invalid outside procedure", 1, 1},
        {"Stop", "Invalid outside procedure", 1, 1},
        {"Sub A()\nIf a Then Private x\nEnd Sub", "Invalid inside procedure", 2, 11},
        {"Option Strict", "Expected Explicit", 1, 8},
        {"Declare Function F Lib \"k\" (x)", "Expected App", 1, 20},
        {"Declare F App", "Expected Sub or Function", 1, 9},
        {"Dim a$ As String", "Type given twice", 1, 8},
        {"Dim a As 5", "Expected type name", 1, 10},
        {"Dim a As New Thing", "Expected end of statement", 1, 14},
        {"Sub A(Optional a, b)\nEnd Sub", "Expected Optional", 1, 19},
        {"Sub A(a = 1)\nEnd Sub", "Default value without Optional", 1, 9},
        {"Sub A(a\nEnd Sub", "Expected )", 1, 8},
        {"Const K", "Expected =", 1, 8},
        {"Dim 5", "Expected identifier", 1, 5},
        // statements and expressions
        {"Sub A()\nx = (1 + 2\nEnd Sub", "Expected )", 2, 11},
        {"Sub A()\nx = f(1, 2\nEnd Sub", "Expected )", 2, 11},
        {"Sub A()\nx = 1 +\nEnd Sub", "Expected expression", 2, 8},
        {"Sub A()\nx = 1 2\nEnd Sub", "Expected end of statement", 2, 7},
        {"Sub A()\nx.y.\nEnd Sub", "Expected identifier", 2, 5},
        {"Sub A()\nIf a b\nEnd Sub", "Expected Then", 2, 6},
        {"Sub A()\nFor i 1 To 2\nNext\nEnd Sub", "Expected =", 2, 7},
        {"Sub A()\nFor i = 1 2\nNext\nEnd Sub", "Expected To", 2, 11},
        {"Sub A()\nFor Each o c\nNext\nEnd Sub", "Expected In", 2, 12},
        {"Sub A()\nSelect x\nEnd Select\nEnd Sub", "Expected Case", 2, 8},
        {"Sub A()\nSelect Case x\nCase Is\nEnd Select\nEnd Sub", "Expected comparison operator", 3,
         8},
        {"Sub A()\nSet x 1\nEnd Sub", "Expected =", 2, 7},
        {"Sub A()\nCall\nEnd Sub", "Expected identifier", 2, 5},
        {"Sub A()\nCall f 1\nEnd Sub", "Expected end of statement", 2, 8},
        {"Sub A()\nReDim a\nEnd Sub", "Expected array bounds", 2, 7},
        {"Sub A()\nx = Then\nEnd Sub", "Expected expression", 2, 5},
        {"Sub A()\nThen\nEnd Sub", "Expected statement", 2, 1},
        {"Sub A()\n(x) = 1\nEnd Sub", "Expected statement", 2, 1},
        {"Sub A()\nDebug.Print a b\nEnd Sub", "Expected end of statement", 2, 15},
        // lexical faults, and lines counted across continuations and every line end
        {"Sub A()\nx = #13/45/2000#\nEnd Sub", "Invalid date", 2, 5},
        {"Sub A()\nx = 1e999\nEnd Sub", "Overflow", 2, 5},
        {"Sub A()\nx = 1 + _\n  2 +\nEnd Sub", "Expected expression", 3, 6},
        {"Sub A()\nx = 1 + _\n  _\n  2 +\nEnd Sub", "Expected expression", 4, 6},
        {"Sub A()\r\nx = 1\r\ny = )\r\nEnd Sub\r\n", "Expected expression", 3, 5},
        {"Sub A()\rx = \"abc\rEnd Sub", "Unterminated string", 2, 5},
        {"Sub A()\n\r\nx = a ? b\rEnd Sub", "Invalid character", 3, 7},
        {"Sub A()\n  x = \xA0\x80\nEnd Sub", "Invalid character", 2, 8},
    };
    for (const BadText& bad : cases) {
        const ParsedText parsed = Parse(bad.text, 1);
        // Has to stop the test on a text that parses, because front() on an empty list of
        // diagnostics is undefined.
        ASSERT_FALSE(parsed.Succeeded()) << bad.text;
        EXPECT_EQ(parsed.diagnostics.front(), (Diagnostic{bad.message, {1, bad.line, bad.column}}))
            << bad.text << "\n  got " << FirstDiagnostic(parsed);
    }
}

// After a fault the rest of its line is given up and reading resumes on the next. The faulty For
// must still open its block, or the sound Next i would be reported as a fourth fault.
TEST(ParserErrorsTest, ReadingGoesOnAtTheNextLineAndReportsEachFault) {
    const ParsedText parsed = Parse(
        "Sub A()\n"
        "  x = (1\n"
        "  For i = 1 To\n"
        "    y = 2\n"
        "  Next i\n"
        "  z = 3 4\n"
        "End Sub\n"
        "Sub B()\n"
        "  w = 1\n"
        "End Sub\n",
        1);
    // Fatal on a wrong count, since the lines below index the list. Each column is where the fault
    // shows: the second line has eight characters, so its missing bracket is at 9.
    ASSERT_EQ(parsed.diagnostics.size(), 3u) << FirstDiagnostic(parsed);
    EXPECT_EQ(parsed.diagnostics[0], (Diagnostic{"Expected )", {1, 2, 9}}));
    EXPECT_EQ(parsed.diagnostics[1], (Diagnostic{"Expected expression", {1, 3, 15}}));
    EXPECT_EQ(parsed.diagnostics[2], (Diagnostic{"Expected end of statement", {1, 6, 9}}));
    ASSERT_EQ(parsed.module.procedures.size(), 2u);
    // What could be read is kept: z has its 3 without the surplus 4, and the For has a blank in
    // place of its missing end value. The assignment to x, whose expression never closed, is left
    // out of the tree.
    EXPECT_EQ(testing::BlockText(parsed.module.procedures[0].body),
              "[(For i 1 _ _ [(let y 2)]) (let z 3)]");
    // A procedure after the faulty one is read as usual.
    EXPECT_EQ(testing::BlockText(parsed.module.procedures[1].body), "[(let w 1)]");
}

// Collecting stops at kMaxDiagnostics, so a hopeless text can't grow the list without bound. The
// 500 faulty lines only prove this while the limit is below 500.
TEST(ParserErrorsTest, FaultsBeyondTheLimitAreNotCounted) {
    std::string text = "Sub A()\n";
    for (int i = 0; i < 500; ++i) text += "x = )\n";
    text += "End Sub\n";
    const ParsedText parsed = Parse(text, 1);
    EXPECT_EQ(parsed.diagnostics.size(), kMaxDiagnostics);
    EXPECT_EQ(parsed.diagnostics.back().position.line, static_cast<int>(kMaxDiagnostics) + 1);
}

std::string InSub(const std::string& line) {
    return "Sub A()\nx = " + line + "\nEnd Sub\n";
}

// Requires exactly one diagnostic, so giving up on a text must not set off follow-up errors. The
// count check does not stop the test, hence the empty Diagnostic, which then fails the caller's
// comparison of messages.
Diagnostic OnlyDiagnostic(const std::string& text) {
    const ParsedText parsed = Parse(text, 1);
    EXPECT_EQ(parsed.diagnostics.size(), 1u) << FirstDiagnostic(parsed);
    return parsed.diagnostics.empty() ? Diagnostic{} : parsed.diagnostics.front();
}

// Each text nests by another route: brackets, unary operators, call arguments, blocks and
// single-line Ifs. A route that recursed without counting its depth could crash the test program
// instead of failing a check.
TEST(ParserErrorsTest, NestingBeyondTheLimitIsAnErrorNotAStackOverflow) {
    const Diagnostic parens =
        OnlyDiagnostic(InSub(std::string(10000, '(') + "1" + std::string(10000, ')')));
    EXPECT_EQ(parens.message, "Too deeply nested");
    EXPECT_EQ(parens.position.line, 2);

    // A chain of signs has no brackets, but each minus takes the rest of the chain as its operand,
    // so it nests as deeply as they do.
    EXPECT_EQ(OnlyDiagnostic(InSub(std::string(10000, '-') + "1")).message, "Too deeply nested");

    // Built from the inside out: 1, then f(1), then f(f(1)), up to 5000 calls, each the argument
    // of the next.
    std::string calls = "1";
    for (int i = 0; i < 5000; ++i) calls = "f(" + calls + ")";
    EXPECT_EQ(OnlyDiagnostic(InSub(calls)).message, "Too deeply nested");

    std::string blocks = "Sub A()\n";
    for (int i = 0; i < 1000; ++i) blocks += "If a Then\n";
    for (int i = 0; i < 1000; ++i) blocks += "End If\n";
    blocks += "End Sub\n";
    // Parsed directly and not through OnlyDiagnostic: only the first diagnostic is checked, and
    // how many follow from the End If lines is left open.
    const ParsedText deepBlocks = Parse(blocks, 1);
    ASSERT_FALSE(deepBlocks.Succeeded());
    EXPECT_EQ(deepBlocks.diagnostics.front().message, "Too deeply nested");

    std::string singleLine = "Sub A()\n";
    for (int i = 0; i < 1000; ++i) singleLine += "If a Then ";
    singleLine += "x = 1\nEnd Sub\n";
    EXPECT_EQ(OnlyDiagnostic(singleLine).message, "Too deeply nested");
}

// The brackets stand inside the innermost loop, so 100 blocks and 100 brackets are open at once.
// The text must parse even if both draw on the same depth count.
TEST(ParserErrorsTest, NestingWithinTheLimitParses) {
    std::string blocks = "Sub A()\n";
    for (int i = 0; i < 100; ++i) blocks += "For i" + std::to_string(i) + " = 1 To 2\n";
    blocks += "x = " + std::string(100, '(') + "1" + std::string(100, ')') + "\n";
    // Closes from i99 down to i0, because a Next that names a variable has to name that of the
    // innermost open loop.
    for (int i = 99; i >= 0; --i) blocks += "Next i" + std::to_string(i) + "\n";
    blocks += "End Sub\n";
    const ParsedText parsed = Parse(blocks, 1);
    EXPECT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed);
}

// These texts hardly nest, but their trees grow one level with each link: 1 + 1 + 1 is a sum whose
// left side is a sum. Code that walks a tree recursively would go as deep as the tree is tall, so
// height has a limit and a message of its own.
TEST(ParserErrorsTest, TreesTallerThanTheLimitAreRefused) {
    std::string sum = "1";
    for (int i = 0; i < 5000; ++i) sum += " + 1";
    EXPECT_EQ(OnlyDiagnostic(InSub(sum)).message, "Expression too complex");

    // Member access and calls chain to the left in the same way: each .b(1) takes all that stands
    // before it as its object.
    std::string chain = "a";
    for (int i = 0; i < 5000; ++i) chain += ".b(1)";
    EXPECT_EQ(OnlyDiagnostic(InSub(chain)).message, "Expression too complex");

    // The counterpart from below: 500 joins, as a long concatenation may have, must still fit
    // under the height limit.
    std::string fits = "1";
    for (int i = 0; i < 500; ++i) fits += " & 1";
    const ParsedText parsed = Parse(InSub(fits), 1);
    EXPECT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed);
}

}  // namespace
}  // namespace enable
