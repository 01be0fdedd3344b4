#include "enable/compiler/program.h"

#include "enable/text/cp1252.h"

namespace enable {

namespace {

// Visits the units in lookup order for a name used in unit until visit answers true: its own
// first, then the others in order; for no unit (-1) the last first, then the others from the
// first.
template <class Visit>
void InLookupOrder(const std::vector<UnitNames>& units, int unit, Visit visit) {
    const UnitNames* own = nullptr;
    for (const UnitNames& u : units) {
        if (u.unit == unit) own = &u;
    }
    if (!own && unit == -1 && !units.empty()) own = &units.back();
    if (own && visit(*own, true)) return;
    for (const UnitNames& u : units) {
        if (&u != own && visit(u, false)) return;
    }
}

}  // namespace

Program::ModuleEntity Program::FindModuleEntity(std::string_view name, int unit) const {
    const std::string key = UpperCase(name);
    ModuleEntity entity;
    InLookupOrder(units, unit, [&](const UnitNames& u, bool own) {
        if (const auto binding = u.names.find(key);
            binding != u.names.end() && (own || !binding->second.isPrivate)) {
            entity.binding = &binding->second;
            return true;
        }
        if (const auto procedure = u.procedures.find(key);
            procedure != u.procedures.end() &&
            (own || !procedures[static_cast<std::size_t>(procedure->second)].isPrivate)) {
            entity.procedure = procedure->second;
            return true;
        }
        return false;
    });
    return entity;
}

}  // namespace enable
