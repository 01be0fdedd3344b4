/*
 * Turns a parsed literal into a runtime Variant by switching on its type tag and reading the one
 * payload field, integer, real or text, that goes with that tag.
 */
#include "enable/compiler/literal_value.h"

namespace enable {

Variant LiteralValue(const LiteralExpression& literal) {
    switch (literal.type) {
        case LiteralType::Integer:
            // Relies on the tag fitting the value: 40000 tagged Integer would wrap to -25536.
            return Variant::Integer(static_cast<std::int16_t>(literal.integer));
        case LiteralType::Long:
            return Variant::Long(static_cast<std::int32_t>(literal.integer));
        case LiteralType::Single:
            return Variant::Single(static_cast<float>(literal.real));
        case LiteralType::Double:
            return Variant::Double(literal.real);
        case LiteralType::Currency:
            // Passed on unscaled, so it must already be in the form Variant::Currency takes.
            return Variant::Currency(literal.integer);
        case LiteralType::String:
            return Variant::String(literal.text);
        case LiteralType::Date:
            return Variant::Date(literal.real);
        case LiteralType::Boolean:
            return Variant::Boolean(literal.integer != 0);
        case LiteralType::Nothing:
            return Variant::Nothing();
        case LiteralType::Null:
            return Variant::Null();
        case LiteralType::Empty:
            return Variant();
    }
    return Variant();
}

}  // namespace enable
