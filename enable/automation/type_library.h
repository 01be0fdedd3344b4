#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "enable/automation/class_info.h"
#include "enable/automation/guid.h"

namespace enable {

// Our stand-in for the program's type library: named types in order, each a module of functions
// or an interface of an automation class, with its members, their parameters and help texts, as
// the classes' own tables (ClassInfo) declare them. A session keeps it; the script editor lists
// the functions of its first type.

enum class TypeKind : std::uint8_t { Module, Interface };

struct TypeDescription {
    std::string name;
    TypeKind kind = TypeKind::Interface;
    Guid id;  // interfaces only
    std::string help;
    std::vector<MemberDescription> members;
};

class TypeLibrary {
public:
    explicit TypeLibrary(std::string name) : m_name(std::move(name)) {}

    // Adds a module of the methods of the classes, in their order; a name listed already (in any
    // letter case) is left out, so a module can join two libraries of functions.
    TypeLibrary& AddModule(std::string name, std::initializer_list<const ClassInfo*> classes,
                           std::string help = {});
    // Adds the interface of a class under the class's interface name.
    TypeLibrary& AddInterface(const ClassInfo& info, Guid id, std::string help = {});

    const std::string& Name() const { return m_name; }
    std::span<const TypeDescription> Types() const { return m_types; }
    // The type of that name in any letter case, or null.
    const TypeDescription* Find(std::string_view name) const;

private:
    std::string m_name;
    std::vector<TypeDescription> m_types;
};

// The name the script editor shows for an automation type, by its low 12 bits: 2 "Short",
// 3 "Long", 4 "Float", 5 "Double", 7 "Date", 8 "String", 9 "Object", 11 "Bool", 16 "Char";
// empty for every other type (Variant, Void ...).
std::string_view ScriptTypeName(int automationType);

// One entry of the script editor's function list: what it shows and the member's help text.
struct FunctionListEntry {
    std::string signature;
    std::string help;

    friend bool operator==(const FunctionListEntry&, const FunctionListEntry&) = default;
};

// "Name(p1 , p2) As Type" for a member ("Name()" without parameters; no " As" part when its
// type has no ScriptTypeName).
std::string FunctionSignature(const MemberDescription& member);

// The entries of every function of the library's first type, in order, each with its help
// text; none for an empty library.
std::vector<FunctionListEntry> FunctionListEntries(const TypeLibrary& library);

}  // namespace enable
