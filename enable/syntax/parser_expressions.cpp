/*
 * Builds the tree of one expression from the token list, starting at m_at and stopping at the
 * first token that can't continue it. ParseExpression joins operands with binary operators,
 * ParseUnary handles the prefixes, and ParsePrimary reads a literal, a parenthesis or a name,
 * whose dots and argument lists ParsePostfix then adds. Two limits guard the work: Nesting bounds
 * the recursion while reading, and SetHeight bounds the height of the finished tree. A fault
 * leaves through Fail as an exception, so no half-built node reaches a caller.
 */
#include <algorithm>

#include "enable/syntax/limits.h"
#include "enable/syntax/parser_internal.h"

namespace enable::parsing {

namespace {

// Binding strength, loosest first; Not and unary minus bind between the binary levels.
constexpr int kImp = 1;
constexpr int kEqv = 2;
constexpr int kXor = 3;
constexpr int kOr = 4;
constexpr int kAnd = 5;
constexpr int kComparison = 7;  // Not's operand holds comparisons and what binds tighter
constexpr int kConcatenate = 8;
constexpr int kAdditive = 9;
constexpr int kModulo = 10;
constexpr int kIntegerDivide = 11;
constexpr int kMultiplicative = 12;
constexpr int kPower = 14;  // unary minus's operand holds powers: -2^2 is -4

// What ParseExpression needs to know about an operator token: which node to build and how tightly
// it binds.
struct BinaryLevel {
    BinaryOperator op;
    int precedence;
};

// Gives nothing for a token that is no binary operator, which is how ParseExpression finds the end
// of an expression. Not is absent because it only stands before an operand, where ParseUnary reads
// it.
std::optional<BinaryLevel> BinaryOperatorOf(const Token& token) {
    if (const auto comparison = ComparisonOf(token)) return BinaryLevel{*comparison, kComparison};
    switch (token.kind) {
        case TokenKind::Caret:
            return BinaryLevel{BinaryOperator::Power, kPower};
        case TokenKind::Star:
            return BinaryLevel{BinaryOperator::Multiply, kMultiplicative};
        case TokenKind::Slash:
            return BinaryLevel{BinaryOperator::Divide, kMultiplicative};
        case TokenKind::Backslash:
            return BinaryLevel{BinaryOperator::IntegerDivide, kIntegerDivide};
        case TokenKind::Plus:
            return BinaryLevel{BinaryOperator::Add, kAdditive};
        case TokenKind::Minus:
            return BinaryLevel{BinaryOperator::Subtract, kAdditive};
        case TokenKind::Ampersand:
            return BinaryLevel{BinaryOperator::Concatenate, kConcatenate};
        case TokenKind::Keyword:
            break;
        default:
            return std::nullopt;
    }
    switch (token.keyword) {
        case Keyword::Mod:
            return BinaryLevel{BinaryOperator::Modulo, kModulo};
        case Keyword::Like:
            // Like and Is share the level of = and <, so a chain of them groups from the left: a =
            // b Like c is (a = b) Like c.
            return BinaryLevel{BinaryOperator::Like, kComparison};
        case Keyword::Is:
            return BinaryLevel{BinaryOperator::Is, kComparison};
        case Keyword::And:
            return BinaryLevel{BinaryOperator::And, kAnd};
        case Keyword::Or:
            return BinaryLevel{BinaryOperator::Or, kOr};
        case Keyword::Xor:
            return BinaryLevel{BinaryOperator::Xor, kXor};
        case Keyword::Eqv:
            return BinaryLevel{BinaryOperator::Eqv, kEqv};
        case Keyword::Imp:
            return BinaryLevel{BinaryOperator::Imp, kImp};
        default:
            return std::nullopt;
    }
}

LiteralType LiteralTypeOf(NumberType type) {
    switch (type) {
        case NumberType::Integer:
            return LiteralType::Integer;
        case NumberType::Long:
            return LiteralType::Long;
        case NumberType::Single:
            return LiteralType::Single;
        case NumberType::Double:
            return LiteralType::Double;
        case NumberType::Currency:
            return LiteralType::Currency;
    }
    // Reached only by a value outside the enumerators; every listed type has returned above.
    return LiteralType::Double;
}

// The characters between a string literal's quotes, each doubled quote made one.
std::string StringValue(std::string_view written) {
    std::string value;
    value.reserve(written.size());
    // Starts after the opening quote and stops before the closing one. For "a""b" (six characters)
    // it copies a, then the quote at 2 while skipping the one at 3, then b, giving a"b. An empty
    // literal never enters the loop.
    for (std::size_t i = 1; i + 1 < written.size(); ++i) {
        value.push_back(written[i]);
        if (written[i] == '"') ++i;
    }
    return value;
}

// Keywords count as words here, so a member after a dot may have the name of a keyword, as in
// x.Next.
bool IsWord(const Token& token) {
    return token.Is(TokenKind::Name) || token.Is(TokenKind::Keyword);
}

}  // namespace

// ParseCaseTest uses this too, for tests such as "Case Is > 5", so an operator added here is also
// accepted after Case. Like and Is stay in BinaryOperatorOf for that reason.
std::optional<BinaryOperator> ComparisonOf(const Token& token) {
    switch (token.kind) {
        case TokenKind::Equal:
            return BinaryOperator::Equal;
        case TokenKind::NotEqual:
            return BinaryOperator::NotEqual;
        case TokenKind::Less:
            return BinaryOperator::Less;
        case TokenKind::LessEqual:
            return BinaryOperator::LessEqual;
        case TokenKind::Greater:
            return BinaryOperator::Greater;
        case TokenKind::GreaterEqual:
            return BinaryOperator::GreaterEqual;
        default:
            return std::nullopt;
    }
}

// Call this once the node owns its children, with the height of the tallest one. A long chain such
// as a + b + c is read in a loop and escapes the Nesting limit, yet each operator makes the tree
// one level taller; this check is what stops it, and so bounds any later recursion over the tree.
void Parser::SetHeight(Expression& node, int childHeight) const {
    node.height = childHeight + 1;
    if (node.height > kMaxExpressionHeight) Fail("Expression too complex", node.position);
}

// Precedence climbing: operators of one level associate to the left, and a chain of them is read
// in a loop, so only nesting (not length) deepens the recursion.
ExpressionPtr Parser::ParseExpression(int minimumPrecedence) {
    ExpressionPtr left = ParseUnary();
    for (;;) {
        const auto level = BinaryOperatorOf(Peek());
        // An operator looser than the minimum is left for a caller further out. In 1 - 2 * 3 - 4
        // the right side of the first minus is read with minimum 10, takes the * (12) and stops at
        // the second minus (9).
        if (!level || level->precedence < minimumPrecedence) return left;
        const SourcePosition operatorPosition = Take().position;
        // Asking for one level more than the operator's own keeps an equal operator out of the
        // right side, so 2 ^ 3 ^ 2 becomes (2 ^ 3) ^ 2. The minimum rises with each such call, so
        // this recursion can't go deeper than the levels there are.
        ExpressionPtr right = ParseExpression(level->precedence + 1);
        // The height and start must be read before the operands are moved into the new node, since
        // the moves leave left and right null.
        const int childHeight = std::max(left->height, right->height);
        const SourcePosition start = left->position;
        left = std::make_unique<BinaryExpression>(start, level->op, std::move(left),
                                                  std::move(right), operatorPosition);
        SetHeight(*left, childHeight);
    }
}

ExpressionPtr Parser::ParseUnary() {
    const Token& token = Peek();
    // Every nested expression passes through here while this object still lives, so parentheses,
    // prefixes and arguments inside one another all add to the depth.
    const Nesting nesting(*this, token.position);
    const SourcePosition position = token.position;
    UnaryOperator op;
    int operandPrecedence;
    if (token.Is(TokenKind::Minus)) {
        op = UnaryOperator::Negate;
        operandPrecedence = kPower;
    } else if (token.Is(Keyword::Not)) {
        op = UnaryOperator::Not;
        // Not a = b And c therefore reads as (Not (a = b)) And c: the comparison belongs to the
        // operand, the And doesn't.
        operandPrecedence = kComparison;
    } else if (token.Is(TokenKind::Plus)) {
        // A unary plus leaves no node; the operand is returned as it is, with its own position. It
        // reads as far as a minus would, so +a * b multiplies a by b.
        Take();
        return ParseExpression(kPower);
    } else {
        return ParsePrimary();
    }
    Take();
    ExpressionPtr operand = ParseExpression(operandPrecedence);
    const int childHeight = operand->height;
    auto node = std::make_unique<UnaryExpression>(position, op, std::move(operand));
    SetHeight(*node, childHeight);
    return node;
}

ExpressionPtr Parser::ParsePrimary() {
    const Token& token = Peek();
    switch (token.kind) {
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Date:
            return ParseLiteral();
        case TokenKind::Name:
            // The reference stays valid after Take, which only moves m_at; the tokens themselves
            // don't change.
            Take();
            return ParsePostfix(std::make_unique<NameExpression>(
                                    token.position, std::string(token.text), token.suffix),
                                false, nullptr);
        case TokenKind::Dot:
            return ParsePostfix(ParseWithMember(), false, nullptr);
        case TokenKind::LeftParen: {
            Take();
            // Precedence starts afresh at the loosest level, so any operator may stand inside the
            // parentheses.
            ExpressionPtr inner = ParseExpression();
            Expect(TokenKind::RightParen, "Expected )");
            const int childHeight = inner->height;
            // The parentheses stay in the tree as a node of their own, so later code can tell (a)
            // from a.
            auto node = std::make_unique<ParenExpression>(token.position, std::move(inner));
            SetHeight(*node, childHeight);
            return node;
        }
        case TokenKind::Keyword:
            switch (token.keyword) {
                case Keyword::True:
                case Keyword::False:
                case Keyword::Nothing:
                case Keyword::Null:
                case Keyword::Empty:
                    return ParseLiteral();
                default:
                    break;
            }
            break;
        default:
            break;
    }
    Fail("Expected expression");
}

// The current token must be one of the literal kinds ParsePrimary sends here, because it is taken
// without a check.
ExpressionPtr Parser::ParseLiteral() {
    const Token& token = Take();
    // Empty is the starting type, and the keyword Empty falls through to the default case below
    // and keeps it.
    auto literal = std::make_unique<LiteralExpression>(token.position, LiteralType::Empty);
    switch (token.kind) {
        case TokenKind::Number:
            literal->type = LiteralTypeOf(token.numberType);
            literal->integer = token.integer;
            literal->real = token.real;
            break;
        case TokenKind::String:
            literal->type = LiteralType::String;
            literal->text = StringValue(token.text);
            break;
        case TokenKind::Date:
            literal->type = LiteralType::Date;
            literal->real = token.real;
            break;
        default:
            switch (token.keyword) {
                case Keyword::True:
                    literal->type = LiteralType::Boolean;
                    // True is -1, all bits set, so a bitwise Not turns it into 0, which is False.
                    literal->integer = -1;
                    break;
                case Keyword::False:
                    literal->type = LiteralType::Boolean;
                    break;
                case Keyword::Nothing:
                    literal->type = LiteralType::Nothing;
                    break;
                case Keyword::Null:
                    literal->type = LiteralType::Null;
                    break;
                default:
                    break;
            }
            break;
    }
    return literal;
}

ExpressionPtr Parser::ParseWithMember() {
    const Token& dot = Take();
    // Any enclosing With will do, not only the innermost block, so ".Value" works in an If or For
    // inside the With.
    if (!IsOpen(BlockKind::With)) Fail("Invalid or unqualified reference", dot.position);
    if (!IsWord(Peek())) Fail("Expected identifier");
    const Token& name = Take();
    // The null object marks a member of the With object; code that walks the tree must test for
    // it. The node's position is the dot's, while the name's own position is kept beside it.
    return std::make_unique<MemberExpression>(dot.position, nullptr, std::string(name.text),
                                              name.suffix, name.position);
}

// Reads what can be assigned to or called. It never takes an operator, so in "a = b" the = is left
// for the caller, where ParseExpression would have read a comparison.
ExpressionPtr Parser::ParseTarget(bool statementHead, std::size_t* lastArguments) {
    if (Peek().Is(TokenKind::Dot))
        return ParsePostfix(ParseWithMember(), statementHead, lastArguments);
    const Token& name = ExpectName();
    return ParsePostfix(
        std::make_unique<NameExpression>(name.position, std::string(name.text), name.suffix),
        statementHead, lastArguments);
}

// Wraps the expression once per link: a.b(1).c becomes member c of a call of member b of a. Every
// node of the chain gets the position where the chain starts.
ExpressionPtr Parser::ParsePostfix(ExpressionPtr expression, bool statementHead,
                                   std::size_t* lastArguments) {
    if (lastArguments != nullptr) *lastArguments = kNoArguments;
    for (;;) {
        const Token& token = Peek();
        const SourcePosition start = expression->position;
        if (token.Is(TokenKind::LeftParen)) {
            // Saved before the arguments are read, so that ParseExpressionStatement can set m_at
            // back to the parenthesis and read it another way.
            const std::size_t open = m_at;
            std::vector<ExpressionPtr> arguments = ParseParenthesizedArguments();
            int childHeight = expression->height;
            for (const ExpressionPtr& argument : arguments) {
                // A left-out argument is null and has no height.
                if (argument) childHeight = std::max(childHeight, argument->height);
            }
            expression = std::make_unique<CallExpression>(start, std::move(expression),
                                                          std::move(arguments));
            SetHeight(*expression, childHeight);
            if (lastArguments != nullptr) *lastArguments = open;
        } else if (token.Is(TokenKind::Dot) &&
                   !(statementHead && token.spaceBefore && !token.afterContinuation)) {
            // In a statement's head, a dot on a continued line still joins the chain, even though
            // blanks stand before it.
            Take();
            if (!IsWord(Peek())) Fail("Expected identifier");
            const Token& name = Take();
            const int childHeight = expression->height;
            expression = std::make_unique<MemberExpression>(
                start, std::move(expression), std::string(name.text), name.suffix, name.position);
            SetHeight(*expression, childHeight);
            // The chain now ends in a member, so an earlier argument list no longer counts: a(1).b
            // reports kNoArguments.
            if (lastArguments != nullptr) *lastArguments = kNoArguments;
        } else {
            return expression;
        }
    }
}

std::vector<ExpressionPtr> Parser::ParseParenthesizedArguments() {
    const Token& open = Take();
    const Nesting nesting(*this, open.position);
    std::vector<ExpressionPtr> arguments;
    // Must come before the loop, which would take the ")" of f() for one left-out argument.
    if (Accept(TokenKind::RightParen)) return arguments;
    for (;;) {
        // A left-out argument becomes null and keeps its place: f(, 1) gives null and 1, and f(1,
        // ) gives 1 and null.
        const bool leftOut = Peek().Is(TokenKind::Comma) || Peek().Is(TokenKind::RightParen);
        arguments.push_back(leftOut ? nullptr : ParseExpression());
        if (Accept(TokenKind::Comma)) continue;
        Expect(TokenKind::RightParen, "Expected )");
        return arguments;
    }
}

}  // namespace enable::parsing
