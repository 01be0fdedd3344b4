/*
 * Turns a value into display text by testing its kind in turn: arrays first, then the kinds with a
 * fixed word, objects and errors, and last whatever ToText can convert.
 */
#include "enable/runtime/value_text.h"

#include "enable/automation/dispatch.h"
#include "enable/values/coercion.h"
#include "enable/values/variant_array.h"

namespace enable {

std::string ValueText(const Variant& source) {
    const Variant& value = source.Deref();
    if (value.IsArray()) {
        const VariantArray& array = value.AsArray();
        std::string text(VarTypeName(array.ElementType()));
        text += '(';
        for (std::size_t d = 0; d < array.Bounds().size(); ++d) {
            if (d > 0) text += ", ";
            text += std::to_string(array.Bounds()[d].lower) + " To " +
                    std::to_string(array.Bounds()[d].Upper());
        }
        return text + ')';
    }
    if (value.IsEmpty()) return "Empty";
    if (value.IsNull()) return "Null";
    if (value.IsObject())
        return value.IsNothing() ? "Nothing" : value.AsObject()->Class().ClassName();
    if (value.IsError()) return "Error " + std::to_string(value.AsError());
    std::string text;
    // A value ToText can't convert is shown by its type name, so the caller still gets a text and
    // no error.
    if (ToText(value, text) != ErrorCode::None) return std::string(VarTypeName(value.Type()));
    return text;
}

}  // namespace enable
