#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enable/syntax/declarations.h"
#include "enable/syntax/expressions.h"
#include "enable/syntax/syntax_node.h"

namespace enable {

enum class StatementKind : unsigned char {
    Assign,
    Set,
    Call,
    If,
    Select,
    For,
    ForEach,
    Do,
    While,
    Exit,
    GoTo,
    Label,
    OnError,
    Resume,
    With,
    ReDim,
    Erase,
    Stop,
    DebugPrint,
    Dim,
    Const,
};

// A statement; its position (where its first word stands) is the point a debugger stops at.
struct Statement : SyntaxNode<StatementKind> {
    using SyntaxNode::SyntaxNode;
};

using StatementPtr = std::unique_ptr<Statement>;
using Block = std::vector<StatementPtr>;

template <StatementKind K>
struct StatementOf : Statement {
    static constexpr StatementKind kKind = K;
    explicit StatementOf(SourcePosition p) : Statement(K, p) {}
};

// target = value
struct AssignStatement : StatementOf<StatementKind::Assign> {
    using StatementOf::StatementOf;
    ExpressionPtr target;
    ExpressionPtr value;
};

// Set target = value
struct SetStatement : StatementOf<StatementKind::Set> {
    using StatementOf::StatementOf;
    ExpressionPtr target;
    ExpressionPtr value;
};

// "Call f(a, b)", "f a, b" or "f(a)". With argumentsInParentheses the arguments were written as
// "(a, b)" right after the target; a single one of them without Call ("SetValue (x)") is a value
// in parentheses to the language, passed as a value.
struct CallStatement : StatementOf<StatementKind::Call> {
    using StatementOf::StatementOf;
    ExpressionPtr target;
    std::vector<ExpressionPtr> arguments;  // null: left out
    bool argumentsInParentheses = false;
    bool callKeyword = false;
};

struct IfBranch {
    SourcePosition position;  // of If or ElseIf
    ExpressionPtr condition;
    Block body;
};

// Block or one-line If; the branches are If and each ElseIf in order.
struct IfStatement : StatementOf<StatementKind::If> {
    using StatementOf::StatementOf;
    std::vector<IfBranch> branches;
    bool hasElse = false;
    SourcePosition elsePosition;
    Block elseBody;
    bool singleLine = false;
};

enum class CaseTestKind : unsigned char { Value, Range, Comparison };

// "Case 1", "Case 1 To 5", "Case Is > 5" (comparison holds the operator).
struct CaseTest {
    CaseTestKind kind = CaseTestKind::Value;
    SourcePosition position;
    BinaryOperator comparison = BinaryOperator::Equal;
    ExpressionPtr value;  // the value, the lower end of a range, or the compared value
    ExpressionPtr upper;  // Range only
};

struct CaseClause {
    SourcePosition position;
    std::vector<CaseTest> tests;
    Block body;
};

struct SelectStatement : StatementOf<StatementKind::Select> {
    using StatementOf::StatementOf;
    ExpressionPtr subject;
    std::vector<CaseClause> cases;
    bool hasElse = false;
    SourcePosition elsePosition;
    Block elseBody;
};

struct ForStatement : StatementOf<StatementKind::For> {
    using StatementOf::StatementOf;
    ExpressionPtr counter;  // a NameExpression
    ExpressionPtr from;
    ExpressionPtr to;
    ExpressionPtr step;  // null: 1
    Block body;
    SourcePosition nextPosition;
};

struct ForEachStatement : StatementOf<StatementKind::ForEach> {
    using StatementOf::StatementOf;
    ExpressionPtr element;  // a NameExpression
    ExpressionPtr group;
    Block body;
    SourcePosition nextPosition;
};

enum class LoopTestKind : unsigned char { None, While, Until };

struct LoopTest {
    LoopTestKind kind = LoopTestKind::None;
    ExpressionPtr condition;
};

// Do [While|Until c] ... Loop [While|Until c]; at most one of the two tests is given.
struct DoStatement : StatementOf<StatementKind::Do> {
    using StatementOf::StatementOf;
    LoopTest top;
    LoopTest bottom;
    Block body;
    SourcePosition loopPosition;
};

struct WhileStatement : StatementOf<StatementKind::While> {
    using StatementOf::StatementOf;
    ExpressionPtr condition;
    Block body;
    SourcePosition wendPosition;
};

enum class ExitTarget : unsigned char { Do, For, Sub, Function };

// Exit Do|For|Sub|Function; the parser has checked that it is inside what it leaves.
struct ExitStatement : StatementOf<StatementKind::Exit> {
    using StatementOf::StatementOf;
    ExitTarget target = ExitTarget::Do;
};

// A label reference: a name or a line number as written. The parser has checked that the
// procedure defines it.
struct LabelReference {
    std::string name;
    SourcePosition position;
};

struct GoToStatement : StatementOf<StatementKind::GoTo> {
    using StatementOf::StatementOf;
    LabelReference label;
};

// "name:" or a line number at the start of a line.
struct LabelStatement : StatementOf<StatementKind::Label> {
    using StatementOf::StatementOf;
    std::string name;
};

enum class OnErrorAction : unsigned char { GoToLabel, ResumeNext, GoToZero };

struct OnErrorStatement : StatementOf<StatementKind::OnError> {
    using StatementOf::StatementOf;
    OnErrorAction action = OnErrorAction::GoToZero;
    LabelReference label;  // GoToLabel only
};

enum class ResumeAction : unsigned char { Retry, Next, Label };

// Resume (or Resume 0), Resume Next, Resume label.
struct ResumeStatement : StatementOf<StatementKind::Resume> {
    using StatementOf::StatementOf;
    ResumeAction action = ResumeAction::Retry;
    LabelReference label;  // Label only
};

struct WithStatement : StatementOf<StatementKind::With> {
    using StatementOf::StatementOf;
    ExpressionPtr object;
    Block body;
    SourcePosition endPosition;
};

// ReDim [Preserve] a(bounds) [As T], ...; every variable has its bounds.
struct ReDimStatement : StatementOf<StatementKind::ReDim> {
    using StatementOf::StatementOf;
    bool preserve = false;
    std::vector<VariableDeclaration> variables;
};

struct EraseStatement : StatementOf<StatementKind::Erase> {
    using StatementOf::StatementOf;
    std::vector<ExpressionPtr> arrays;  // NameExpressions
};

struct StopStatement : StatementOf<StatementKind::Stop> {
    using StatementOf::StatementOf;
};

// One item of Debug.Print: a value (may be null) and the ';' or ',' after it (0 for none).
struct PrintItem {
    ExpressionPtr value;
    char separator = 0;
};

struct DebugPrintStatement : StatementOf<StatementKind::DebugPrint> {
    using StatementOf::StatementOf;
    std::vector<PrintItem> items;
};

// Dim or Static inside a procedure.
struct DimStatement : StatementOf<StatementKind::Dim> {
    using StatementOf::StatementOf;
    bool isStatic = false;
    std::vector<VariableDeclaration> variables;
};

// Const inside a procedure.
struct ConstStatement : StatementOf<StatementKind::Const> {
    using StatementOf::StatementOf;
    std::vector<ConstantDeclaration> constants;
};

}  // namespace enable
