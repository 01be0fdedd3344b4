#include "enable/compiler/program.h"

#include "enable/text/cp1252.h"

namespace enable {

namespace {

// Visits the units in lookup order for a name used in unit: its own first, then the others in
// order; for no unit (-1) the last first, then the others from the first.
template <class Visit>
auto InLookupOrder(const std::vector<UnitNames>& units, int unit, Visit visit)
    -> decltype(visit(units.front(), true)) {
    const UnitNames* own = nullptr;
    for (const UnitNames& u : units) {
        if (u.unit == unit) own = &u;
    }
    if (!own && unit == -1 && !units.empty()) own = &units.back();
    if (own) {
        if (auto found = visit(*own, true)) return found;
    }
    for (const UnitNames& u : units) {
        if (&u == own) continue;
        if (auto found = visit(u, false)) return found;
    }
    return {};
}

}  // namespace

const NameBinding* Program::FindModuleName(std::string_view name, int unit) const {
    const std::string key = UpperCase(name);
    return InLookupOrder(units, unit, [&](const UnitNames& u, bool own) -> const NameBinding* {
        const auto found = u.names.find(key);
        if (found == u.names.end() || (found->second.isPrivate && !own)) return nullptr;
        return &found->second;
    });
}

int Program::FindProcedure(std::string_view name, int unit) const {
    const std::string key = UpperCase(name);
    const int* index = InLookupOrder(units, unit, [&](const UnitNames& u, bool own) -> const int* {
        const auto found = u.procedures.find(key);
        if (found == u.procedures.end()) return nullptr;
        if (procedures[static_cast<std::size_t>(found->second)].isPrivate && !own) return nullptr;
        return &found->second;
    });
    return index ? *index : -1;
}

}  // namespace enable
