#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "enable/automation/class_info.h"
#include "enable/values/error_code.h"
#include "enable/values/object_ref.h"
#include "enable/values/variant.h"

namespace enable {

// How a member is reached: Get calls a method or reads a property (a script's "x = o.P" and
// "o.M 1" alike); Put writes a property ("o.P = 1"); PutRef writes an object ("Set o.P = x").
enum class InvokeKind : std::uint8_t { Get, Put, PutRef };

// An automation object: a counted reference and members reached by name through its class's
// table. Scripts hold these in variants; the host hands them out and tells its own by class
// (AutomationCast in face.h), never by casting a pointer it was given.
class Dispatch {
public:
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    const ClassInfo& Class() const { return *m_class; }

    // The member of that name in any letter case, numbered in the class's order; kUnknownMember
    // when the class has none.
    MemberId FindMember(std::string_view name) const { return m_class->Find(name); }

    // Calls a member. Arguments come in the order written; a reference argument is read through
    // (and written back when the member's parameter is by reference); a Missing one counts as
    // left out. Each is converted to its parameter's type in one place (class_builder.h).
    // Fails, with the family's error numbers and messages, with MemberNotSupported for an
    // unknown id or a kind the member lacks (a write to a method or read-only property),
    // WrongArgumentCount for more arguments than parameters (or a write without exactly one
    // value), ArgumentNotOptional for a required one left out, TypeMismatch or Overflow for an
    // argument that doesn't convert, TypeMismatch for PutRef of no object, and with whatever the
    // member reports. result is Empty unless the member gave a value.
    // The object keeps a reference of its own through the call: the member may drop the last
    // one its owner held.
    Status Invoke(MemberId member, InvokeKind kind, std::span<Variant> arguments, Variant& result);
    // Invoke for a caller that keeps the object alive through the call itself (the script
    // machine, whose operand stack or variable holds it): no reference is counted.
    // A read given every parameter of a member that has no optional one, what compiled call
    // sites nearly always make, goes straight to the member after a look for left-out arguments.
    Status InvokeHeld(MemberId member, InvokeKind kind, std::span<Variant> arguments,
                      Variant& result) {
        const MemberInfo* info = m_class->Member(member);
        if (kind == InvokeKind::Get && CallsDirectly(info, arguments)) {
            result = Variant();
            return info->read(*this, arguments, result);
        }
        return InvokeChecked(info, kind, arguments, result);
    }
    // Whether a read of the member with these arguments may skip InvokeHeld's checks and call
    // its read directly: it has no optional parameter and is given every one.
    static bool CallsDirectly(const MemberInfo* member, std::span<const Variant> arguments) {
        return static_cast<std::int64_t>(arguments.size()) == DirectArity(member) &&
               NoneLeftOut(arguments);
    }
    // The argument count with which a read of the member may be called directly, as a call site
    // keeps it; -1 when no read may (an unknown member, one without a read or with an optional
    // parameter).
    static std::int32_t DirectArity(const MemberInfo* member) {
        return member ? member->directArity : -1;
    }
    // Whether no argument was left out (none stands for an optional parameter not given).
    static bool NoneLeftOut(std::span<const Variant> arguments) {
        for (const Variant& argument : arguments) {
            if (argument.Deref().IsMissing()) return false;
        }
        return true;
    }

    // Invoke by name (MemberNotSupported for an unknown one).
    Status InvokeByName(std::string_view name, InvokeKind kind, std::span<Variant> arguments,
                        Variant& result) {
        return Invoke(FindMember(name), kind, arguments, result);
    }

    void AddReference() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
    // Gives back one reference; the last one deletes the object.
    void ReleaseReference() noexcept {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int ReferenceCount() const { return m_references.load(std::memory_order_relaxed); }

protected:
    // Starts with one reference, which MakeObject adopts.
    explicit Dispatch(const ClassInfo& info) : m_class(&info) {}
    virtual ~Dispatch() = default;

private:
    // InvokeHeld with every check; member is null for an unknown id.
    Status InvokeChecked(const MemberInfo* member, InvokeKind kind, std::span<Variant> arguments,
                         Variant& result);

    const ClassInfo* m_class;
    std::atomic<int> m_references{1};
};

// A new object of class T (a Dispatch) as the only reference to it.
template <class T, class... Args>
ObjectRef MakeObject(Args&&... args) {
    return ObjectRef::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace enable
