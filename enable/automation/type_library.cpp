/*
 * Collects named types from the classes' member tables and turns the first of them into the lines
 * of a function list. The Add calls append and return the library, so they can be chained. Their
 * order matters: FunctionListEntries reads just the front type, so the module whose functions are
 * to be listed has to be added first.
 */
#include "enable/automation/type_library.h"

#include "enable/text/cp1252.h"

namespace enable {

TypeLibrary& TypeLibrary::AddModule(std::string name,
                                    std::initializer_list<const ClassInfo*> classes,
                                    std::string help) {
    TypeDescription module;
    module.name = std::move(name);
    module.kind = TypeKind::Module;
    module.help = std::move(help);
    for (const ClassInfo* info : classes) {
        for (const MemberInfo& member : info->Members()) {
            // Properties and other kinds of member stay out of a module. The first method under a
            // name wins, so when two classes share one, the class given earlier supplies its
            // parameters and help.
            if (member.kind != MemberKind::Method) continue;
            bool listed = false;
            for (const MemberDescription& known : module.members)
                listed = listed || EqualsNoCase(known.name, member.name);
            if (!listed) module.members.push_back(member);
        }
    }
    m_types.push_back(std::move(module));
    return *this;
}

TypeLibrary& TypeLibrary::AddInterface(const ClassInfo& info, Guid id, std::string help) {
    TypeDescription type;
    type.name = info.InterfaceName();
    type.kind = TypeKind::Interface;
    type.id = id;
    type.help = std::move(help);
    type.members.assign(info.Members().begin(), info.Members().end());
    m_types.push_back(std::move(type));
    return *this;
}

// The pointer leads into m_types, so it must not be kept across a later AddModule or AddInterface,
// which may move the elements. Of two types with one name, the one added first is found.
const TypeDescription* TypeLibrary::Find(std::string_view name) const {
    for (const TypeDescription& type : m_types) {
        if (EqualsNoCase(type.name, name)) return &type;
    }
    return nullptr;
}

std::string_view ScriptTypeName(int automationType) {
    // Bits above the low twelve have no effect on the name: 0x2008 is reduced to 8 and gives
    // "String".
    switch (automationType & 0xFFF) {
        case 2:
            return "Short";
        case 3:
            return "Long";
        case 4:
            return "Float";
        case 5:
            return "Double";
        case 7:
            return "Date";
        case 8:
            return "String";
        case 9:
            return "Object";
        case 11:
            return "Bool";
        case 16:
            return "Char";
        default:
            return {};
    }
}

std::string FunctionSignature(const MemberDescription& member) {
    std::string signature = member.name + "(";
    for (std::size_t i = 0; i < member.parameters.size(); ++i) {
        if (i > 0) signature += " , ";
        signature += member.parameters[i].name;
    }
    signature += ")";
    const std::string_view type = ScriptTypeName(static_cast<int>(member.type));
    if (!type.empty()) {
        signature += " As ";
        signature += type;
    }
    return signature;
}

std::vector<FunctionListEntry> FunctionListEntries(const TypeLibrary& library) {
    std::vector<FunctionListEntry> entries;
    if (library.Types().empty()) return entries;
    for (const MemberDescription& member : library.Types().front().members)
        entries.push_back({FunctionSignature(member), member.help});
    return entries;
}

}  // namespace enable
