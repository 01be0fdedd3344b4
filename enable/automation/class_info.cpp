/*
 * Numbers a class's members, marks the reads that may be called directly and indexes the names in
 * capitals, so that lookups ignore letter case.
 */
#include "enable/automation/class_info.h"

#include <algorithm>
#include <stdexcept>

#include "enable/text/cp1252.h"

namespace enable {

ClassInfo::ClassInfo(std::string className, std::string interfaceName,
                     std::vector<MemberInfo> members, double detachedNumber)
    : m_className(std::move(className)),
      m_interfaceName(std::move(interfaceName)),
      m_members(std::move(members)),
      m_detachedNumber(detachedNumber) {
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        MemberInfo& member = m_members[i];
        member.id = static_cast<MemberId>(i + 1);
        member.noOptional = std::none_of(member.parameters.begin(), member.parameters.end(),
                                         [](const ParameterInfo& p) { return p.optional; });
        // A read with two required parameters gets 2, so only a call with two arguments can go
        // direct; -1 equals no argument count.
        member.directArity = member.noOptional && member.read
                                 ? static_cast<std::int32_t>(member.parameters.size())
                                 : -1;
        // emplace keeps an existing key and gives false, so names differing only in case, such as
        // Value and VALUE, throw here.
        if (!m_ids.emplace(UpperCase(member.name), member.id).second)
            throw std::logic_error("two members named " + member.name + " in " + m_className);
    }
}

MemberId ClassInfo::Find(std::string_view name) const {
    const auto found = m_ids.find(UpperCase(name));
    return found == m_ids.end() ? kUnknownMember : found->second;
}

}  // namespace enable
