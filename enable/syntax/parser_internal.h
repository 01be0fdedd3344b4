#pragma once

// The parser's state, shared by its source files (declarations, statements, expressions); no
// other code includes this.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "enable/syntax/lexer.h"
#include "enable/syntax/parser.h"

namespace enable::parsing {

// Raised to abandon the statement being read; the block it belongs to reports it and goes on at
// the next line. silent: the lexer has already reported the fault (an Invalid token).
struct SyntaxError {
    std::string message;
    SourcePosition position;
    bool silent = false;
};

// Raised once kMaxDiagnostics faults are known: reading stops.
struct TooManyErrors {};

enum class BlockKind : unsigned char {
    Sub,
    Function,
    If,
    SingleLineIf,
    Select,
    For,
    ForEach,
    Do,
    While,
    With,
};

// No argument list ends the expression (see ParsePostfix).
inline constexpr std::size_t kNoArguments = static_cast<std::size_t>(-1);

class Parser {
public:
    Parser(const TokenizedText& tokens, int unit);
    ParsedText Run();

private:
    // A block the statements being read belong to, open until its end is read.
    class OpenBlock {
    public:
        OpenBlock(Parser& parser, BlockKind kind);
        ~OpenBlock();
        OpenBlock(const OpenBlock&) = delete;
        OpenBlock& operator=(const OpenBlock&) = delete;

    private:
        Parser& m_parser;
    };

    // Counts one level of nesting while it lives; more than kMaxNestingDepth is an error.
    class Nesting {
    public:
        Nesting(Parser& parser, SourcePosition position);
        ~Nesting();
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    // Names declared in one scope, compared without regard to case.
    class Scope {
    public:
        // False when the name is already declared.
        bool Declare(std::string_view name);
        void Clear() { m_names.clear(); }

    private:
        std::unordered_set<std::string> m_names;
    };

    // --- tokens (parser.cpp); Peek and Take are here because every rule asks them.
    // The token ahead of the current one; an Invalid token abandons the statement silently.
    const Token& Peek(std::size_t ahead = 0) const {
        const std::size_t at = m_at + ahead < m_tokens.size() ? m_at + ahead : m_tokens.size() - 1;
        const Token& token = m_tokens[at];
        if (token.Is(TokenKind::Invalid)) throw SyntaxError{{}, token.position, true};
        return token;
    }
    const Token& Take() {
        const Token& token = Peek();
        if (m_at + 1 < m_tokens.size()) ++m_at;
        return token;
    }
    bool Accept(TokenKind kind);
    bool Accept(Keyword keyword);
    const Token& Expect(TokenKind kind, const char* message);
    const Token& Expect(Keyword keyword, const char* message);
    const Token& ExpectName(const char* message = "Expected identifier");
    bool AtStatementEnd() const;
    bool AtLineEnd() const;
    void ExpectStatementEnd();
    void SkipSeparators();
    void SkipLine();

    // --- faults (parser.cpp)
    [[noreturn]] void Fail(std::string message, SourcePosition position) const;
    [[noreturn]] void Fail(std::string message) const;
    void Report(std::string message, SourcePosition position);
    void ReportUnclosed(const char* message, SourcePosition position);

    // --- module level and declarations (parser.cpp)
    void ParseModuleItem();
    void ParseOption();
    void ParseModuleVariables(Visibility visibility);
    void ParseModuleConstants(Visibility visibility);
    void ParseHostDeclaration(Visibility visibility);
    void ParseProcedure(Visibility visibility, bool isStatic);
    void DeclareModuleName(std::string_view name, SourcePosition position, bool procedure);
    std::vector<Parameter> ParseParameters();
    Parameter ParseParameter();
    TypeName ParseAsClause(char suffix, SourcePosition position);
    VariableDeclaration ParseVariable(bool requireBounds);
    std::vector<VariableDeclaration> ParseVariableList(bool requireBounds);
    std::vector<ConstantDeclaration> ParseConstantList();
    void CheckLabels();

    // --- statements and blocks (parser_statements.cpp)
    Block ParseBlock();
    // Opens a block of the kind and reads its statements up to an end; the caller reads the end.
    Block ParseBody(BlockKind kind);
    Block ParseLineStatements();
    bool AtBlockEnd();
    bool IsOpen(BlockKind kind) const;
    StatementPtr ParseStatement();
    StatementPtr ParseLabel();
    StatementPtr ParseExpressionStatement();
    StatementPtr ParseCallWithoutParentheses(ExpressionPtr target, SourcePosition position);
    StatementPtr ParseDebugPrint(SourcePosition position);
    StatementPtr MakeCall(ExpressionPtr target, SourcePosition position, bool callKeyword);
    StatementPtr ParseSet();
    StatementPtr ParseCall();
    StatementPtr ParseIf();
    void ParseBlockIf(IfStatement& statement);
    StatementPtr ParseSelect();
    CaseTest ParseCaseTest();
    StatementPtr ParseFor();
    StatementPtr ParseForEach(SourcePosition position);
    void ParseNext(SourcePosition& nextPosition, const Expression* counter,
                   SourcePosition forPosition);
    StatementPtr ParseDo();
    LoopTest ParseLoopTest();
    StatementPtr ParseWhile();
    StatementPtr ParseWith();
    StatementPtr ParseExit();
    StatementPtr ParseGoTo();
    StatementPtr ParseOnError();
    StatementPtr ParseResume();
    StatementPtr ParseReDim();
    StatementPtr ParseErase();
    StatementPtr ParseLocalDim(bool isStatic);
    StatementPtr ParseLocalConst();
    LabelReference ParseLabelReference();
    void DeclareLocals(const std::vector<VariableDeclaration>& variables);

    // --- expressions (parser_expressions.cpp)
    ExpressionPtr ParseExpression(int minimumPrecedence = 1);
    ExpressionPtr ParseUnary();
    ExpressionPtr ParsePrimary();
    ExpressionPtr ParseLiteral();
    ExpressionPtr ParseWithMember();
    // Member accesses and argument lists after a name. In a statement's head a '.' after blanks
    // ends the chain: it starts a With member passed as an argument ("Debug.Print .Value").
    // lastArguments (when given) receives the token index of the '(' of an argument list that
    // ends the chain, else kNoArguments.
    ExpressionPtr ParsePostfix(ExpressionPtr expression, bool statementHead,
                               std::size_t* lastArguments);
    ExpressionPtr ParseTarget(bool statementHead, std::size_t* lastArguments);
    std::vector<ExpressionPtr> ParseParenthesizedArguments();
    // Sets the node's height from its tallest child; too tall a tree is an error.
    void SetHeight(Expression& node, int childHeight) const;
    // Reads a block statement's header; a fault in it is reported and the line skipped, so the
    // block's body is still read as the block's (and its end doesn't count as unmatched).
    template <class Header>
    void ParseHeader(Header&& header) {
        try {
            header();
        } catch (const SyntaxError& error) {
            if (!error.silent) Report(error.message, error.position);
            SkipLine();
        }
    }

    const std::vector<Token>& m_tokens;
    std::size_t m_at = 0;
    int m_depth = 0;
    std::vector<Diagnostic> m_diagnostics;
    Module m_module;
    Scope m_moduleScope;

    // State of the procedure being read.
    std::vector<BlockKind> m_blocks;  // the procedure itself first
    Scope m_localScope;
    std::vector<std::pair<std::string, SourcePosition>> m_labels;
    std::vector<LabelReference> m_labelReferences;
    bool m_statementComplete = false;  // the statement read needs no end of its own
};

// The comparison a token stands for (= <> < <= > >=), if any.
std::optional<BinaryOperator> ComparisonOf(const Token& token);

// The message for a word that ends a block none of the open blocks is ("Next without For"), or
// null when first (with the token after it) ends no block.
const char* UnmatchedEndMessage(const Token& first, const Token& second);

}  // namespace enable::parsing
