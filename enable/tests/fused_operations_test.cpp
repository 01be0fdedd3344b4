#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "enable/tests/run_support.h"

namespace enable {
namespace {

// The machine does an operator on two locals, or a local and a constant, in one step when its
// value is pushed, stored or jumped on. Written another way (a parenthesised right side, a value
// passed through CVar) the same operator goes the general way; every way must agree on the
// result's type and value, the error, and the branch taken, for operands of every kind.

const char* const kOperators[] = {"+", "-", "*", "/", "=", "<>", "<", "<=", ">", ">="};

const char* const kOperands[] = {"CInt(1)",
                                 "CInt(0)",
                                 "CInt(32767)",
                                 "CInt(-32768)",
                                 "CLng(70000)",
                                 "CLng(2147483647)",
                                 "CLng(-2147483647)",
                                 "CDbl(0.5)",
                                 "CDbl(0)",
                                 "CDbl(1E+308)",
                                 "CDbl(-2.5)",
                                 "Empty",
                                 "Null",
                                 "\"3\"",
                                 "True",
                                 "CCur(2.5)",
                                 "CSng(1.5)"};

const char* const kConstants[] = {"0", "2", "32767", "2147483647", "0.5", "1E+308", "\"3\""};

// The ways of one operator, each a statement that sets y (a Variant) or t (an Integer) or x (the
// branch taken), then shown; a, b the operands, c a constant.
std::string OperatorFunctions(int index, const std::string& op) {
    const std::string n = std::to_string(index);
    std::ostringstream text;
    const auto way = [&text](const std::string& statement, const std::string& shown) {
        text << "    Err.Clear: y = Empty: t = 0: x = \"\"\n    " << statement << "\n"
             << "    r = r & \"|\" & Outcome(" << shown << ")\n";
    };
    text << "Function Pair" << n << "(a, b)\n    Dim t As Integer\n    On Error Resume Next\n";
    way("y = CVar(a " + op + " (b))", "Show(y)");
    way("y = CVar(a " + op + " b)", "Show(y)");
    way("y = a " + op + " b", "Show(y)");
    way("y = a " + op + " (b)", "Show(y)");
    way("t = CVar(a " + op + " (b))", "Show(t)");
    way("t = a " + op + " b", "Show(t)");
    way("If CVar(a " + op + " (b)) Then x = \"T\" Else x = \"F\"", "x");
    way("If a " + op + " b Then x = \"T\" Else x = \"F\"", "x");
    way("If a " + op + " (b) Then x = \"T\" Else x = \"F\"", "x");
    text << "    Pair" << n << " = r\nEnd Function\n";
    for (std::size_t k = 0; k < std::size(kConstants); ++k) {
        const std::string c = kConstants[k];
        text << "Function Constant" << n << "_" << k
             << "(a)\n    Dim t As Integer\n    On Error Resume Next\n";
        way("y = CVar(a " + op + " (" + c + "))", "Show(y)");
        way("y = CVar(a " + op + " " + c + ")", "Show(y)");
        way("y = a " + op + " " + c, "Show(y)");
        way("t = CVar(a " + op + " (" + c + "))", "Show(t)");
        way("t = a " + op + " " + c, "Show(t)");
        way("If CVar(a " + op + " (" + c + ")) Then x = \"T\" Else x = \"F\"", "x");
        way("If a " + op + " " + c + " Then x = \"T\" Else x = \"F\"", "x");
        text << "    Constant" << n << "_" << k << " = r\nEnd Function\n";
    }
    return text.str();
}

std::string Script() {
    std::ostringstream text;
    text << "Function Show(v)\n    Show = TypeName(v) & \" \" & v\nEnd Function\n"
         << "Function Outcome(shown)\n"
         << "    If Err.Number <> 0 Then Outcome = \"error \" & Err.Number Else Outcome = shown\n"
         << "End Function\n";
    for (std::size_t i = 0; i < std::size(kOperators); ++i)
        text << OperatorFunctions(static_cast<int>(i), kOperators[i]);
    text << "Sub Main()\n    Dim v(" << std::size(kOperands) - 1 << ")\n";
    for (std::size_t i = 0; i < std::size(kOperands); ++i)
        text << "    v(" << i << ") = " << kOperands[i] << "\n";
    text << "    For i = 0 To UBound(v)\n        a = v(i)\n";
    for (std::size_t o = 0; o < std::size(kOperators); ++o) {
        for (std::size_t k = 0; k < std::size(kConstants); ++k)
            text << "        Debug.Print Constant" << o << "_" << k << "(a)\n";
        text << "        For j = 0 To UBound(v)\n            b = v(j)\n"
             << "            Debug.Print Pair" << o << "(a, b)\n        Next\n";
    }
    text << "    Next\nEnd Sub\n";
    return text.str();
}

// The ways of a line that must agree (as Script writes them): those that set the Variant, those
// that set the Integer, and the branches; the first of each is the general way.
std::vector<std::vector<std::string>> Groups(const std::vector<std::string>& ways) {
    if (ways.size() == 9)
        return {
            {ways[0], ways[1], ways[2], ways[3]}, {ways[4], ways[5]}, {ways[6], ways[7], ways[8]}};
    return {{ways[0], ways[1], ways[2]}, {ways[3], ways[4]}, {ways[5], ways[6]}};
}

std::vector<std::string> Ways(const std::string& line) {
    std::vector<std::string> ways;
    std::istringstream in(line.substr(1));
    for (std::string way; std::getline(in, way, '|');) ways.push_back(way);
    return ways;
}

constexpr std::size_t kOperandCount = std::size(kOperands);
constexpr std::size_t kLinesPerOperator = std::size(kConstants) + kOperandCount;

// The line of operand a with operand b (by their places in kOperands) under an operator.
std::size_t PairLine(std::size_t a, std::size_t op, std::size_t b) {
    return (a * std::size(kOperators) + op) * kLinesPerOperator + std::size(kConstants) + b;
}

TEST(FusedOperationsTest, EveryWayOfWritingAnOperatorGivesTheSameResult) {
    const std::string printed = testing::RunMain(Script());
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        ASSERT_EQ(line.front(), '|') << line;
        lines.push_back(Ways(line));
        ASSERT_TRUE(lines.back().size() == 9 || lines.back().size() == 7) << line;
        for (const std::vector<std::string>& group : Groups(lines.back())) {
            for (const std::string& way : group) EXPECT_EQ(way, group.front()) << line;
        }
    }
    ASSERT_EQ(lines.size(), kOperandCount * std::size(kOperators) * kLinesPerOperator);
    // The general way itself, at the edges of the number types.
    struct Expected {
        std::size_t a, op, b;
        const char* variant;
        const char* integer;
    };
    const Expected expected[] = {
        {2, 0, 0, "Long 32768", "error 6"},         // 32767 + 1 leaves Integer
        {5, 0, 0, "Double 2147483648", "error 6"},  // 2147483647 + 1 leaves Long
        {3, 1, 0, "Long -32769", "error 6"},        // -32768 - 1
        {4, 2, 4, "Double 4900000000", "error 6"},  // 70000 * 70000
        {0, 3, 1, "error 11", "error 11"},          // 1 / 0
        {8, 3, 8, "error 6", "error 6"},            // 0 / 0
        {9, 2, 9, "error 6", "error 6"},            // 1E+308 * 1E+308
        {0, 6, 7, "Boolean False", "Integer 0"},    // 1 < 0.5
        {12, 4, 0, "Null ", "error 94"},            // Null = 1
        {13, 0, 0, "Double 4", "Integer 4"},        // "3" + 1
    };
    for (const Expected& e : expected) {
        const std::vector<std::string>& ways = lines[PairLine(e.a, e.op, e.b)];
        EXPECT_EQ(ways[0], e.variant) << e.a << " " << kOperators[e.op] << " " << e.b;
        EXPECT_EQ(ways[4], e.integer) << e.a << " " << kOperators[e.op] << " " << e.b;
    }
}

}  // namespace
}  // namespace enable
