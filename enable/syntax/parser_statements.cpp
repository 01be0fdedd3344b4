/*
 * Reads the statements of a procedure's body into a tree, by recursive descent. ParseBlock loops
 * over statements, ParseStatement chooses a reader by the first token, and readers of block
 * statements call ParseBlock again for their bodies. m_blocks lists the open blocks; it decides
 * which words end a body and whether an Exit or a leading dot is allowed. A syntax error is caught
 * in ParseBlock or ParseHeader, which report it and skip the line, so the blocks around it stay
 * matched. m_statementComplete tells the loops whether the statement just read must still be
 * followed by a statement end.
 */
#include <algorithm>

#include "enable/syntax/parser_internal.h"
#include "enable/text/cp1252.h"

namespace enable::parsing {

namespace {

// True for words that can't begin a statement inside a procedure. Dim and Const aren't among them,
// as they declare locals too.
bool StartsModuleItem(const Token& first, const Token& second) {
    if (first.kind != TokenKind::Keyword) return false;
    switch (first.keyword) {
        case Keyword::Sub:
        case Keyword::Function:
        case Keyword::Declare:
        case Keyword::Option:
        case Keyword::Public:
        case Keyword::Private:
        case Keyword::Global:
            return true;
        case Keyword::Static:
            // Static alone declares local variables, so only the next token shows whether a
            // procedure starts here.
            return second.Is(Keyword::Sub) || second.Is(Keyword::Function);
        default:
            return false;
    }
}

// Whether first (with the token after it) at the start of a statement ends a block of the kind.
bool EndsBlock(const Token& first, const Token& second, BlockKind kind) {
    if (kind == BlockKind::Sub || kind == BlockKind::Function) {
        // The next procedure or module declaration ends one whose End is missing.
        if (StartsModuleItem(first, second)) return true;
        const Keyword own = kind == BlockKind::Sub ? Keyword::Sub : Keyword::Function;
        // Only the procedure's own End closes it; an End Function in a Sub gets a message from
        // UnmatchedEndMessage instead.
        return first.Is(Keyword::End) && second.Is(own);
    }
    if (first.kind != TokenKind::Keyword) return false;
    switch (first.keyword) {
        case Keyword::Else:
            // A single-line If counts too, so a block opened on its line stops at the If's Else
            // rather than reporting an Else without If.
            return kind == BlockKind::If || kind == BlockKind::SingleLineIf;
        case Keyword::ElseIf:
            return kind == BlockKind::If;
        case Keyword::Case:
            return kind == BlockKind::Select;
        case Keyword::Next:
            return kind == BlockKind::For || kind == BlockKind::ForEach;
        case Keyword::Loop:
            return kind == BlockKind::Do;
        case Keyword::Wend:
            return kind == BlockKind::While;
        // End by itself closes nothing: the word after it has to name the kind of block.
        case Keyword::End:
            return (second.Is(Keyword::If) && kind == BlockKind::If) ||
                   (second.Is(Keyword::Select) && kind == BlockKind::Select) ||
                   (second.Is(Keyword::With) && kind == BlockKind::With);
        default:
            return false;
    }
}

// Accepts plain decimal digits only: 10 is a line number, while 10& has a suffix, 1.5 has a
// fractional type and &H10 doesn't begin with a digit.
bool IsLineNumber(const Token& token) {
    return token.Is(TokenKind::Number) && token.suffix == 0 && !token.text.empty() &&
           token.text[0] >= '0' && token.text[0] <= '9' &&
           (token.numberType == NumberType::Integer || token.numberType == NumberType::Long);
}

bool IsZero(const Token& token) {
    return IsLineNumber(token) && token.integer == 0;
}

bool IsName(const Expression& expression, std::string_view name) {
    if (!expression.Is<NameExpression>()) return false;
    const auto& named = expression.As<NameExpression>();
    // A name written with a type suffix doesn't match, so Debug$ isn't taken for Debug.
    return named.suffix == 0 && EqualsNoCase(named.name, name);
}

// "Debug.Print": printing, whose items are separated by ';' and ','.
bool IsDebugPrint(const Expression& expression) {
    if (!expression.Is<MemberExpression>()) return false;
    const auto& member = expression.As<MemberExpression>();
    // The object is null for ".Print" inside a With, so it must be tested before it is
    // dereferenced below.
    return member.object && member.suffix == 0 && EqualsNoCase(member.name, "Print") &&
           IsName(*member.object, "Debug");
}

// A suffix matters only when both names have one: "For i%" may be closed by "Next i", but not by
// "Next i&". The counter must be a NameExpression, as those made by NameOf are.
bool SameCounter(const Token& name, const Expression& counter) {
    const auto& named = counter.As<NameExpression>();
    const bool suffixesAgree = name.suffix == 0 || named.suffix == 0 || name.suffix == named.suffix;
    return suffixesAgree && EqualsNoCase(name.text, named.name);
}

ExpressionPtr NameOf(const Token& token) {
    return std::make_unique<NameExpression>(token.position, std::string(token.text), token.suffix);
}

}  // namespace

// Looks at the words only, not at the open blocks, so callers must first make sure that the words
// don't end one of those.
const char* UnmatchedEndMessage(const Token& first, const Token& second) {
    if (first.kind != TokenKind::Keyword) return nullptr;
    switch (first.keyword) {
        case Keyword::Next:
            return "Next without For";
        case Keyword::Loop:
            return "Loop without Do";
        case Keyword::Wend:
            return "Wend without While";
        case Keyword::Else:
            return "Else without If";
        case Keyword::ElseIf:
            return "ElseIf without If";
        case Keyword::Case:
            return "Case without Select Case";
        case Keyword::End:
            if (second.Is(Keyword::If)) return "End If without block If";
            if (second.Is(Keyword::Select)) return "End Select without Select Case";
            if (second.Is(Keyword::With)) return "End With without With";
            if (second.Is(Keyword::Sub)) return "End Sub without Sub";
            if (second.Is(Keyword::Function)) return "End Function without Function";
            // End followed by any other word, or by nothing, gets this message; it isn't accepted
            // as a statement of its own.
            return "Expected If, Select, Sub, Function or With after End";
        default:
            return nullptr;
    }
}

// Searches every level, so an Exit For inside an If inside a For finds its loop.
bool Parser::IsOpen(BlockKind kind) const {
    return std::find(m_blocks.begin(), m_blocks.end(), kind) != m_blocks.end();
}

bool Parser::AtBlockEnd() {
    const Token& first = Peek();
    // This is the end of the text, not the word End, which is a keyword token. It stops every
    // block, and each reader then finds its own end absent.
    if (first.Is(TokenKind::End)) return true;
    const Token& second = Peek(1);
    // Outer blocks are asked as well as the innermost. When a For inside an If lacks its Next, End
    // If stops the For's body; ParseFor reports the For, and the If still finds its End If.
    for (const BlockKind kind : m_blocks) {
        if (EndsBlock(first, second, kind)) return true;
    }
    if (const char* unmatched = UnmatchedEndMessage(first, second)) Fail(unmatched);
    return false;
}

// Stops in front of the word that ends some open block without taking it. The caller has to check
// whether that word is its own.
Block Parser::ParseBlock() {
    Block body;
    for (;;) {
        // The try stands inside the loop, so a faulty statement costs only its line and the
        // statements already read are kept. TooManyErrors isn't caught here and ends the reading.
        try {
            SkipSeparators();
            if (AtBlockEnd()) return body;
            StatementPtr statement = ParseStatement();
            if (statement) body.push_back(std::move(statement));
            // After a label the flag is set, so "10 x = 1" goes on with x instead of failing here.
            if (!m_statementComplete) ExpectStatementEnd();
        } catch (const SyntaxError& error) {
            if (!error.silent) Report(error.message, error.position);
            SkipLine();
        }
    }
}

Block Parser::ParseBody(BlockKind kind) {
    OpenBlock block(*this, kind);
    Block body = ParseBlock();
    m_statementComplete = false;  // the block's own end follows, to be checked like a statement's
    return body;
}

// Reads statements up to the end of the line or an Else. Nothing is caught here: a fault abandons
// the whole single-line If and is reported by the ParseBlock around it.
Block Parser::ParseLineStatements() {
    Block body;
    for (;;) {
        // Colons in a row stand for empty statements and are skipped.
        while (Accept(TokenKind::Colon)) {
        }
        // The Else is left for the If being read. In "If a Then If b Then x Else y" the inner If
        // sees it first and takes it.
        if (AtLineEnd() || Peek().Is(Keyword::Else)) return body;
        body.push_back(ParseStatement());
        if (!m_statementComplete) ExpectStatementEnd();
    }
}

StatementPtr Parser::ParseStatement() {
    // Cleared before each statement, so that a label read earlier can't excuse this one from its
    // end.
    m_statementComplete = false;
    const Token& token = Peek();
    // Lives until the statement has been read, bodies included, so blocks inside blocks add to the
    // same depth that expressions use.
    Nesting nesting(*this, token.position);
    // A name is a label only at the start of a line with a colon right after it, so "Foo: Bar"
    // there defines Foo and then calls Bar. A line number needs no colon.
    if (token.lineStart &&
        ((token.Is(TokenKind::Name) && Peek(1).Is(TokenKind::Colon)) || IsLineNumber(token))) {
        return ParseLabel();
    }
    if (token.Is(TokenKind::Name) || token.Is(TokenKind::Dot)) return ParseExpressionStatement();
    if (token.kind != TokenKind::Keyword) Fail("Expected statement");
    switch (token.keyword) {
        case Keyword::Dim:
            return ParseLocalDim(false);
        case Keyword::Static:
            return ParseLocalDim(true);
        case Keyword::Const:
            return ParseLocalConst();
        case Keyword::Set:
            return ParseSet();
        case Keyword::Call:
            return ParseCall();
        case Keyword::If:
            return ParseIf();
        case Keyword::Select:
            return ParseSelect();
        case Keyword::For:
            return ParseFor();
        case Keyword::Do:
            return ParseDo();
        case Keyword::While:
            return ParseWhile();
        case Keyword::With:
            return ParseWith();
        case Keyword::Exit:
            return ParseExit();
        case Keyword::GoTo:
            return ParseGoTo();
        case Keyword::On:
            return ParseOnError();
        case Keyword::Resume:
            return ParseResume();
        case Keyword::ReDim:
            return ParseReDim();
        case Keyword::Erase:
            return ParseErase();
        case Keyword::Stop:
            return std::make_unique<StopStatement>(Take().position);
        default:
            break;
    }
    // ParseBlock has already dealt with such words through AtBlockEnd. They get here from the body
    // of a single-line If, which is read without asking it.
    if (const char* unmatched = UnmatchedEndMessage(token, Peek(1))) Fail(unmatched);
    if (StartsModuleItem(token, Peek(1))) Fail("Invalid inside procedure");
    Fail("Expected statement");
}

StatementPtr Parser::ParseLabel() {
    const Token& token = Take();
    Accept(TokenKind::Colon);
    auto label = std::make_unique<LabelStatement>(token.position);
    label->name = std::string(token.text);
    // Labels are compared without regard to case, line numbers by their digits as written.
    const bool duplicate = std::any_of(m_labels.begin(), m_labels.end(), [&](const auto& known) {
        return EqualsNoCase(known.first, label->name);
    });
    if (duplicate) {
        // Reported rather than thrown, so the rest of the line is still read. The first definition
        // remains the known one.
        Report("Duplicate label", token.position);
    } else {
        m_labels.emplace_back(label->name, token.position);
    }
    m_statementComplete = true;  // a statement may follow on the same line
    return label;
}

// A jump may lead forward to a label not read yet, so the reference is only collected here;
// whether its target exists can't be known until the whole procedure has been read.
LabelReference Parser::ParseLabelReference() {
    const Token& token = Peek();
    if (!token.Is(TokenKind::Name) && !IsLineNumber(token)) Fail("Expected label");
    Take();
    LabelReference reference{std::string(token.text), token.position};
    m_labelReferences.push_back(reference);
    return reference;
}

// Tells printing, assignment and calls apart after reading the head they share. The order of the
// tests matters: printing comes before the others because its items follow rules of their own, and
// = is tested before the argument list is reconsidered, so "a(1) = 2" assigns to an element.
StatementPtr Parser::ParseExpressionStatement() {
    const SourcePosition position = Peek().position;
    std::size_t lastArguments = kNoArguments;
    ExpressionPtr head = ParseTarget(true, &lastArguments);
    const bool endsWithArguments = lastArguments != kNoArguments;
    if (endsWithArguments && IsDebugPrint(*head->As<CallExpression>().target)) {
        m_at = lastArguments;  // "Debug.Print(a); b": the parentheses belong to the first item
        return ParseDebugPrint(position);
    }
    if (IsDebugPrint(*head)) return ParseDebugPrint(position);
    if (Accept(TokenKind::Equal)) {
        auto assign = std::make_unique<AssignStatement>(position);
        assign->target = std::move(head);
        // Only the first = assigns. In "a = b = c" the second is read by ParseExpression as a
        // comparison, whose result goes to a.
        assign->value = ParseExpression();
        return assign;
    }
    // With nothing after the head, "f (a)" is a call whose argument list is the one already read.
    if (AtStatementEnd()) return MakeCall(std::move(head), position, false);
    if (endsWithArguments) {
        // "f (a) + 1, b": the parentheses open the first argument, not an argument list.
        head = std::move(head->As<CallExpression>().target);
        // The tokens from the parenthesis on are now read a second time, as an expression. The
        // call node built in the first reading is already gone; only its target was kept.
        m_at = lastArguments;
    } else if (!head->Is<NameExpression>() && !head->Is<MemberExpression>()) {
        Fail("Expected end of statement");
    }
    return ParseCallWithoutParentheses(std::move(head), position);
}

// Takes the outermost argument list off the target and gives it to the statement: f(1)(2) calls
// f(1) with the argument 2. A target without a list gives a call without arguments.
StatementPtr Parser::MakeCall(ExpressionPtr target, SourcePosition position, bool callKeyword) {
    auto call = std::make_unique<CallStatement>(position);
    call->callKeyword = callKeyword;
    if (target->Is<CallExpression>()) {
        auto& written = target->As<CallExpression>();
        call->arguments = std::move(written.arguments);
        call->target = std::move(written.target);
        call->argumentsInParentheses = true;
    } else {
        call->target = std::move(target);
    }
    return call;
}

// The caller must have seen that something follows the target, because at least one argument is
// read.
StatementPtr Parser::ParseCallWithoutParentheses(ExpressionPtr target, SourcePosition position) {
    auto call = std::make_unique<CallStatement>(position);
    call->target = std::move(target);
    do {
        // A comma where an argument should start leaves that argument out, so "f , b" passes null
        // and b. After the last comma an expression is required, unlike in a parenthesized list.
        call->arguments.push_back(Peek().Is(TokenKind::Comma) ? nullptr : ParseExpression());
    } while (Accept(TokenKind::Comma));
    return call;
}

// m_at must stand just after Print. A bare Debug.Print gives a statement without items.
StatementPtr Parser::ParseDebugPrint(SourcePosition position) {
    auto print = std::make_unique<DebugPrintStatement>(position);
    while (!AtStatementEnd()) {
        PrintItem item;
        // A separator with no value before it makes an item without one, so "a;;b" gives three
        // items: a with ';', an empty one with ';', and b.
        if (!Peek().Is(TokenKind::Semicolon) && !Peek().Is(TokenKind::Comma)) {
            item.value = ParseExpression();
        }
        if (Accept(TokenKind::Semicolon)) {
            item.separator = ';';
        } else if (Accept(TokenKind::Comma)) {
            item.separator = ',';
        } else {
            // Two values need a separator between them; "a b" fails here. When this passes, the
            // loop's own test ends it.
            ExpectStatementEnd();
        }
        print->items.push_back(std::move(item));
    }
    return print;
}

StatementPtr Parser::ParseSet() {
    auto set = std::make_unique<SetStatement>(Take().position);
    // The head rule for dots is off, as no argument without parentheses can follow here.
    // ParseTarget leaves the = for the next line.
    set->target = ParseTarget(false, nullptr);
    Expect(TokenKind::Equal, "Expected =");
    set->value = ParseExpression();
    return set;
}

StatementPtr Parser::ParseCall() {
    const SourcePosition position = Take().position;
    return MakeCall(ParseTarget(false, nullptr), position, true);
}

StatementPtr Parser::ParseIf() {
    auto statement = std::make_unique<IfStatement>(Take().position);
    IfBranch first;
    first.position = statement->position;
    first.condition = ParseExpression();
    Expect(Keyword::Then, "Expected Then");
    // What follows Then decides the form: nothing more on the line means a block closed by End If,
    // anything else a single-line If that ends with its line.
    if (AtLineEnd()) {
        // ParseBlockIf fills the body of the last branch, so the first one has to be in the list
        // before the call.
        statement->branches.push_back(std::move(first));
        ParseBlockIf(*statement);
        return statement;
    }
    statement->singleLine = true;
    OpenBlock block(*this, BlockKind::SingleLineIf);
    first.body = ParseLineStatements();
    statement->branches.push_back(std::move(first));
    if (Peek().Is(Keyword::Else)) {
        statement->hasElse = true;
        statement->elsePosition = Take().position;
        statement->elseBody = ParseLineStatements();
    }
    // The If needs an end of its own, whatever its inner statements left in the flag.
    m_statementComplete = false;
    return statement;
}

// Reads the branches up to End If. The block stays open across all of them, so each ParseBlock
// stops at the next ElseIf, Else or End If.
void Parser::ParseBlockIf(IfStatement& statement) {
    OpenBlock block(*this, BlockKind::If);
    statement.branches.back().body = ParseBlock();
    for (;;) {
        m_statementComplete = false;
        if (Peek().Is(Keyword::ElseIf)) {
            IfBranch branch;
            branch.position = Take().position;
            // A misplaced ElseIf is reported but still read as a branch, which keeps its
            // statements checked and the End If matched.
            if (statement.hasElse) Report("ElseIf without If", branch.position);
            // No statement end is asked for after Then, so the branch's first statement may stand
            // on the same line.
            ParseHeader([&] {
                branch.condition = ParseExpression();
                Expect(Keyword::Then, "Expected Then");
            });
            branch.body = ParseBlock();
            statement.branches.push_back(std::move(branch));
        } else if (Peek().Is(Keyword::Else)) {
            const SourcePosition position = Take().position;
            if (statement.hasElse) Report("Else without If", position);
            statement.hasElse = true;
            statement.elsePosition = position;
            // Appended instead of assigned: the statements of a repeated Else join those of the
            // first.
            for (StatementPtr& more : ParseBlock()) statement.elseBody.push_back(std::move(more));
        } else if (Peek().Is(Keyword::End) && Peek(1).Is(Keyword::If)) {
            Take();
            Take();
            return;
        } else {
            // The word belongs to an outer block or the text has ended. It isn't taken, so the
            // outer block can still read it.
            ReportUnclosed("Block If without End If", statement.position);
            return;
        }
    }
}

StatementPtr Parser::ParseSelect() {
    auto statement = std::make_unique<SelectStatement>(Take().position);
    ParseHeader([&] {
        Expect(Keyword::Case, "Expected Case");
        statement->subject = ParseExpression();
        ExpectStatementEnd();
    });
    // Opened after the header and kept until the function returns, so every clause's body stops at
    // Case or End Select.
    OpenBlock block(*this, BlockKind::Select);
    SkipSeparators();
    if (!Peek().Is(Keyword::Case) && !Peek().Is(TokenKind::End) &&
        !(Peek().Is(Keyword::End) && Peek(1).Is(Keyword::Select))) {
        Report("Statements and labels invalid between Select Case and first Case", Peek().position);
        // Reads the misplaced statements and drops the result. Faults in them are still reported,
        // and reading arrives at the first Case or at the end of a block.
        ParseBlock();
    }
    while (Peek().Is(Keyword::Case)) {
        CaseClause clause;
        clause.position = Take().position;
        if (Accept(Keyword::Else)) {
            if (statement->hasElse) Report("Case Else given twice", clause.position);
            statement->hasElse = true;
            statement->elsePosition = clause.position;
            ParseHeader([&] { ExpectStatementEnd(); });
            // A second Case Else replaces the body of the first, unlike a second Else in an If.
            statement->elseBody = ParseBlock();
            continue;
        }
        if (statement->hasElse) Report("Case after Case Else", clause.position);
        ParseHeader([&] {
            // One clause may mix its tests, as in "Case 1, 3 To 5, Is > 9", which gives three.
            do {
                clause.tests.push_back(ParseCaseTest());
            } while (Accept(TokenKind::Comma));
            ExpectStatementEnd();
        });
        clause.body = ParseBlock();
        statement->cases.push_back(std::move(clause));
    }
    m_statementComplete = false;
    if (Peek().Is(Keyword::End) && Peek(1).Is(Keyword::Select)) {
        Take();
        Take();
    } else {
        ReportUnclosed("Select Case without End Select", statement->position);
    }
    return statement;
}

CaseTest Parser::ParseCaseTest() {
    CaseTest test;
    test.position = Peek().position;
    // The Is before a comparison may be left out: "Case > 5" and "Case Is > 5" give the same test.
    // With Is and no comparison after it, the test fails below.
    const bool isWord = Accept(Keyword::Is);
    if (const auto comparison = ComparisonOf(Peek())) {
        Take();
        test.kind = CaseTestKind::Comparison;
        test.comparison = *comparison;
        test.value = ParseExpression();
        return test;
    }
    if (isWord) Fail("Expected comparison operator");
    test.value = ParseExpression();
    // To is no operator, so ParseExpression stopped in front of it. In "3 To 5" the lower bound
    // goes to value and the other to upper.
    if (Accept(Keyword::To)) {
        test.kind = CaseTestKind::Range;
        test.upper = ParseExpression();
    }
    return test;
}

StatementPtr Parser::ParseFor() {
    const SourcePosition position = Take().position;
    if (Accept(Keyword::Each)) return ParseForEach(position);
    auto statement = std::make_unique<ForStatement>(position);
    // A fault in the header leaves the parts not yet read null; the body and its Next are read all
    // the same.
    ParseHeader([&] {
        statement->counter = NameOf(ExpectName());
        Expect(TokenKind::Equal, "Expected =");
        statement->from = ParseExpression();
        Expect(Keyword::To, "Expected To");
        statement->to = ParseExpression();
        if (Accept(Keyword::Step)) statement->step = ParseExpression();
        ExpectStatementEnd();
    });
    statement->body = ParseBody(BlockKind::For);
    // The counter is null when the header failed before its name was read.
    ParseNext(statement->nextPosition, statement->counter.get(), position);
    return statement;
}

StatementPtr Parser::ParseForEach(SourcePosition position) {
    auto statement = std::make_unique<ForEachStatement>(position);
    ParseHeader([&] {
        statement->element = NameOf(ExpectName());
        Expect(Keyword::In, "Expected In");
        statement->group = ParseExpression();
        ExpectStatementEnd();
    });
    statement->body = ParseBody(BlockKind::ForEach);
    ParseNext(statement->nextPosition, statement->element.get(), position);
    return statement;
}

// Shared by both kinds of For. The first argument refers to the statement's own field and is left
// unset when there is no Next.
void Parser::ParseNext(SourcePosition& nextPosition, const Expression* counter,
                       SourcePosition forPosition) {
    if (!Peek().Is(Keyword::Next)) {
        ReportUnclosed("For without Next", forPosition);
        return;
    }
    nextPosition = Take().position;
    // The name after Next is optional.
    if (!Peek().Is(TokenKind::Name)) return;
    const Token& name = Take();
    // Without a counter there is nothing to compare, so a header already reported doesn't cause a
    // second message here.
    if (counter != nullptr && !SameCounter(name, *counter)) {
        Report("Invalid Next control variable reference", name.position);
    }
}

// Serves both ends of a Do loop. With neither While nor Until it takes no token and returns a test
// without a condition.
LoopTest Parser::ParseLoopTest() {
    LoopTest test;
    if (Accept(Keyword::While)) {
        test.kind = LoopTestKind::While;
    } else if (Accept(Keyword::Until)) {
        test.kind = LoopTestKind::Until;
    } else {
        return test;
    }
    test.condition = ParseExpression();
    return test;
}

StatementPtr Parser::ParseDo() {
    auto statement = std::make_unique<DoStatement>(Take().position);
    ParseHeader([&] {
        statement->top = ParseLoopTest();
        ExpectStatementEnd();
    });
    statement->body = ParseBody(BlockKind::Do);
    if (!Peek().Is(Keyword::Loop)) {
        ReportUnclosed("Do without Loop", statement->position);
        return statement;
    }
    statement->loopPosition = Take().position;
    // Taken before the test is read, so that the report below points at its While or Until and not
    // past it.
    const SourcePosition testPosition = Peek().position;
    statement->bottom = ParseLoopTest();
    if (statement->top.kind != LoopTestKind::None && statement->bottom.kind != LoopTestKind::None) {
        Report("Do and Loop can't both have a condition", testPosition);
    }
    return statement;
}

StatementPtr Parser::ParseWhile() {
    auto statement = std::make_unique<WhileStatement>(Take().position);
    ParseHeader([&] {
        statement->condition = ParseExpression();
        ExpectStatementEnd();
    });
    statement->body = ParseBody(BlockKind::While);
    if (Peek().Is(Keyword::Wend)) {
        statement->wendPosition = Take().position;
    } else {
        ReportUnclosed("While without Wend", statement->position);
    }
    return statement;
}

StatementPtr Parser::ParseWith() {
    auto statement = std::make_unique<WithStatement>(Take().position);
    ParseHeader([&] {
        // Read before the block is opened, so a dot here refers to the enclosing With: "With
        // .Font" is an error unless another With is open.
        statement->object = ParseExpression();
        ExpectStatementEnd();
    });
    statement->body = ParseBody(BlockKind::With);
    if (Peek().Is(Keyword::End) && Peek(1).Is(Keyword::With)) {
        statement->endPosition = Take().position;
        Take();
    } else {
        ReportUnclosed("With without End With", statement->position);
    }
    return statement;
}

// The target is checked against the open blocks at once. Faults are placed at the word Exit, not
// at the word after it.
StatementPtr Parser::ParseExit() {
    auto statement = std::make_unique<ExitStatement>(Take().position);
    const SourcePosition position = statement->position;
    if (Accept(Keyword::Do)) {
        statement->target = ExitTarget::Do;
        if (!IsOpen(BlockKind::Do)) Fail("Exit Do not within Do...Loop", position);
    } else if (Accept(Keyword::For)) {
        statement->target = ExitTarget::For;
        if (!IsOpen(BlockKind::For) && !IsOpen(BlockKind::ForEach)) {
            Fail("Exit For not within For...Next", position);
        }
    } else if (Accept(Keyword::Sub)) {
        statement->target = ExitTarget::Sub;
        // The procedure itself is in m_blocks, so this fails inside a Function at any depth.
        if (!IsOpen(BlockKind::Sub)) Fail("Exit Sub not allowed in Function", position);
    } else if (Accept(Keyword::Function)) {
        statement->target = ExitTarget::Function;
        if (!IsOpen(BlockKind::Function)) Fail("Exit Function not allowed in Sub", position);
    } else {
        Fail("Expected Do, For, Sub or Function");
    }
    return statement;
}

StatementPtr Parser::ParseGoTo() {
    auto statement = std::make_unique<GoToStatement>(Take().position);
    statement->label = ParseLabelReference();
    return statement;
}

StatementPtr Parser::ParseOnError() {
    auto statement = std::make_unique<OnErrorStatement>(Take().position);
    // Error arrives as an ordinary name, not as a keyword, so its text is compared here without
    // regard to case.
    const Token& error = ExpectName("Expected Error");
    if (!EqualsNoCase(error.text, "Error")) Fail("Expected Error", error.position);
    if (Accept(Keyword::Resume)) {
        Expect(Keyword::Next, "Expected Next");
        statement->action = OnErrorAction::ResumeNext;
    } else if (Accept(Keyword::GoTo)) {
        // Must come before the label is read: 0 also passes as a line number and would be
        // collected as a jump to a label 0.
        if (IsZero(Peek())) {
            Take();
            statement->action = OnErrorAction::GoToZero;
        } else {
            statement->action = OnErrorAction::GoToLabel;
            statement->label = ParseLabelReference();
        }
    } else {
        Fail("Expected GoTo or Resume");
    }
    return statement;
}

StatementPtr Parser::ParseResume() {
    auto statement = std::make_unique<ResumeStatement>(Take().position);
    if (AtStatementEnd()) return statement;
    if (Accept(Keyword::Next)) {
        statement->action = ResumeAction::Next;
    } else if (IsZero(Peek())) {
        // "Resume 0" leaves the action as it was, so it means the same as Resume alone.
        Take();
    } else {
        statement->action = ResumeAction::Label;
        statement->label = ParseLabelReference();
    }
    return statement;
}

StatementPtr Parser::ParseReDim() {
    auto statement = std::make_unique<ReDimStatement>(Take().position);
    statement->preserve = Accept(Keyword::Preserve);
    // The argument makes bounds obligatory. The names aren't declared as locals, so a ReDim of an
    // array already declared by Dim is no duplicate.
    statement->variables = ParseVariableList(true);
    return statement;
}

StatementPtr Parser::ParseErase() {
    auto statement = std::make_unique<EraseStatement>(Take().position);
    do {
        statement->arrays.push_back(NameOf(ExpectName()));
    } while (Accept(TokenKind::Comma));
    return statement;
}

StatementPtr Parser::ParseLocalDim(bool isStatic) {
    auto statement = std::make_unique<DimStatement>(Take().position);
    statement->isStatic = isStatic;
    statement->variables = ParseVariableList(false);
    // Names go into the one scope of the procedure, not of a block, so a Dim x in each of two
    // branches of an If is a duplicate.
    DeclareLocals(statement->variables);
    return statement;
}

StatementPtr Parser::ParseLocalConst() {
    auto statement = std::make_unique<ConstStatement>(Take().position);
    statement->constants = ParseConstantList();
    for (const ConstantDeclaration& constant : statement->constants) {
        // Constants share the scope of the local variables, so a Const and a Dim of the same name
        // clash. The statement is kept even then.
        if (!m_localScope.Declare(constant.name)) {
            Report("Duplicate declaration in current scope", constant.position);
        }
    }
    return statement;
}

// Each duplicate is reported at its own position and the loop goes on, so one Dim can give several
// reports; in "Dim a, A" the second name is one.
void Parser::DeclareLocals(const std::vector<VariableDeclaration>& variables) {
    for (const VariableDeclaration& variable : variables) {
        if (!m_localScope.Declare(variable.name)) {
            Report("Duplicate declaration in current scope", variable.position);
        }
    }
}

}  // namespace enable::parsing
