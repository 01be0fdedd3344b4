/*
 * Evaluates one expression given as text and shows values as text that tests can compare. Evaluate
 * wraps the expression in a small procedure, parses it and lets Evaluator walk the tree directly,
 * with names resolved as builtins. The first failure is kept in the evaluator's error field and
 * decides the result; without one, Show formats the value.
 */
#include "enable/tests/value_support.h"

#include <vector>

#include "enable/automation/dispatch.h"
#include "enable/compiler/literal_value.h"
#include "enable/syntax/parser.h"
#include "enable/values/coercion.h"
#include "enable/values/operators.h"
#include "enable/values/variant_array.h"

namespace enable::testing {

namespace {

std::string ShowScalar(const Variant& v) {
    if (v.IsEmpty()) return "Empty";
    if (v.IsNull()) return "Null";
    // Nothing must be handled before the object branch, which follows the object pointer to get a
    // class name.
    if (v.IsNothing()) return "Nothing";
    if (v.IsObject()) return "Object " + v.AsObject()->Class().ClassName();
    if (v.IsMissing()) return "Missing";
    if (v.IsError()) return "ErrorValue " + std::to_string(v.AsError());
    if (v.IsString()) return "String '" + std::string(v.AsString()) + "'";
    std::string text;
    ToText(v, text);
    // The type name, one space and the text; Show relies on that space to cut the type off array
    // elements.
    return std::string(VarTypeName(v.Type())) + " " + text;
}

struct Evaluator {
    BuiltinContext& context;
    ErrorCode error = ErrorCode::None;

    Variant Fail(ErrorCode e) {
        // Only the first error is kept, so failures that follow from it cannot replace the
        // original code. The returned Variant is just a placeholder.
        if (error == ErrorCode::None) error = e;
        return Variant();
    }

    Variant Call(std::string_view name, char suffix, const std::vector<ExpressionPtr>* arguments) {
        const BuiltinBinding binding = FindBuiltin(name, suffix);
        // The lookup comes before the arguments are evaluated, so an unknown name is reported even
        // if an argument would fail too.
        if (!binding) return Fail(ErrorCode::SubOrFunctionNotDefined);
        std::vector<Variant> values;
        if (arguments) {
            for (const ExpressionPtr& argument : *arguments)
                values.push_back(argument ? Value(*argument) : Variant::Missing());
        }
        // Stops here if an argument failed, so the builtin never runs on a placeholder.
        if (error != ErrorCode::None) return Variant();
        Variant result;
        if (const ErrorCode e = CallBuiltin(binding, context, values, result); e != ErrorCode::None)
            return Fail(e);
        return result;
    }

    Variant Value(const Expression& e) {
        switch (e.kind) {
            case ExpressionKind::Literal:
                return LiteralValue(e.As<LiteralExpression>());
            case ExpressionKind::Paren:
                return Value(*e.As<ParenExpression>().inner);
            case ExpressionKind::Name: {
                const auto& name = e.As<NameExpression>();
                // There are no variables here, so a bare name is a call without arguments.
                return Call(name.name, name.suffix, nullptr);
            }
            case ExpressionKind::Call: {
                const auto& call = e.As<CallExpression>();
                if (!call.target->Is<NameExpression>()) return Fail(ErrorCode::TypeMismatch);
                const auto& name = call.target->As<NameExpression>();
                return Call(name.name, name.suffix, &call.arguments);
            }
            case ExpressionKind::Unary: {
                const auto& unary = e.As<UnaryExpression>();
                const Variant operand = Value(*unary.operand);
                Variant out;
                const ErrorCode r =
                    unary.op == UnaryOperator::Negate ? Negate(operand, out) : Not(operand, out);
                return r == ErrorCode::None ? out : Fail(r);
            }
            case ExpressionKind::Binary: {
                const auto& binary = e.As<BinaryExpression>();
                // Both sides are evaluated before the error check; when both fail, the left one's
                // code is reported.
                const Variant left = Value(*binary.left);
                const Variant right = Value(*binary.right);
                if (error != ErrorCode::None) return Variant();
                Variant out;
                const ErrorCode r = ApplyBinary(binary.op, left, right, out);
                return r == ErrorCode::None ? out : Fail(r);
            }
            case ExpressionKind::Member:
                return Fail(ErrorCode::MemberNotSupported);
        }
        return Variant();
    }
};

}  // namespace

std::string Show(const Variant& value) {
    // Looks through a reference first, so the value it refers to is what gets shown.
    const Variant& v = value.Deref();
    if (!v.IsArray()) return ShowScalar(v);
    const VariantArray& array = v.AsArray();
    std::string text(VarTypeName(array.ElementType()));
    text += "(";
    for (std::size_t d = 0; d < array.Bounds().size(); ++d) {
        if (d > 0) text += ", ";
        text += std::to_string(array.Bounds()[d].lower) + " To " +
                std::to_string(array.Bounds()[d].Upper());
    }
    text += ") [";
    for (std::size_t i = 0; i < array.Size(); ++i) {
        if (i > 0) text += ", ";
        const std::string element = ShowScalar(array.At(i));
        // Drops the type name, which already stands before the bounds: "Integer 5" becomes 5. For
        // text without a space, such as Empty, find returns npos, adding 1 wraps to 0 and the
        // whole text is kept.
        text += element.substr(element.find(' ') + 1);
    }
    return text + "]";
}

std::string Evaluate(std::string_view expression, BuiltinContext& context) {
    const ParsedText parsed = Parse("Sub T()\nx = " + std::string(expression) + "\nEnd Sub\n", 1);
    // A syntax error returns here, before the tree is touched.
    if (!parsed.Succeeded()) return "Syntax: " + parsed.diagnostics.front().message;
    // The expression is the right side of the only assignment in the wrapper, so the first
    // statement of the first procedure holds it.
    const Statement& statement = *parsed.module.procedures.front().body.front();
    Evaluator evaluator{context};
    const Variant value = evaluator.Value(*statement.As<AssignStatement>().value);
    if (evaluator.error != ErrorCode::None)
        return "Error " + std::to_string(static_cast<int>(evaluator.error));
    return Show(value);
}

std::string Evaluate(std::string_view expression) {
    // Each call gets a fresh context; a test that needs state to carry over passes its own to the
    // other overload.
    BuiltinContext context;
    return Evaluate(expression, context);
}

}  // namespace enable::testing
