/*
 * Evaluates expressions at compile time and works out the slot types, array bounds and starting
 * values that declarations call for. FoldConstant walks an expression tree and returns a Variant;
 * FixedBounds folds each written bound through it, and InitialValue uses those bounds to build a
 * declared array. Names are resolved only through the caller's lookup, so the folding itself knows
 * nothing of scopes. Errors found here leave through Fail as a CompileError, so callers get either
 * a finished value or an exception.
 */
#include <functional>

#include "enable/compiler/compiler_internal.h"
#include "enable/values/coercion.h"
#include "enable/values/operators.h"
#include "enable/values/variant_array.h"

namespace enable::compiling {

void Fail(std::string message, SourcePosition position) {
    throw CompileError{std::move(message), position};
}

VarType ElementTypeOf(const TypeName& type) {
    switch (type.type) {
        case BasicType::Variant:
            return VarType::Variant;
        case BasicType::Integer:
            return VarType::Integer;
        case BasicType::Long:
            return VarType::Long;
        case BasicType::Single:
            return VarType::Single;
        case BasicType::Double:
            return VarType::Double;
        case BasicType::Currency:
            return VarType::Currency;
        case BasicType::String:
            return VarType::String;
        case BasicType::Boolean:
            return VarType::Boolean;
        case BasicType::Byte:
            return VarType::Byte;
        case BasicType::Date:
            return VarType::Date;
        case BasicType::Object:
            return VarType::Object;
    }
    return VarType::Variant;
}

// The array flag is combined with the element type, so one 16-bit number tells both. PushReference
// compares these numbers whole and also tests the flag alone.
std::uint16_t SlotTypeOf(const TypeName& type, bool isArray) {
    const std::uint16_t element = RawTypeOf(ElementTypeOf(type));
    return isArray ? static_cast<std::uint16_t>(kArrayFlag | element) : element;
}

// Recursive: literals, parentheses and names return at once, while operators leave their result in
// out and their status in error, which are checked together after the switch.
Variant FoldConstant(const Expression& e, const ConstantLookup& lookup) {
    Variant out;
    ErrorCode error = ErrorCode::None;
    switch (e.kind) {
        case ExpressionKind::Literal:
            return LiteralValue(e.As<LiteralExpression>());
        case ExpressionKind::Paren:
            return FoldConstant(*e.As<ParenExpression>().inner, lookup);
        case ExpressionKind::Name: {
            const Variant* value = lookup(e.As<NameExpression>());
            // A null from the lookup means the name is no constant known to the caller, such as a
            // variable, and so cannot be folded.
            if (!value) Fail("Constant expression required", e.position);
            return *value;
        }
        case ExpressionKind::Unary: {
            const auto& unary = e.As<UnaryExpression>();
            const Variant operand = FoldConstant(*unary.operand, lookup);
            error = unary.op == UnaryOperator::Negate ? Negate(operand, out) : Not(operand, out);
            break;
        }
        case ExpressionKind::Binary: {
            const auto& binary = e.As<BinaryExpression>();
            if (binary.op == BinaryOperator::Is) Fail("Constant expression required", e.position);
            const Variant left = FoldConstant(*binary.left, lookup);
            const Variant right = FoldConstant(*binary.right, lookup);
            error = ApplyBinary(binary.op, left, right, out);
            break;
        }
        default:
            Fail("Constant expression required", e.position);
    }
    // The operators report failure by code instead of throwing. The position is that of the
    // operator's own node, so a fault deep inside a larger expression is reported where it arises.
    if (error != ErrorCode::None) Fail(std::string(ErrorMessage(error)), e.position);
    return out;
}

std::vector<ArrayBound> FixedBounds(const VariableDeclaration& declaration,
                                    const ConstantLookup& lookup) {
    std::vector<ArrayBound> bounds;
    for (const ArrayBounds& written : declaration.bounds) {
        // A bound written without a lower part starts at 0, so an upper bound of 5 becomes lower 0
        // and a count of 6.
        std::int32_t lower = 0;
        std::int32_t upper = 0;
        if (written.lower) {
            if (ToLong(FoldConstant(*written.lower, lookup), lower) != ErrorCode::None)
                Fail("Constant expression required", written.lower->position);
        }
        if (ToLong(FoldConstant(*written.upper, lookup), upper) != ErrorCode::None)
            Fail("Constant expression required", written.upper->position);
        // Widening to 64 bits keeps these tests from overflowing. An upper bound one below the
        // lower is accepted and gives a count of 0; 0 to 2147483647 would need 2147483648 elements
        // and is refused. Passing both tests is what makes the 32-bit subtraction below fit.
        if (std::int64_t{upper} < std::int64_t{lower} - 1 ||
            std::int64_t{upper} - lower + 1 > INT32_MAX) {
            Fail("Subscript out of range", written.upper->position);
        }
        bounds.push_back({lower, upper - lower + 1});
    }
    return bounds;
}

Variant InitialValue(const VariableDeclaration& declaration, const ConstantLookup& lookup) {
    const VarType element = ElementTypeOf(declaration.type);
    if (!declaration.isArray) return DefaultValue(element);
    VariantArray array(element);
    // An array declared without bounds keeps only its element type; with bounds, Make fills in the
    // array and its failure becomes a compile error at the declaration.
    if (!declaration.bounds.empty()) {
        const std::vector<ArrayBound> bounds = FixedBounds(declaration, lookup);
        if (const ErrorCode e = VariantArray::Make(element, bounds, array); e != ErrorCode::None)
            Fail(std::string(ErrorMessage(e)), declaration.position);
    }
    return Variant::Array(std::move(array));
}

}  // namespace enable::compiling
