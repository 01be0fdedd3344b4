/*
 * Checks the parser by comparing the bracketed text form of its trees with the form expected. The
 * table tests pass statements to BodyText, which wraps them in a Sub and requires them to parse;
 * expressions first go through ExpressionOf, which makes them the value of an assignment and cuts
 * that assignment off the result. The last two tests call Parse themselves, because they look at
 * module declarations and source positions, which the text of a Sub's body doesn't show.
 */
#include <gtest/gtest.h>

#include "enable/syntax/parser.h"
#include "enable/tests/parser_support.h"
#include "enable/tests/tree_text.h"

namespace enable {
namespace {

using testing::BodyText;
using testing::FirstDiagnostic;

std::string ExpressionOf(std::string_view expression) {
    const std::string body = BodyText("x = " + std::string(expression));
    const std::string prefix = "[(let x ";
    // Searching backwards from position 0 can match only at the start. A body of another shape,
    // such as "(no procedure)", is returned whole, so the failed comparison shows what came out
    // instead.
    if (body.rfind(prefix, 0) != 0) return body;
    // The 2 is the closing ")]". For "a" the body is "[(let x a)]", 11 characters, and 11 - 8 - 2
    // leaves the single "a".
    return body.substr(prefix.size(), body.size() - prefix.size() - 2);
}

// From tightest to loosest the rows fix ^, unary minus, * and /, \, Mod, + and -, &, comparisons,
// Not, And, Or, Xor, Eqv, Imp. Powers group to the left, so 2 ^ 3 ^ 2 is 8 ^ 2. A minus before a
// power applies to the whole power, yet one right after ^ belongs to the exponent.
TEST(ParserTest, OperatorsBindByTheFamilysPrecedence) {
    // Unary plus leaves no node, while written parentheses stay as a paren node. The minus in
    // -32768 isn't part of the literal: 32768 alone is too big for a 16-bit Integer and becomes a
    // Long, marked &. 4294967295 is too big for a Long as well and becomes a Double, marked #. A
    // date literal is shown as its day number.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"a - b - c", "(- (- a b) c)"},
        {"-2 ^ 2", "(- (^ 2 2))"},
        {"2 ^ -2", "(^ 2 (- 2))"},
        {"2 ^ 3 ^ 2", "(^ (^ 2 3) 2)"},
        {"-a * b", "(* (- a) b)"},
        {"a * b / c", "(/ (* a b) c)"},
        {"a \\ b * c", "(\\ a (* b c))"},
        {"a Mod b \\ c", "(Mod a (\\ b c))"},
        {"a + b Mod c", "(+ a (Mod b c))"},
        {"a & b + c", "(& a (+ b c))"},
        {"a = b & c", "(= a (& b c))"},
        {"a <> b", "(<> a b)"},
        {"x < 1 Or x >= 2", "(Or (< x 1) (>= x 2))"},
        {"a Like \"x*\"", "(Like a \"x*\")"},
        {"o Is Nothing", "(Is o Nothing)"},
        {"Not a = b And c", "(And (Not (= a b)) c)"},
        {"Not Not a", "(Not (Not a))"},
        {"a + Not b", "(+ a (Not b))"},
        {"a Or b And c", "(Or a (And b c))"},
        {"a Xor b Or c", "(Xor a (Or b c))"},
        {"a Eqv b Xor c", "(Eqv a (Xor b c))"},
        {"a Imp b Eqv c", "(Imp a (Eqv b c))"},
        {"+a", "a"},
        {"(a + b) * c", "(* (paren (+ a b)) c)"},
        {"-32768", "(- 32768&)"},
        {"4294967295", "4294967295#"},
        {"True And Not False", "(And True (Not False))"},
        {"Null", "Null"},
        {"Empty", "Empty"},
        {"#1/1/2000# + 1", "(+ #36526# 1)"},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"s$ & Left$(t, 2)", "(& s$ (call Left$ t 2))"},
    };
    // Every row fails at this same line, so the streamed source text is what tells which one
    // broke.
    for (const auto& [text, tree] : cases) EXPECT_EQ(ExpressionOf(text), tree) << text;
}

// Each further step of a chain wraps what stands before it, so the last call is the outermost
// node. After a dot, Next and End are plain member names. An omitted argument keeps its place as
// "_": f(,) has two of them, f() has none.
TEST(ParserTest, MemberChainsAndArgumentListsStayAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"Data(\"X\", \"*\").GetField(\"Close\").GetValue(0)",
         "(call (. (call (. (call Data \"X\" \"*\") GetField) \"Close\") GetValue) 0)"},
        {"a(1)", "(call a 1)"},
        {"a(1)(2)", "(call (call a 1) 2)"},
        {"a.b.c", "(. (. a b) c)"},
        {"x.Next + x.End", "(+ (. x Next) (. x End))"},
        {"f()", "(call f)"},
        {"f(1, , 3)", "(call f 1 _ 3)"},
        {"f(,)", "(call f _ _)"},
        {"f (1)", "(call f 1)"},
        {"Data(\"X\") _\n  .GetField(\"C\")", "(call (. (call Data \"X\") GetField) \"C\")"},
    };
    for (const auto& [text, tree] : cases) EXPECT_EQ(ExpressionOf(text), tree) << text;
}

// The mark "()" after invoke or Call records that the argument list was parenthesized. For a call
// statement what follows the closing parenthesis decides: f (a) has a list of one argument, but in
// f (a), b the parentheses belong to the first argument. Debug.Print takes no such list, so its
// parentheses are part of an expression. Only the first = of a statement assigns; later ones
// compare.
TEST(ParserTest, CallsWithAndWithoutParentheses) {
    const std::pair<const char*, const char*> cases[] = {
        {"SetValue((a/b)*100)", "[(invoke() SetValue (* (paren (/ a b)) 100))]"},
        {"SetDecimal(102)", "[(invoke() SetDecimal 102)]"},
        {"fld.SetValue 0, x", "[(invoke (. fld SetValue) 0 x)]"},
        {"f (a)", "[(invoke() f a)]"},
        {"f (a), b", "[(invoke f (paren a) b)]"},
        {"f (a) + 1, b", "[(invoke f (+ (paren a) 1) b)]"},
        {"f(a, b)", "[(invoke() f a b)]"},
        {"Foo", "[(invoke Foo)]"},
        {"Foo -1", "[(invoke Foo (- 1))]"},
        {"Foo , 2", "[(invoke Foo _ 2)]"},
        {"MsgBox \"hi\" & n", "[(invoke MsgBox (& \"hi\" n))]"},
        {"x.y(1).z 5", "[(invoke (. (call (. x y) 1) z) 5)]"},
        {"Call Foo(1, 2)", "[(Call() Foo 1 2)]"},
        {"Call Foo", "[(Call Foo)]"},
        {"Call o.M(1)", "[(Call() (. o M) 1)]"},
        {"a = 1", "[(let a 1)]"},
        {"a(1, 2) = b.c", "[(let (call a 1 2) (. b c))]"},
        {"x = y = z", "[(let x (= y z))]"},
        {"Set f = GetField(\"X\")", "[(Set f (call GetField \"X\"))]"},
        {"Set o.p = Nothing", "[(Set (. o p) Nothing)]"},
        {"Debug.Print a; b, c", "[(Print a ; b , c)]"},
        {"Debug.Print", "[(Print)]"},
        {"debug.print a;", "[(Print a ;)]"},
        {"Debug.Print (a + b) * 2", "[(Print (* (paren (+ a b)) 2))]"},
        {"Debug.Print(a); b", "[(Print (paren a) ; b)]"},
        {"x = 1: y = 2", "[(let x 1) (let y 2)]"},
        {"x = 1 + _\n  2", "[(let x (+ 1 2))]"},
    };
    for (const auto& [text, tree] : cases) EXPECT_EQ(BodyText(text), tree) << text;
}

TEST(ParserTest, BlockStatements) {
    const std::pair<const char*, const char*> cases[] = {
        {"If a Then b = 1", "[(If1 a [(let b 1)])]"},
        {"If a Then b = 1 Else b = 2: c = 3", "[(If1 a [(let b 1)] Else [(let b 2) (let c 3)])]"},
        {"If a Then If b Then c Else d", "[(If1 a [(If1 b [(invoke c)] Else [(invoke d)])])]"},
        {"If a Then\n b\nElseIf c Then\n d\nElse\n e\nEnd If",
         "[(If a [(invoke b)] ElseIf c [(invoke d)] Else [(invoke e)])]"},
        {"If a Then\nEnd If", "[(If a [])]"},
        {"Select Case x\nCase 1, 2 To 4, Is > 9\n a\nCase Else\n b\nEnd Select",
         "[(Select x (Case 1 (To 2 4) (Is > 9) [(invoke a)]) (Case Else [(invoke b)]))]"},
        {"Select Case s\n\n' first\nCase \"a\": y = 1\nCase < 0\nEnd Select",
         "[(Select s (Case \"a\" [(let y 1)]) (Case (Is < 0) []))]"},
        {"For i = 1 To 10 Step 2\n s = s + i\nNext i", "[(For i 1 10 2 [(let s (+ s i))])]"},
        {"For i% = 1 To n: Next I", "[(For i% 1 n _ [])]"},
        {"For Each o In list\n o.Go\nNext o", "[(ForEach o list [(invoke (. o Go))])]"},
        {"Do While a\nLoop", "[(Do While a [])]"},
        {"Do\n x = x + 1\nLoop Until x > 3", "[(Do [(let x (+ x 1))] Until (> x 3))]"},
        {"Do\n Exit Do\nLoop", "[(Do [(Exit Do)])]"},
        {"While a\n a = a - 1\nWend", "[(While a [(let a (- a 1))])]"},
        {"With Data(\"X\")\n .GetField(\"C\").Decimal = 2\n Debug.Print .Decimal\nEnd With",
         "[(With (call Data \"X\") [(let (. (call (. GetField) \"C\") Decimal) 2) "
         "(Print (. Decimal))])]"},
        {"With a\n With .b\n  .c 1\n End With\nEnd With",
         "[(With a [(With (. b) [(invoke (. c) 1)])])]"},
        {"For i = 1 To 2\n For j = 1 To 2\n  If j = i Then Exit For\n Next j\nNext i",
         "[(For i 1 2 _ [(For j 1 2 _ [(If1 (= j i) [(Exit For)])])])]"},
    };
    for (const auto& [text, tree] : cases) EXPECT_EQ(BodyText(text), tree) << text;
}

// A label is a name with a colon or a bare number at the start of a line. GoTo 0 after On Error
// keeps its 0, whereas Resume 0 gives the same node as Resume. A suffix sets the type just as an
// As clause does, so c$ is shown as String.
TEST(ParserTest, JumpsErrorHandlingAndDeclarations) {
    const std::pair<const char*, const char*> cases[] = {
        {"GoTo done\ndone:", "[(GoTo done) (Label done)]"},
        {"10 x = 1\nGoTo 10", "[(Label 10) (let x 1) (GoTo 10)]"},
        {"again: x = x + 1", "[(Label again) (let x (+ x 1))]"},
        {"On Error GoTo h\nOn Error Resume Next\nOn Error GoTo 0\nh:\nResume Next\nResume\n"
         "Resume h\nResume 0",
         "[(OnError GoTo h) (OnError Resume Next) (OnError GoTo 0) (Label h) (Resume Next) "
         "(Resume) (Resume h) (Resume)]"},
        {"ReDim a(10)\nReDim Preserve b(1 To n, 2) As Double",
         "[(ReDim a(10)) (ReDim Preserve b(1 To n,2):Double)]"},
        {"Erase a, b\nStop", "[(Erase a b) (Stop)]"},
        {"Dim a As Long, b(5) As String, c$, d(), e As FieldScript",
         "[(Dim a:Long b(5):String c$:String d() e:FieldScript)]"},
        {"Static n As Integer", "[(Static n:Integer)]"},
        {"Const K = 2, L As Long = -3", "[(Const K=2 L:Long=(- 3))]"},
        {"Exit Sub", "[(Exit Sub)]"},
    };
    for (const auto& [text, tree] : cases) EXPECT_EQ(BodyText(text), tree) << text;
}

TEST(ParserTest, ModuleDeclarations) {
    const ParsedText parsed = Parse(
        "Option Explicit\n"
        "Declare Function OldGetField App (ByVal Field$) As FieldScript\n"
        "Private Declare Sub Beep App\n"
        "Const A = 1, B# = 2\n"
        "Public Const C As String = \"c\"\n"
        "Dim x As Long, y(1 To 3)\n"
        "Global g\n"
        "Private Function Twice#(ByRef v As Double, Optional ByVal n = 2, Optional w)\n"
        "  Twice = v * n\n"
        "End Function\n"
        "Static Sub Count()\nEnd Sub\n",
        4);
    // This has to stop the test, as do the size checks below: the lines after them index into the
    // lists, and an index past the end is undefined behaviour.
    ASSERT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed);
    const Module& module = parsed.module;
    EXPECT_EQ(module.unit, 4);
    EXPECT_TRUE(module.optionExplicit);

    // Declare lines go into a list of their own, apart from the procedures that have bodies.
    ASSERT_EQ(module.hostDeclarations.size(), 2u);
    const HostDeclaration& getField = module.hostDeclarations[0];
    EXPECT_EQ(getField.kind, ProcedureKind::Function);
    EXPECT_EQ(getField.name, "OldGetField");
    EXPECT_EQ(testing::TypeText(getField.returnType), ":FieldScript");
    ASSERT_EQ(getField.parameters.size(), 1u);
    EXPECT_TRUE(getField.parameters[0].byVal);
    EXPECT_EQ(getField.parameters[0].type.type, BasicType::String);
    EXPECT_EQ(module.hostDeclarations[1].visibility, Visibility::Private);
    EXPECT_EQ(module.hostDeclarations[1].kind, ProcedureKind::Sub);

    // The names of both Const lines form one list in source order, A, B and C, so index 1 is B,
    // typed by its # suffix.
    ASSERT_EQ(module.constants.size(), 3u);
    EXPECT_EQ(module.constants[1].type.type, BasicType::Double);
    EXPECT_EQ(module.constants[2].visibility, Visibility::Public);
    EXPECT_EQ(testing::ExpressionText(*module.constants[2].value), "\"c\"");

    ASSERT_EQ(module.variables.size(), 3u);
    EXPECT_EQ(testing::VariableText(module.variables[1]), "y(1 To 3)");
    // Global gives the same visibility as Public.
    EXPECT_EQ(module.variables[2].visibility, Visibility::Public);

    ASSERT_EQ(module.procedures.size(), 2u);
    const Procedure& twice = module.procedures[0];
    EXPECT_EQ(twice.kind, ProcedureKind::Function);
    EXPECT_EQ(twice.visibility, Visibility::Private);
    EXPECT_EQ(twice.returnType.type, BasicType::Double);
    ASSERT_EQ(twice.parameters.size(), 3u);
    EXPECT_FALSE(twice.parameters[0].byVal);
    EXPECT_TRUE(twice.parameters[1].optional);
    EXPECT_TRUE(twice.parameters[1].byVal);
    EXPECT_EQ(testing::ExpressionText(*twice.parameters[1].defaultValue), "2");
    // A null default tells an optional parameter without a value from one like n, whose default is
    // 2.
    EXPECT_EQ(twice.parameters[2].defaultValue, nullptr);
    // End Function stands on the tenth line of the text. The outer parentheses are needed because
    // the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(twice.endPosition, (SourcePosition{4, 10, 1}));
    EXPECT_TRUE(module.procedures[1].isStatic);
}

TEST(ParserTest, NodesCarryTheirPositions) {
    const ParsedText parsed =
        Parse("Sub T()\r\n  x = a + _\r\n      f(1)\r\n\tIf x Then y = 2\rEnd Sub", 2);
    ASSERT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed);
    const Procedure& procedure = parsed.module.procedures[0];
    EXPECT_EQ(procedure.position, (SourcePosition{2, 1, 1}));
    EXPECT_EQ(procedure.namePosition, (SourcePosition{2, 1, 5}));
    EXPECT_EQ(procedure.endPosition, (SourcePosition{2, 5, 1}));
    const auto& assign = procedure.body[0]->As<AssignStatement>();
    EXPECT_EQ(assign.position, (SourcePosition{2, 2, 3}));
    const auto& sum = assign.value->As<BinaryExpression>();
    // A binary expression starts where its left operand does, here at a; the operator's place is
    // kept separately.
    EXPECT_EQ(sum.position, (SourcePosition{2, 2, 7}));
    EXPECT_EQ(sum.operatorPosition, (SourcePosition{2, 2, 9}));
    EXPECT_EQ(sum.right->position, (SourcePosition{2, 3, 7}));
    EXPECT_EQ(sum.right->As<CallExpression>().arguments[0]->position, (SourcePosition{2, 3, 9}));
    const auto& branch = procedure.body[1]->As<IfStatement>();
    EXPECT_EQ(branch.position, (SourcePosition{2, 4, 2}));
    EXPECT_EQ(branch.branches[0].body[0]->position, (SourcePosition{2, 4, 12}));
}

}  // namespace
}  // namespace enable
