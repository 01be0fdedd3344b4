/*
 * Builds a Module from the tokens of one source text and gathers the faults found on the way.
 * Parse runs the lexer, then Parser::Run, then merges both lists of diagnostics. Run reads one
 * module item after another: a fault passed to Fail is thrown and ends the item, and Run goes on
 * after the line where it stopped, while one passed to Report is recorded and parsing continues.
 * The methods share one position in the tokens, moved as tokens are taken, and the scopes and
 * labels of the procedure being read, which ParseProcedure clears before each use.
 */
#include "enable/syntax/parser.h"

#include <algorithm>

#include "enable/syntax/limits.h"
#include "enable/syntax/parser_internal.h"
#include "enable/text/cp1252.h"

namespace enable {

namespace parsing {

namespace {

struct NamedType {
    std::string_view name;
    BasicType type;
};

// Matched against plain name tokens in any letter case. A name not listed here isn't a fault:
// ParseAsClause takes it for an object type.
constexpr NamedType kTypeNames[] = {
    {"Variant", BasicType::Variant}, {"Integer", BasicType::Integer},
    {"Long", BasicType::Long},       {"Single", BasicType::Single},
    {"Double", BasicType::Double},   {"Currency", BasicType::Currency},
    {"String", BasicType::String},   {"Boolean", BasicType::Boolean},
    {"Byte", BasicType::Byte},       {"Date", BasicType::Date},
    {"Object", BasicType::Object},
};

}  // namespace

Parser::Parser(const TokenizedText& tokens, int unit) : m_tokens(tokens.tokens) {
    m_module.unit = unit;
}

// The module is returned even after faults and then holds just the items that were read far enough
// to be stored, so callers need to look at the diagnostics too.
ParsedText Parser::Run() {
    try {
        for (;;) {
            try {
                SkipSeparators();
                if (Peek().Is(TokenKind::End)) break;
                ParseModuleItem();
            } catch (const SyntaxError& error) {
                // At the limit Report throws TooManyErrors from inside this handler, which leaves
                // the inner try and is caught by the outer one, ending the loop.
                if (!error.silent) Report(error.message, error.position);
                // The token at fault may not have been taken, so this step is also what keeps the
                // loop from meeting it again.
                SkipLine();
            }
        }
    } catch (const TooManyErrors&) {
        // Enough is known to show the user; the rest of the text stays unread.
    }
    ParsedText result;
    result.module = std::move(m_module);
    result.diagnostics = std::move(m_diagnostics);
    return result;
}

// --- tokens

bool Parser::Accept(TokenKind kind) {
    if (!Peek().Is(kind)) return false;
    Take();
    return true;
}

bool Parser::Accept(Keyword keyword) {
    if (!Peek().Is(keyword)) return false;
    Take();
    return true;
}

// On a mismatch nothing is taken, so the message stands at the unexpected token.
const Token& Parser::Expect(TokenKind kind, const char* message) {
    if (!Peek().Is(kind)) Fail(message);
    return Take();
}

const Token& Parser::Expect(Keyword keyword, const char* message) {
    if (!Peek().Is(keyword)) Fail(message);
    return Take();
}

const Token& Parser::ExpectName(const char* message) {
    return Expect(TokenKind::Name, message);
}

bool Parser::AtLineEnd() const {
    const Token& token = Peek();
    return token.Is(TokenKind::NewLine) || token.Is(TokenKind::End);
}

bool Parser::AtStatementEnd() const {
    if (AtLineEnd() || Peek().Is(TokenKind::Colon)) return true;
    // In "If a Then b Else c" no separator stands before Else, yet it ends the statement b.
    // Outside a single-line If it doesn't.
    return Peek().Is(Keyword::Else) && IsOpen(BlockKind::SingleLineIf);
}

void Parser::ExpectStatementEnd() {
    if (!AtStatementEnd()) Fail("Expected end of statement");
}

void Parser::SkipSeparators() {
    while (Peek().Is(TokenKind::NewLine) || Peek().Is(TokenKind::Colon)) Take();
}

// The last token, End, is never passed, so m_at stays a valid index. When the fault stands at the
// NewLine itself, only that token is passed and the next line is read as usual.
void Parser::SkipLine() {
    while (m_at + 1 < m_tokens.size() && !m_tokens[m_at].Is(TokenKind::NewLine)) ++m_at;
    if (m_tokens[m_at].Is(TokenKind::NewLine)) ++m_at;
}

// --- faults

void Parser::Fail(std::string message, SourcePosition position) const {
    throw SyntaxError{std::move(message), position};
}

void Parser::Fail(std::string message) const {
    Fail(std::move(message), m_tokens[m_at].position);
}

void Parser::Report(std::string message, SourcePosition position) {
    // Stored before the limit is checked, so the diagnostic that reaches the limit is kept.
    m_diagnostics.push_back({std::move(message), position});
    if (m_diagnostics.size() >= kMaxDiagnostics) throw TooManyErrors{};
}

// Returns where Fail would throw, so the caller can still keep what it has read of the block.
void Parser::ReportUnclosed(const char* message, SourcePosition position) {
    Report(message, position);
    m_statementComplete = true;  // what follows is the end of an enclosing block
}

// Meant to live as a local variable: the destructor then removes the entry also when a SyntaxError
// passes through, and entries leave in the reverse order they came.
Parser::OpenBlock::OpenBlock(Parser& parser, BlockKind kind) : m_parser(parser) {
    m_parser.m_blocks.push_back(kind);
}

Parser::OpenBlock::~OpenBlock() {
    m_parser.m_blocks.pop_back();
}

Parser::Nesting::Nesting(Parser& parser, SourcePosition position) : m_parser(parser) {
    if (++m_parser.m_depth > kMaxNestingDepth) {
        // The destructor doesn't run for an object whose constructor throws, so the count is taken
        // back here. Otherwise each such fault would leave m_depth one too high for the rest of
        // the text.
        --m_parser.m_depth;
        m_parser.Fail("Too deeply nested", position);
    }
}

Parser::Nesting::~Nesting() {
    --m_parser.m_depth;
}

bool Parser::Scope::Declare(std::string_view name) {
    // Names are kept in upper case, so "Total" and "TOTAL" are the same name. The result is false
    // when the name was already there.
    return m_names.insert(UpperCase(name)).second;
}

// --- module level

void Parser::ParseModuleItem() {
    // Cleared for each item, because a ReportUnclosed in an earlier one may have left it set; the
    // check at the end of this method would then be skipped wrongly.
    m_statementComplete = false;
    const Token& token = Peek();
    // A token that isn't a keyword counts as None and so reaches the default case.
    switch (token.kind == TokenKind::Keyword ? token.keyword : Keyword::None) {
        case Keyword::Option:
            ParseOption();
            break;
        case Keyword::Dim:
            Take();
            ParseModuleVariables(Visibility::Default);
            break;
        case Keyword::Public:
        case Keyword::Global:
        case Keyword::Private: {
            const Visibility visibility =
                Take().Is(Keyword::Private) ? Visibility::Private : Visibility::Public;
            // Sub, Function and Declare are only looked at here, because ParseProcedure and
            // ParseHostDeclaration take them and record their position. Static needs a look at the
            // token after it before it may be taken.
            if (Peek().Is(Keyword::Sub) || Peek().Is(Keyword::Function)) {
                ParseProcedure(visibility, false);
            } else if (Peek().Is(Keyword::Static) &&
                       (Peek(1).Is(Keyword::Sub) || Peek(1).Is(Keyword::Function))) {
                Take();
                ParseProcedure(visibility, true);
            } else if (Accept(Keyword::Const)) {
                ParseModuleConstants(visibility);
            } else if (Peek().Is(Keyword::Declare)) {
                ParseHostDeclaration(visibility);
            } else {
                ParseModuleVariables(visibility);
            }
            break;
        }
        case Keyword::Static:
            Take();
            if (Peek().Is(Keyword::Sub) || Peek().Is(Keyword::Function)) {
                ParseProcedure(Visibility::Default, true);
            } else {
                ParseModuleVariables(Visibility::Default);
            }
            break;
        case Keyword::Const:
            Take();
            ParseModuleConstants(Visibility::Default);
            break;
        case Keyword::Declare:
            ParseHostDeclaration(Visibility::Default);
            break;
        case Keyword::Sub:
        case Keyword::Function:
            ParseProcedure(Visibility::Default, false);
            break;
        default:
            // Fail throws, so the general message below is used only when there is no unmatched
            // end to name.
            if (const char* unmatched = UnmatchedEndMessage(token, Peek(1))) Fail(unmatched);
            Fail("Invalid outside procedure");
    }
    // After an unclosed block the position is already at the start of something else, where asking
    // for a statement end would add a second, misleading message.
    if (!m_statementComplete) ExpectStatementEnd();
}

void Parser::ParseOption() {
    Take();
    const Token& name = ExpectName("Expected Explicit");
    if (!EqualsNoCase(name.text, "Explicit")) Fail("Expected Explicit", name.position);
    m_module.optionExplicit = true;
}

// A duplicate is reported, not thrown, so the callers still store the item in the module.
void Parser::DeclareModuleName(std::string_view name, SourcePosition position, bool procedure) {
    if (m_moduleScope.Declare(name)) return;
    Report(procedure ? "Ambiguous name detected: " + std::string(name)
                     : std::string("Duplicate declaration in current scope"),
           position);
}

void Parser::ParseModuleVariables(Visibility visibility) {
    // The whole list is read before a name is declared, so a fault in the third variable of a Dim
    // drops the first two as well.
    for (VariableDeclaration& variable : ParseVariableList(false)) {
        variable.visibility = visibility;
        DeclareModuleName(variable.name, variable.position, false);
        m_module.variables.push_back(std::move(variable));
    }
}

void Parser::ParseModuleConstants(Visibility visibility) {
    for (ConstantDeclaration& constant : ParseConstantList()) {
        constant.visibility = visibility;
        DeclareModuleName(constant.name, constant.position, false);
        m_module.constants.push_back(std::move(constant));
    }
}

void Parser::ParseHostDeclaration(Visibility visibility) {
    HostDeclaration declaration;
    declaration.visibility = visibility;
    declaration.position = Take().position;
    if (Accept(Keyword::Function)) {
        declaration.kind = ProcedureKind::Function;
    } else if (!Accept(Keyword::Sub)) {
        Fail("Expected Sub or Function");
    }
    const Token& name = ExpectName();
    declaration.name = std::string(name.text);
    declaration.suffix = name.suffix;
    declaration.namePosition = name.position;
    // App is an ordinary name to the lexer, not a keyword, so it is told by its text.
    const Token& app = ExpectName("Expected App");
    if (!EqualsNoCase(app.text, "App")) Fail("Expected App", app.position);
    if (Peek().Is(TokenKind::LeftParen)) {
        // ParseParameters declares into this scope, which may still hold the names of the
        // procedure read before.
        m_localScope.Clear();
        declaration.parameters = ParseParameters();
    }
    if (declaration.kind == ProcedureKind::Function) {
        declaration.returnType = ParseAsClause(name.suffix, name.position);
    }
    // Declared last, so a declaration with a fault in it leaves its name free. ParseProcedure does
    // the opposite.
    DeclareModuleName(declaration.name, declaration.namePosition, true);
    m_module.hostDeclarations.push_back(std::move(declaration));
}

void Parser::ParseProcedure(Visibility visibility, bool isStatic) {
    Procedure procedure;
    procedure.visibility = visibility;
    procedure.isStatic = isStatic;
    procedure.position = Peek().position;
    const bool isSub = Take().Is(Keyword::Sub);
    procedure.kind = isSub ? ProcedureKind::Sub : ProcedureKind::Function;
    const Token& name = ExpectName();
    // Tokens only view the source text, so the name is copied to let the module outlive it.
    procedure.name = std::string(name.text);
    procedure.suffix = name.suffix;
    procedure.namePosition = name.position;
    // Declared before the rest is read, so the name counts as taken even if a later fault keeps
    // the procedure out of the module.
    DeclareModuleName(procedure.name, procedure.namePosition, true);

    m_localScope.Clear();
    m_labels.clear();
    m_labelReferences.clear();
    if (Peek().Is(TokenKind::LeftParen)) procedure.parameters = ParseParameters();
    if (!isSub) procedure.returnType = ParseAsClause(name.suffix, name.position);
    ExpectStatementEnd();
    procedure.body = ParseBody(isSub ? BlockKind::Sub : BlockKind::Function);
    const Keyword end = isSub ? Keyword::Sub : Keyword::Function;
    if (Peek().Is(Keyword::End) && Peek(1).Is(end)) {
        procedure.endPosition = Take().position;
        Take();
    } else {
        // The procedure is stored all the same, ending at the token where its body stopped, while
        // the message points back to its Sub or Function.
        procedure.endPosition = Peek().position;
        ReportUnclosed(isSub ? "Sub without End Sub" : "Function without End Function",
                       procedure.position);
    }
    // Waits for the whole body, so that a jump may stand before the label it names.
    CheckLabels();
    m_module.procedures.push_back(std::move(procedure));
}

void Parser::CheckLabels() {
    for (const LabelReference& reference : m_labelReferences) {
        const bool defined = std::any_of(m_labels.begin(), m_labels.end(), [&](const auto& label) {
            return EqualsNoCase(label.first, reference.name);
        });
        if (!defined) Report("Label not defined", reference.position);
    }
}

// The caller must have seen the "(", which is taken here unchecked. The names go into
// m_localScope, which the caller must have cleared.
std::vector<Parameter> Parser::ParseParameters() {
    Take();  // (
    std::vector<Parameter> parameters;
    if (Accept(TokenKind::RightParen)) return parameters;
    do {
        Parameter parameter = ParseParameter();
        // Looking at the last parameter is enough, as the earlier ones passed the same test: "(a,
        // Optional b)" is accepted, "(Optional a, b)" fails at b.
        if (!parameter.optional && !parameters.empty() && parameters.back().optional) {
            Fail("Expected Optional", parameter.position);
        }
        if (!m_localScope.Declare(parameter.name)) {
            Report("Duplicate declaration in current scope", parameter.position);
        }
        parameters.push_back(std::move(parameter));
    } while (Accept(TokenKind::Comma));
    Expect(TokenKind::RightParen, "Expected )");
    return parameters;
}

Parameter Parser::ParseParameter() {
    Parameter parameter;
    // The order is fixed: Optional, then ByVal or ByRef, then the name. "ByVal Optional x" fails
    // where the name is expected.
    parameter.optional = Accept(Keyword::Optional);
    if (Accept(Keyword::ByVal)) {
        parameter.byVal = true;
    } else {
        Accept(Keyword::ByRef);
    }
    const Token& name = ExpectName();
    parameter.name = std::string(name.text);
    parameter.suffix = name.suffix;
    parameter.position = name.position;
    if (Accept(TokenKind::LeftParen)) {
        Expect(TokenKind::RightParen, "Expected )");
        parameter.isArray = true;
    }
    parameter.type = ParseAsClause(name.suffix, name.position);
    if (Peek().Is(TokenKind::Equal)) {
        if (!parameter.optional) Fail("Default value without Optional");
        Take();
        parameter.defaultValue = ParseExpression();
    }
    return parameter;
}

TypeName Parser::ParseAsClause(char suffix, SourcePosition position) {
    // Without As the suffix alone gives the type, and the position is that of the declared name,
    // since no type name is there to point at.
    if (!Peek().Is(Keyword::As)) return TypeName{TypeOfSuffix(suffix), {}, position};
    if (suffix != 0) Fail("Type given twice");
    Take();
    const Token& name = ExpectName("Expected type name");
    TypeName type;
    type.position = name.position;
    for (const NamedType& named : kTypeNames) {
        if (EqualsNoCase(name.text, named.name)) {
            type.type = named.type;
            return type;
        }
    }
    // The name is only recorded; whether such an object type exists isn't checked here. "Object"
    // itself is in the table, so it leaves objectType empty.
    type.type = BasicType::Object;
    type.objectType = std::string(name.text);
    return type;
}

VariableDeclaration Parser::ParseVariable(bool requireBounds) {
    const Token& name = ExpectName();
    VariableDeclaration variable;
    variable.name = std::string(name.text);
    variable.suffix = name.suffix;
    variable.position = name.position;
    if (Accept(TokenKind::LeftParen)) {
        variable.isArray = true;
        if (!Peek().Is(TokenKind::RightParen)) {
            do {
                // Tested before the next dimension is read, so 60 dimensions pass and the 61st
                // fails at its first token.
                if (variable.bounds.size() == kMaxDimensions) Fail("Too many dimensions");
                ArrayBounds bounds;
                // A first expression is the upper bound until a To shows that it was the lower
                // one: "a(5)" sets only upper, "a(1 To 5)" moves 1 to lower and reads 5 as upper.
                bounds.upper = ParseExpression();
                if (Accept(Keyword::To)) {
                    bounds.lower = std::move(bounds.upper);
                    bounds.upper = ParseExpression();
                }
                variable.bounds.push_back(std::move(bounds));
            } while (Accept(TokenKind::Comma));
        }
        Expect(TokenKind::RightParen, "Expected )");
    }
    // bounds is empty for both "a" and "a()", so requireBounds refuses the two alike.
    if (requireBounds && variable.bounds.empty()) Fail("Expected array bounds", name.position);
    variable.type = ParseAsClause(name.suffix, name.position);
    return variable;
}

std::vector<VariableDeclaration> Parser::ParseVariableList(bool requireBounds) {
    std::vector<VariableDeclaration> variables;
    do {
        variables.push_back(ParseVariable(requireBounds));
    } while (Accept(TokenKind::Comma));
    return variables;
}

std::vector<ConstantDeclaration> Parser::ParseConstantList() {
    std::vector<ConstantDeclaration> constants;
    do {
        const Token& name = ExpectName();
        ConstantDeclaration constant;
        constant.name = std::string(name.text);
        constant.suffix = name.suffix;
        constant.position = name.position;
        constant.type = ParseAsClause(name.suffix, name.position);
        Expect(TokenKind::Equal, "Expected =");
        // Any expression is accepted at this point; nothing here works out its value.
        constant.value = ParseExpression();
        constants.push_back(std::move(constant));
    } while (Accept(TokenKind::Comma));
    return constants;
}

}  // namespace parsing

ParsedText Parse(std::string_view text, int unit) {
    const TokenizedText tokens = Tokenize(text, unit);
    ParsedText parsed = parsing::Parser(tokens, unit).Run();
    auto& diagnostics = parsed.diagnostics;
    // The lexer's faults go in front, and the stable sort keeps them ahead of a parser fault at
    // the same position.
    diagnostics.insert(diagnostics.begin(), tokens.diagnostics.begin(), tokens.diagnostics.end());
    // The parser's own list isn't in text order: missing labels are reported after the whole body,
    // and an unclosed procedure at the position where it began.
    std::stable_sort(
        diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic& a, const Diagnostic& b) { return a.position < b.position; });
    // The two lists together can exceed the limit. Cutting after the sort keeps the faults that
    // come first in the text.
    if (diagnostics.size() > kMaxDiagnostics) diagnostics.resize(kMaxDiagnostics);
    return parsed;
}

}  // namespace enable
