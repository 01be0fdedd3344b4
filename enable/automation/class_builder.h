#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "enable/automation/automation_types.h"
#include "enable/automation/class_info.h"
#include "enable/automation/dispatch.h"
#include "enable/automation/face.h"

namespace enable {

// A parameter's name in a member declaration; Optional("Src") marks one a script may leave out
// (a Variant parameter, which then arrives as Missing).
struct ParameterName {
    ParameterName(const char* n) : name(n) {}  // NOLINT: names are written as plain texts
    ParameterName(const char* n, bool o) : name(n), optional(o) {}
    const char* name;
    bool optional = false;
};

inline ParameterName Optional(const char* name) {
    return ParameterName(name, true);
}

namespace automation_detail {

template <class F>
struct MemberFunction;

template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> {
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunction<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunction<R (C::*)(A...)> {};

template <class T>
struct ResultValue {
    using Type = T;
    static constexpr bool kCanFail = false;
};
template <class T>
struct ResultValue<Result<T>> {
    using Type = T;
    static constexpr bool kCanFail = true;
};
// A Sub that may fail gives its Status.
template <>
struct ResultValue<Status> {
    using Type = void;
    static constexpr bool kCanFail = true;
};

// The value type of a parameter: int16_t for "std::int16_t", "const std::string&" and the
// by-reference "std::int16_t&".
template <class A>
using Stored = std::remove_cvref_t<A>;

template <class A>
constexpr bool kByReference =
    std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// An object argument of a member that takes it by const reference: lent from the caller's
// argument, which holds its object until the call returns, so no reference is counted for it.
class LentObject {
public:
    LentObject() = default;
    ~LentObject() { m_object.Detach(); }
    LentObject(const LentObject&) = delete;
    LentObject& operator=(const LentObject&) = delete;

    // An object or Nothing; anything else is no object.
    ErrorCode From(const Variant& argument) {
        const Variant& value = argument.Deref();
        if (!value.IsObject()) return ErrorCode::TypeMismatch;
        m_object.Detach();
        m_object = ObjectRef::Adopt(value.AsObject());
        return ErrorCode::None;
    }
    operator const ObjectRef&() const { return m_object; }  // NOLINT: passed as the parameter

private:
    ObjectRef m_object;
};

// Where a parameter's value is made for the call.
template <class A>
using Held = std::conditional_t<std::is_same_v<A, const ObjectRef&>, LentObject, Stored<A>>;

inline const Variant& MissingArgument() {
    static const Variant missing = Variant::Missing();
    return missing;
}

// Inlined, like ConvertInto: each argument of every member call runs them.
[[gnu::always_inline]] inline const Variant& ArgumentAt(std::span<Variant> arguments,
                                                        std::size_t i) {
    return i < arguments.size() ? arguments[i].Deref() : MissingArgument();
}

// Only Overflow keeps its name when an argument doesn't convert: Null, Nothing and objects
// where a number or text is wanted all make a type mismatch of the call.
inline ErrorCode ArgumentFailure(ErrorCode error) {
    return error == ErrorCode::Overflow ? ErrorCode::Overflow : ErrorCode::TypeMismatch;
}

template <class T>
T* TargetOf(Dispatch& self) {
    if constexpr (std::is_base_of_v<Dispatch, T>) {
        return static_cast<T*>(&self);
    } else {
        return static_cast<Face<T>&>(self).Target();
    }
}

// What a member of a detached object gives: the class's detached number converted to a number
// type, the type's empty value otherwise (False for a Boolean, which the language counts among the
// numbers but which no marker number means).
template <class R>
Variant DetachedResult(const ClassInfo& info) {
    using T = typename ResultValue<R>::Type;
    if constexpr (std::is_void_v<T>) {
        return Variant();
    } else if constexpr (IsNumericType(AutomationType<T>::kType) && !std::is_same_v<T, bool>) {
        T value{};
        AutomationType<T>::From(Variant::Double(info.DetachedNumber()), value);
        return AutomationType<T>::To(value);
    } else {
        return AutomationType<T>::To(T{});
    }
}

template <class V>
[[gnu::always_inline]] inline void ConvertInto(const Variant& argument, V& value,
                                               ErrorCode& error) {
    if (error == ErrorCode::None) error = AutomationType<V>::From(argument, value);
}

[[gnu::always_inline]] inline void ConvertInto(const Variant& argument, LentObject& value,
                                               ErrorCode& error) {
    if (error == ErrorCode::None) error = value.From(argument);
}

// Gives a by-reference parameter's value back to the caller's variable, when it passed one.
template <class A, class V>
void WriteBack(std::span<Variant> arguments, std::size_t i, const V& value, ErrorCode& error) {
    if constexpr (kByReference<A>) {
        if (error == ErrorCode::None && i < arguments.size())
            error = StoreThroughReference(arguments[i], AutomationType<V>::To(value));
    }
}

// The argument for parameter i; a call given every parameter needs no look past the arguments.
template <bool kEveryGiven>
[[gnu::always_inline]] inline const Variant& GivenArgument(std::span<Variant> arguments,
                                                           std::size_t i) {
    if constexpr (kEveryGiven) {
        return arguments[i].Deref();
    } else {
        return ArgumentAt(arguments, i);
    }
}

template <class Out, bool kEveryGiven, class T, auto F, class... A, std::size_t... I>
Out CallMember(T& target, [[maybe_unused]] std::span<Variant> arguments, Variant& result,
               std::index_sequence<I...>) {
    std::tuple<Held<A>...> values;
    ErrorCode error = ErrorCode::None;
    (ConvertInto(GivenArgument<kEveryGiven>(arguments, I), std::get<I>(values), error), ...);
    if (error != ErrorCode::None) return ArgumentFailure(error);

    using R = std::invoke_result_t<decltype(F), T&, A...>;
    if constexpr (std::is_void_v<R>) {
        (target.*F)(std::get<I>(values)...);
    } else if constexpr (std::is_same_v<R, Status>) {
        Status outcome = (target.*F)(std::get<I>(values)...);
        if (!outcome.Ok()) return outcome;
    } else if constexpr (ResultValue<R>::kCanFail) {
        R outcome = (target.*F)(std::get<I>(values)...);
        if (!outcome.status.Ok()) return outcome.status;
        result = AutomationType<typename ResultValue<R>::Type>::To(outcome.value);
    } else {
        result = AutomationType<R>::To((target.*F)(std::get<I>(values)...));
    }
    (WriteBack<A>(arguments, I, std::get<I>(values), error), ...);
    return error;
}

// Whether the member function F reports no failure of its own (no Status or Result<T>).
template <auto F>
constexpr bool kPlain = !ResultValue<typename MemberFunction<decltype(F)>::Result>::kCanFail;

// Call's one body: Out is Status, or ErrorCode for a plain member, which is only read given
// every parameter. Inlined into both: each member call of a script runs it.
template <class Out, bool kEveryGiven, class T, auto F>
[[gnu::always_inline]] inline Out CallAs(Dispatch& self, std::span<Variant> arguments,
                                         Variant& result) {
    using Traits = MemberFunction<decltype(F)>;
    T* target = TargetOf<T>(self);
    if (!target) {
        result = DetachedResult<typename Traits::Result>(self.Class());
        return Out();
    }
    return [&]<class... A>(std::tuple<A...>*) -> Out {
        return CallMember<Out, kEveryGiven, T, F, A...>(*target, arguments, result,
                                                        std::index_sequence_for<A...>{});
    }(static_cast<typename Traits::Arguments*>(nullptr));
}

template <class T, auto F>
Status Call(Dispatch& self, std::span<Variant> arguments, Variant& result) {
    return CallAs<Status, false, T, F>(self, arguments, result);
}

template <class T, auto F>
ErrorCode CallPlain(Dispatch& self, std::span<Variant> arguments, Variant& result) {
    return CallAs<ErrorCode, true, T, F>(self, arguments, result);
}

// The plain read of a member function, or null when it may report a failure of its own.
template <class T, auto F>
constexpr PlainMemberCall PlainCallOf() {
    if constexpr (kPlain<F>) {
        return &CallPlain<T, F>;
    } else {
        return nullptr;
    }
}

template <class... A>
std::vector<ParameterInfo> Parameters(std::tuple<A...>*) {
    return {ParameterInfo{"", AutomationType<Stored<A>>::kType, false, kByReference<A>}...};
}

}  // namespace automation_detail

// Builds the table of an automation class T from its member functions, in the order the class
// shows its members. T is either a Dispatch (its objects are automation objects themselves) or
// a host object reached through a Face<T>; either way T::AutomationClass() returns the table
// built here, once:
//
//   const ClassInfo& Field::AutomationClass() {
//       static const ClassInfo info = ClassBuilder<Field>("Field", "IField")
//           .Property<&Field::Decimal, &Field::SetDecimal>("Decimal", "decimals shown")
//           .Method<&Field::GetValue>("GetValue", {"Offset"}, "GetValue(0)")
//           .Build();
//       return info;
//   }
//
// Parameter and result types come from the functions' C++ types (automation_types.h); a
// non-const reference parameter is by reference; a Result<T> result may report a failure, and so
// may a member without a value that returns a Status.
// Declaring a name twice, the wrong count of parameter names, or an optional parameter that is
// no Variant throws std::logic_error when the table is built.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string className, std::string interfaceName)
        : m_className(std::move(className)), m_interfaceName(std::move(interfaceName)) {}

    template <auto F>
    ClassBuilder& Method(std::string name, std::initializer_list<ParameterName> parameters,
                         std::string help = {}) {
        using Traits = automation_detail::MemberFunction<decltype(F)>;
        MemberInfo member;
        member.name = std::move(name);
        member.kind = MemberKind::Method;
        member.type = ResultType<typename Traits::Result>();
        member.help = std::move(help);
        member.parameters =
            automation_detail::Parameters(static_cast<typename Traits::Arguments*>(nullptr));
        if (member.parameters.size() != parameters.size())
            throw std::logic_error(member.name + ": parameter names don't match its function");
        std::size_t i = 0;
        for (const ParameterName& parameter : parameters) {
            ParameterInfo& info = member.parameters[i++];
            info.name = parameter.name;
            info.optional = parameter.optional;
            if (info.optional && info.type != VarType::Variant)
                throw std::logic_error(member.name + ": optional parameters are Variants");
        }
        member.read = &automation_detail::Call<T, F>;
        member.plainRead = automation_detail::PlainCallOf<T, F>();
        m_members.push_back(std::move(member));
        return *this;
    }

    template <auto Getter, auto Setter>
    ClassBuilder& Property(std::string name, std::string help = {}) {
        AddProperty<Getter>(std::move(name), std::move(help), MemberKind::Property);
        m_members.back().write = &automation_detail::Call<T, Setter>;
        return *this;
    }

    template <auto Getter>
    ClassBuilder& ReadOnlyProperty(std::string name, std::string help = {}) {
        AddProperty<Getter>(std::move(name), std::move(help), MemberKind::ReadOnlyProperty);
        return *this;
    }

    // What numeric members give once a face is detached (the host's missing-value marker).
    ClassBuilder& DetachedNumber(double value) {
        m_detachedNumber = value;
        return *this;
    }

    ClassInfo Build() {
        return ClassInfo(m_className, m_interfaceName, std::move(m_members), m_detachedNumber);
    }

private:
    template <class R>
    static VarType ResultType() {
        using V = typename automation_detail::ResultValue<R>::Type;
        if constexpr (std::is_void_v<V>) {
            return VarType::Void;
        } else {
            return AutomationType<V>::kType;
        }
    }

    template <auto Getter>
    void AddProperty(std::string name, std::string help, MemberKind kind) {
        using Traits = automation_detail::MemberFunction<decltype(Getter)>;
        static_assert(std::tuple_size_v<typename Traits::Arguments> == 0,
                      "a property's read takes no arguments");
        MemberInfo member;
        member.name = std::move(name);
        member.kind = kind;
        member.type = ResultType<typename Traits::Result>();
        member.help = std::move(help);
        member.read = &automation_detail::Call<T, Getter>;
        member.plainRead = automation_detail::PlainCallOf<T, Getter>();
        m_members.push_back(std::move(member));
    }

    std::string m_className;
    std::string m_interfaceName;
    std::vector<MemberInfo> m_members;
    double m_detachedNumber = 0;
};

}  // namespace enable
