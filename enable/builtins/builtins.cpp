/*
 * Joins the groups of built-in functions into one sorted table, finds a function there by name,
 * and calls it. A binding from FindBuiltin points into that table, which is built on first use and
 * never changed afterwards, so it stays good for later calls through CallBuiltin. The argument
 * helpers at the top are shared by the groups' own functions.
 */
#include "enable/builtins/builtins.h"

#include <algorithm>
#include <vector>

#include "enable/builtins/builtin_support.h"
#include "enable/text/cp1252.h"
#include "enable/values/coercion.h"
#include "enable/values/value_limits.h"

namespace enable {

namespace builtins {

const Variant& Arguments::operator[](std::size_t i) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const Variant missing = Variant::Missing();
    return i < m_arguments.size() ? m_arguments[i].Deref() : missing;
}

ErrorCode CountArgument(const Variant& value, std::int32_t& out) {
    if (const ErrorCode e = ToLong(value, out); e != ErrorCode::None) return e;
    return out < 0 ? ErrorCode::InvalidProcedureCall : ErrorCode::None;
}

ErrorCode CheckTextLength(std::size_t length) {
    return length > kMaxStringLength ? ErrorCode::OutOfMemory : ErrorCode::None;
}

ErrorCode CompareArgument(const Arguments& arguments, std::size_t i, bool& ignoreCase) {
    // Set before the checks, so a left-out argument means a byte comparison without further work
    // by the caller.
    ignoreCase = false;
    if (!arguments.Given(i)) return ErrorCode::None;
    std::int32_t mode = 0;
    if (const ErrorCode e = ToLong(arguments[i], mode); e != ErrorCode::None) return e;
    if (mode != 0 && mode != 1) return ErrorCode::InvalidProcedureCall;
    ignoreCase = mode == 1;
    return ErrorCode::None;
}

}  // namespace builtins

namespace {

bool NameLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return ToUpper(static_cast<unsigned char>(x)) < ToUpper(static_cast<unsigned char>(y));
    });
}

const std::vector<Builtin>& Table() {
    static const std::vector<Builtin> table = [] {
        std::vector<Builtin> all;
        for (const auto group : {builtins::MathBuiltins(), builtins::ConversionBuiltins(),
                                 builtins::TextBuiltins(), builtins::InspectionBuiltins(),
                                 builtins::DateBuiltins(), builtins::InteractionBuiltins()}) {
            all.insert(all.end(), group.begin(), group.end());
        }
        // The binary search in FindBuiltin depends on this order, so both have to compare through
        // NameLess.
        std::sort(all.begin(), all.end(),
                  [](const Builtin& a, const Builtin& b) { return NameLess(a.name, b.name); });
        return all;
    }();
    return table;
}

}  // namespace

std::span<const Builtin> Builtins() {
    return Table();
}

BuiltinBinding FindBuiltin(std::string_view name, char suffix) {
    const std::vector<Builtin>& table = Table();
    const auto found =
        std::lower_bound(table.begin(), table.end(), name,
                         [](const Builtin& b, std::string_view n) { return NameLess(b.name, n); });
    // lower_bound gives the first name not less than the wanted one, which may belong to another
    // function, so equality is tested separately.
    if (found == table.end() || !EqualsNoCase(found->name, name)) return {};
    // Str with '$' binds to the text form, while CInt with '$' falls through to the empty binding
    // because its entry has no text form.
    if (suffix == '$' && found->hasTextForm) return {&*found, true};
    if (suffix != 0) return {};
    return {&*found, false};
}

ErrorCode CallBuiltin(BuiltinBinding binding, BuiltinContext& context,
                      std::span<const Variant> arguments, Variant& result) {
    // The binding must not be empty: it is followed without a test, so callers check the result of
    // FindBuiltin first.
    const Builtin& builtin = *binding.builtin;
    if (!AcceptsArgumentCount(builtin, arguments.size())) return ErrorCode::WrongArgumentCount;
    if (const ErrorCode e = builtin.function(context, arguments, result); e != ErrorCode::None)
        return e;
    if (!binding.textForm || result.IsString()) return ErrorCode::None;
    // Tested ahead of the conversion so that a Null from the function is reported as
    // InvalidUseOfNull, whatever ChangeType would make of it.
    if (result.IsNull()) return ErrorCode::InvalidUseOfNull;
    return ChangeType(result, VarType::String, result);
}

}  // namespace enable
