#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enable/syntax/syntax_node.h"

namespace enable {

enum class ExpressionKind : unsigned char { Literal, Name, Member, Call, Unary, Binary, Paren };

// A node of an expression tree. The parser keeps every tree at most kMaxExpressionHeight high,
// so code that walks it recursively needs no guard of its own.
struct Expression : SyntaxNode<ExpressionKind> {
    using SyntaxNode::SyntaxNode;

    int height = 1;  // this node and the longest path below it
};

using ExpressionPtr = std::unique_ptr<Expression>;

enum class LiteralType : unsigned char {
    Integer,
    Long,
    Single,
    Double,
    Currency,
    String,
    Date,
    Boolean,
    Nothing,
    Null,
    Empty,
};

struct LiteralExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Literal;
    LiteralExpression(SourcePosition p, LiteralType t) : Expression(kKind, p), type(t) {}

    LiteralType type;
    std::int64_t integer = 0;  // Integer, Long, Boolean (True -1, False 0), Currency (x10,000)
    double real = 0.0;         // Single, Double, Date (days since 1899-12-30)
    std::string text;          // String: its characters, doubled quotes made single
};

// A name as written, with its type suffix (% & ! # @ $) or 0. Whether it names a variable, a
// constant, a procedure or a member of the global object is the compiler's to decide.
struct NameExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Name;
    NameExpression(SourcePosition p, std::string n, char s)
        : Expression(kKind, p), name(std::move(n)), suffix(s) {}

    std::string name;
    char suffix;
};

// object.name; a null object means the object of the innermost With block (".name").
struct MemberExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Member;
    MemberExpression(SourcePosition p, ExpressionPtr o, std::string n, char s,
                     SourcePosition nameAt)
        : Expression(kKind, p),
          object(std::move(o)),
          name(std::move(n)),
          suffix(s),
          namePosition(nameAt) {}

    ExpressionPtr object;
    std::string name;
    char suffix;
    SourcePosition namePosition;
};

// target(arguments): a call or an array index, which only the compiler can tell apart. A null
// argument is one left out ("f(1, , 3)").
struct CallExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Call;
    CallExpression(SourcePosition p, ExpressionPtr t, std::vector<ExpressionPtr> a)
        : Expression(kKind, p), target(std::move(t)), arguments(std::move(a)) {}

    ExpressionPtr target;
    std::vector<ExpressionPtr> arguments;
};

enum class UnaryOperator : unsigned char { Negate, Not };

struct UnaryExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Unary;
    UnaryExpression(SourcePosition p, UnaryOperator o, ExpressionPtr e)
        : Expression(kKind, p), op(o), operand(std::move(e)) {}

    UnaryOperator op;
    ExpressionPtr operand;
};

enum class BinaryOperator : unsigned char {
    Power,
    Multiply,
    Divide,
    IntegerDivide,
    Modulo,
    Add,
    Subtract,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};

struct BinaryExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Binary;
    BinaryExpression(SourcePosition p, BinaryOperator o, ExpressionPtr l, ExpressionPtr r,
                     SourcePosition opAt)
        : Expression(kKind, p),
          op(o),
          left(std::move(l)),
          right(std::move(r)),
          operatorPosition(opAt) {}

    BinaryOperator op;
    ExpressionPtr left;
    ExpressionPtr right;
    SourcePosition operatorPosition;
};

// (inner): kept because parentheses make an argument a value, never a reference.
struct ParenExpression : Expression {
    static constexpr ExpressionKind kKind = ExpressionKind::Paren;
    ParenExpression(SourcePosition p, ExpressionPtr e)
        : Expression(kKind, p), inner(std::move(e)) {}

    ExpressionPtr inner;
};

}  // namespace enable
