/*
 * Turns syntax trees into one-line bracketed text by walking them recursively. StatementText and
 * ExpressionText switch on the node kind, cast the node with As and pass the larger shapes to
 * helpers, whose blocks lead back to StatementText. Parts printed through Optional may be null,
 * while parts that are dereferenced directly must be present. Several enums are printed through
 * tables indexed by their numeric value, so those tables must keep the order of the enums.
 */
#include "enable/tests/tree_text.h"

#include <charconv>

namespace enable::testing {

namespace {

// Without a format argument, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 1.5 gives 1.5 and 2.0 gives 2. It adds no terminating zero, so the end of
// the string comes from result.ptr. The longest such text is well under 64 characters.
std::string Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The underscore holds the place of a missing part, so the parts after it cannot be mistaken for
// it. An argument list of a, null and c comes out as "a _ c".
std::string Optional(const ExpressionPtr& expression) {
    return expression ? ExpressionText(*expression) : "_";
}

// A zero suffix means that the name carries no type character; otherwise the character follows the
// name without a space, as in x%.
std::string Named(const std::string& name, char suffix) {
    return suffix ? name + suffix : name;
}

std::string OperatorText(BinaryOperator op) {
    // Indexed by the value of BinaryOperator without a range check. An operator inserted in the
    // middle of the enum needs its text at the same place here, or each later operator prints
    // under the wrong name.
    static constexpr const char* kNames[] = {
        "^",  "*", "/",  "\\",   "Mod", "+",   "-",  "&",   "=",   "<>", "<",
        "<=", ">", ">=", "Like", "Is",  "And", "Or", "Xor", "Eqv", "Imp"};
    return kNames[static_cast<int>(op)];
}

std::string LiteralText(const LiteralExpression& literal) {
    switch (literal.type) {
        case LiteralType::Integer:
            return std::to_string(literal.integer);
        // Integer and Long share one field, so the trailing mark is all that tells them apart in
        // the text.
        case LiteralType::Long:
            return std::to_string(literal.integer) + "&";
        case LiteralType::Single:
            return Number(literal.real) + "!";
        case LiteralType::Double:
            return Number(literal.real) + "#";
        case LiteralType::Currency:
            // Currency is held as a whole number of ten-thousandths: 15000 becomes 1.5 and prints
            // as 1.5@.
            return Number(literal.integer / 10000.0) + "@";
        case LiteralType::Date:
            // Prints the stored number as it is, without turning it into a calendar date, so 0.5
            // gives #0.5#.
            return "#" + Number(literal.real) + "#";
        case LiteralType::Boolean:
            return literal.integer ? "True" : "False";
        case LiteralType::Nothing:
            return "Nothing";
        case LiteralType::Null:
            return "Null";
        case LiteralType::Empty:
            return "Empty";
        case LiteralType::String: {
            std::string text = "\"";
            // Quotes inside the string are doubled, so the closing quote stays unambiguous: a"b
            // prints as "a""b".
            for (const char c : literal.text)
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            return text + "\"";
        }
    }
    return "?";
}

// Each argument brings its own leading space, so an empty list adds nothing and the caller's
// closing bracket follows directly, as in (call f).
std::string Arguments(const std::vector<ExpressionPtr>& arguments) {
    std::string text;
    for (const ExpressionPtr& argument : arguments) text += " " + Optional(argument);
    return text;
}

// The leading space belongs to the test, so a loop end without a test adds nothing to the text.
std::string LoopTestText(const LoopTest& test) {
    switch (test.kind) {
        case LoopTestKind::While:
            return " While " + ExpressionText(*test.condition);
        case LoopTestKind::Until:
            return " Until " + ExpressionText(*test.condition);
        case LoopTestKind::None:
            return "";
    }
    return "";
}

// A plain value prints bare, while the other two forms get brackets and a keyword: (To 1 5) for a
// range and (Is > 3) for a comparison. A clause with several tests can therefore be read without
// separators.
std::string CaseTestText(const CaseTest& test) {
    switch (test.kind) {
        case CaseTestKind::Value:
            return ExpressionText(*test.value);
        case CaseTestKind::Range:
            return "(To " + ExpressionText(*test.value) + " " + ExpressionText(*test.upper) + ")";
        case CaseTestKind::Comparison:
            return "(Is " + OperatorText(test.comparison) + " " + ExpressionText(*test.value) + ")";
    }
    return "?";
}

// The first branch follows the opening word and each later one is introduced by ElseIf, giving (If
// a [...] ElseIf b [...] Else [...]). The single-line form opens with If1, so the two spellings do
// not compare equal.
std::string IfText(const IfStatement& statement) {
    std::string text = statement.singleLine ? "(If1" : "(If";
    for (std::size_t i = 0; i < statement.branches.size(); ++i) {
        const IfBranch& branch = statement.branches[i];
        text += i == 0 ? " " : " ElseIf ";
        text += Optional(branch.condition) + " " + BlockText(branch.body);
    }
    // Tests the flag and not the body, so an Else with no statements prints as Else [] and differs
    // from having no Else.
    if (statement.hasElse) text += " Else " + BlockText(statement.elseBody);
    return text + ")";
}

// Each clause lists its tests and then its block, as in (Select x (Case 1 (To 3 5) [...]) (Case
// Else [...])). As in IfText, a flag decides whether the Else part appears, even when its block is
// empty.
std::string SelectText(const SelectStatement& statement) {
    std::string text = "(Select " + Optional(statement.subject);
    for (const CaseClause& clause : statement.cases) {
        text += " (Case";
        for (const CaseTest& test : clause.tests) text += " " + CaseTestText(test);
        text += " " + BlockText(clause.body) + ")";
    }
    if (statement.hasElse) text += " (Case Else " + BlockText(statement.elseBody) + ")";
    return text + ")";
}

// The head records how the call was written, giving four forms: Call, Call(), invoke and invoke().
// A test can thus tell apart calls with the same target and arguments.
std::string CallText(const CallStatement& call) {
    std::string head = call.callKeyword ? "Call" : "invoke";
    if (call.argumentsInParentheses) head += "()";
    return "(" + head + " " + ExpressionText(*call.target) + Arguments(call.arguments) + ")";
}

std::string LabelText(const LabelReference& label) {
    return label.name;
}

// A constant k of type Long with the Long value 5 prints as k:Long=5&. The value is dereferenced,
// so it must be present.
std::string ConstantText(const ConstantDeclaration& constant) {
    return Named(constant.name, constant.suffix) + TypeText(constant.type) + "=" +
           ExpressionText(*constant.value);
}

}  // namespace

std::string TypeText(const TypeName& type) {
    // Indexed by BasicType, so the order must follow that enum.
    static constexpr const char* kNames[] = {"Variant", "Integer",  "Long",   "Single",
                                             "Double",  "Currency", "String", "Boolean",
                                             "Byte",    "Date",     "Object"};
    // Variant adds no text, so a name without a type after it is a Variant. This test comes first
    // and also hides any objectType.
    if (type.type == BasicType::Variant) return "";
    // A named object type prints its own name instead of the entry from the table.
    if (!type.objectType.empty()) return ":" + type.objectType;
    return std::string(":") + kNames[static_cast<int>(type.type)];
}

// Array bounds are joined by commas without spaces, and a missing lower bound is left out instead
// of being filled in: a(1 To 5,3):Long. An array without bounds prints as a(), which keeps it
// distinct from a plain variable. The upper bound must be present.
std::string VariableText(const VariableDeclaration& variable) {
    std::string text = Named(variable.name, variable.suffix);
    if (variable.isArray) {
        text += "(";
        for (std::size_t i = 0; i < variable.bounds.size(); ++i) {
            const ArrayBounds& bounds = variable.bounds[i];
            if (i > 0) text += ",";
            if (bounds.lower) text += ExpressionText(*bounds.lower) + " To ";
            text += ExpressionText(*bounds.upper);
        }
        text += ")";
    }
    return text + TypeText(variable.type);
}

// Operators come before their operands and each operation has its own brackets, so the text shows
// how operands were grouped without any knowledge of precedence.
std::string ExpressionText(const Expression& expression) {
    switch (expression.kind) {
        case ExpressionKind::Literal:
            return LiteralText(expression.As<LiteralExpression>());
        case ExpressionKind::Name: {
            const auto& name = expression.As<NameExpression>();
            return Named(name.name, name.suffix);
        }
        case ExpressionKind::Member: {
            const auto& member = expression.As<MemberExpression>();
            // A member without an object, as written with a leading dot, prints as (. Name), with
            // no underscore for the missing part.
            const std::string object = member.object ? ExpressionText(*member.object) + " " : "";
            return "(. " + object + Named(member.name, member.suffix) + ")";
        }
        case ExpressionKind::Call: {
            const auto& call = expression.As<CallExpression>();
            return "(call " + ExpressionText(*call.target) + Arguments(call.arguments) + ")";
        }
        case ExpressionKind::Unary: {
            const auto& unary = expression.As<UnaryExpression>();
            return std::string(unary.op == UnaryOperator::Negate ? "(- " : "(Not ") +
                   ExpressionText(*unary.operand) + ")";
        }
        case ExpressionKind::Binary: {
            const auto& binary = expression.As<BinaryExpression>();
            return "(" + OperatorText(binary.op) + " " + ExpressionText(*binary.left) + " " +
                   ExpressionText(*binary.right) + ")";
        }
        case ExpressionKind::Paren:
            // Parentheses are a node of their own and stay visible, so (a) and a give different
            // texts.
            return "(paren " + ExpressionText(*expression.As<ParenExpression>().inner) + ")";
    }
    return "?";
}

// An empty block prints as [], so a missing body cannot be confused with the part that follows.
// The statement pointers are dereferenced and must not be null.
std::string BlockText(const Block& block) {
    std::string text = "[";
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (i > 0) text += " ";
        text += StatementText(*block[i]);
    }
    return text + "]";
}

std::string StatementText(const Statement& statement) {
    switch (statement.kind) {
        case StatementKind::Assign: {
            const auto& assign = statement.As<AssignStatement>();
            return "(let " + ExpressionText(*assign.target) + " " + ExpressionText(*assign.value) +
                   ")";
        }
        case StatementKind::Set: {
            const auto& set = statement.As<SetStatement>();
            return "(Set " + ExpressionText(*set.target) + " " + ExpressionText(*set.value) + ")";
        }
        case StatementKind::Call:
            return CallText(statement.As<CallStatement>());
        case StatementKind::If:
            return IfText(statement.As<IfStatement>());
        case StatementKind::Select:
            return SelectText(statement.As<SelectStatement>());
        case StatementKind::For: {
            const auto& loop = statement.As<ForStatement>();
            // All four header parts are printed even when null, so a missing step shows as an
            // underscore before the block.
            return "(For " + Optional(loop.counter) + " " + Optional(loop.from) + " " +
                   Optional(loop.to) + " " + Optional(loop.step) + " " + BlockText(loop.body) + ")";
        }
        case StatementKind::ForEach: {
            const auto& loop = statement.As<ForEachStatement>();
            return "(ForEach " + Optional(loop.element) + " " + Optional(loop.group) + " " +
                   BlockText(loop.body) + ")";
        }
        case StatementKind::Do: {
            const auto& loop = statement.As<DoStatement>();
            // The place of the test shows which end of the loop holds it: (Do While a [...]) tests
            // before the body and (Do [...] While a) after it.
            return "(Do" + LoopTestText(loop.top) + " " + BlockText(loop.body) +
                   LoopTestText(loop.bottom) + ")";
        }
        case StatementKind::While: {
            const auto& loop = statement.As<WhileStatement>();
            return "(While " + Optional(loop.condition) + " " + BlockText(loop.body) + ")";
        }
        case StatementKind::Exit: {
            // Indexed by the exit target, so the order must follow its enum.
            static constexpr const char* kTargets[] = {"Do", "For", "Sub", "Function"};
            return std::string("(Exit ") +
                   kTargets[static_cast<int>(statement.As<ExitStatement>().target)] + ")";
        }
        case StatementKind::GoTo:
            return "(GoTo " + LabelText(statement.As<GoToStatement>().label) + ")";
        case StatementKind::Label:
            return "(Label " + statement.As<LabelStatement>().name + ")";
        case StatementKind::OnError: {
            const auto& onError = statement.As<OnErrorStatement>();
            switch (onError.action) {
                case OnErrorAction::ResumeNext:
                    return "(OnError Resume Next)";
                case OnErrorAction::GoToZero:
                    return "(OnError GoTo 0)";
                case OnErrorAction::GoToLabel:
                    return "(OnError GoTo " + LabelText(onError.label) + ")";
            }
            return "?";
        }
        case StatementKind::Resume: {
            const auto& resume = statement.As<ResumeStatement>();
            switch (resume.action) {
                case ResumeAction::Retry:
                    return "(Resume)";
                case ResumeAction::Next:
                    return "(Resume Next)";
                case ResumeAction::Label:
                    return "(Resume " + LabelText(resume.label) + ")";
            }
            return "?";
        }
        case StatementKind::With: {
            const auto& with = statement.As<WithStatement>();
            return "(With " + Optional(with.object) + " " + BlockText(with.body) + ")";
        }
        case StatementKind::ReDim: {
            const auto& redim = statement.As<ReDimStatement>();
            std::string text = redim.preserve ? "(ReDim Preserve" : "(ReDim";
            for (const auto& variable : redim.variables) text += " " + VariableText(variable);
            return text + ")";
        }
        case StatementKind::Erase:
            return "(Erase" + Arguments(statement.As<EraseStatement>().arrays) + ")";
        case StatementKind::Stop:
            return "(Stop)";
        case StatementKind::DebugPrint: {
            std::string text = "(Print";
            for (const PrintItem& item : statement.As<DebugPrintStatement>().items) {
                // Value and separator are tested apart, since an item may have just one of them. A
                // trailing separator therefore stays visible: a; prints as (Print a ;).
                if (item.value) text += " " + ExpressionText(*item.value);
                if (item.separator) text += std::string(" ") + item.separator;
            }
            return text + ")";
        }
        case StatementKind::Dim: {
            const auto& dim = statement.As<DimStatement>();
            std::string text = dim.isStatic ? "(Static" : "(Dim";
            for (const auto& variable : dim.variables) text += " " + VariableText(variable);
            return text + ")";
        }
        case StatementKind::Const: {
            std::string text = "(Const";
            for (const auto& constant : statement.As<ConstStatement>().constants) {
                text += " " + ConstantText(constant);
            }
            return text + ")";
        }
    }
    // Reached only when the kind matches none of the cases above.
    return "?";
}

}  // namespace enable::testing
