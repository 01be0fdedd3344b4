#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "enable/values/error_code.h"
#include "enable/values/var_type.h"
#include "enable/values/variant.h"

namespace enable {

class Dispatch;

// Members are numbered from 1 in the order their class declares them; 0 names none.
using MemberId = std::int32_t;
inline constexpr MemberId kUnknownMember = 0;

enum class MemberKind : std::uint8_t { Method, Property, ReadOnlyProperty };

struct ParameterInfo {
    std::string name;
    VarType type = VarType::Variant;
    bool optional = false;     // only Variant parameters; left out it arrives as Missing
    bool byReference = false;  // the member may change the caller's variable

    friend bool operator==(const ParameterInfo&, const ParameterInfo&) = default;
};

// What a type library tells of a member.
struct MemberDescription {
    std::string name;
    MemberKind kind = MemberKind::Method;
    std::vector<ParameterInfo> parameters;  // a property has none; its value has its type
    VarType type = VarType::Void;           // a method's result, a property's value
    std::string help;
};

// Calls a member on an object of its class with arguments already counted; converts them to the
// parameter types itself.
using MemberCall = Status (*)(Dispatch& self, std::span<Variant> arguments, Variant& result);
// MemberCall for a member that reports no failure of its own: its only failures are the error
// numbers of its arguments' conversions, and a call that succeeds makes no status.
using PlainMemberCall = ErrorCode (*)(Dispatch& self, std::span<Variant> arguments,
                                      Variant& result);

struct MemberInfo : MemberDescription {
    MemberId id = kUnknownMember;
    MemberCall read = nullptr;  // a method's call or a property's read
    // The same read where the member reports no failure of its own, given every parameter (a
    // direct read); null otherwise.
    PlainMemberCall plainRead = nullptr;
    MemberCall write = nullptr;  // a property's write, given the value as its one argument
    bool noOptional = true;      // every parameter must be given
    // The argument count with which a read may be called directly: the parameters' when it has
    // a read and no optional one, -1 otherwise. Set by the class table with noOptional.
    std::int32_t directArity = -1;
};

// The declarative table of one automation class: its members in order with their parameters,
// types and help texts. The same table dispatches calls (Dispatch::Invoke) and describes the
// class in a type library. Built once by ClassBuilder (class_builder.h).
class ClassInfo {
public:
    ClassInfo(std::string className, std::string interfaceName, std::vector<MemberInfo> members,
              double detachedNumber);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // The name TypeName gives an object of the class ("Field") and its interface's ("IField").
    const std::string& ClassName() const { return m_className; }
    const std::string& InterfaceName() const { return m_interfaceName; }
    std::span<const MemberInfo> Members() const { return m_members; }
    // The member with the id, or null.
    const MemberInfo* Member(MemberId id) const {
        if (id < 1 || static_cast<std::size_t>(id) > m_members.size()) return nullptr;
        return &m_members[static_cast<std::size_t>(id - 1)];
    }
    // The id of the member of that name in any letter case, or kUnknownMember.
    MemberId Find(std::string_view name) const;
    // What numeric members of a detached object give (see face.h).
    double DetachedNumber() const { return m_detachedNumber; }

private:
    std::string m_className;
    std::string m_interfaceName;
    std::vector<MemberInfo> m_members;
    std::unordered_map<std::string, MemberId> m_ids;  // by capitalised name
    double m_detachedNumber;
};

}  // namespace enable
