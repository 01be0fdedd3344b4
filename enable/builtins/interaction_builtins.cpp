/*
 * Offers MsgBox to scripts. Prompt, buttons and title are converted in that order before the host
 * is called, so a failing argument means no box appears.
 */
#include "enable/builtins/builtin_support.h"
#include "enable/values/coercion.h"

namespace enable::builtins {

namespace {

// MsgBox(prompt, [buttons], [title]): the host shows it; the button chosen comes back.
ErrorCode MsgBox(BuiltinContext& context, std::span<const Variant> a, Variant& result) {
    const Arguments arguments(a);
    std::string prompt;
    std::string title;
    // Buttons left out go to the host as 0, and a title left out as empty text.
    std::int32_t buttons = 0;
    if (const ErrorCode e = ToText(arguments[0], prompt); e != ErrorCode::None) return e;
    if (arguments.Given(1)) {
        if (const ErrorCode e = ToLong(arguments[1], buttons); e != ErrorCode::None) return e;
    }
    if (arguments.Given(2)) {
        if (const ErrorCode e = ToText(arguments[2], title); e != ErrorCode::None) return e;
    }
    // The host's int is narrowed to 16 bits, so its button numbers must fit an Integer.
    result = Variant::Integer(
        static_cast<std::int16_t>(context.Host().MessageBox(prompt, buttons, title)));
    return ErrorCode::None;
}

constexpr Builtin kInteraction[] = {
    {"MsgBox", MsgBox, 1, 3, false},
};

}  // namespace

std::span<const Builtin> InteractionBuiltins() {
    return kInteraction;
}

}  // namespace enable::builtins
