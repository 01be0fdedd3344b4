/*
 * Keeps the enumerators of one definition in two ordered indexes, from name to id and from id to
 * name, and serves lookups, stepping, comparison and printing from them. Both indexes must
 * describe the same set, so addEnumerator and renumberByName change both or neither. Names are
 * stored as copies obtained from the schema, and INT_MIN marks a missing id throughout.
 */
#include "kqoapi/groups/fnd/fndm_enumerationdef.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

bool isEmptyName(const char* name) {
    return name == nullptr || *name == '\0';
}

}  // namespace

bool fndm_EnumerationDef::canHaveEnumConstraint(int type) {
    return type == fndm_ElemType::INT || type == fndm_ElemType::STRING ||
           type == fndm_ElemType::INT_ARRAY || type == fndm_ElemType::STRING_ARRAY;
}

fndm_EnumerationDef::fndm_EnumerationDef(fndm_Schema* schema, int enumerationIndex,
                                         const char* name, fndma_Allocator* indexAllocator)
    : d_schema_p(schema),
      d_enumerationIndex(enumerationIndex),
      d_name_p(name),
      d_names(indexAllocator),
      d_ids(indexAllocator) {}

int fndm_EnumerationDef::idAfter(int id) {
    // INT_MAX has no successor: the next id is then no id at all.
    return id == INT_MAX ? INT_MIN : id + 1;
}

int fndm_EnumerationDef::addEnumerator(const char* name, int id) {
    if (isEmptyName(name) || id == INT_MIN) return INT_MIN;
    // Both keys are checked before the name is copied, so a refused enumerator takes nothing from
    // the schema.
    if (d_ids.contains(id) || d_names.contains(std::string_view(name))) return INT_MIN;
    const char* copy = d_schema_p->copyName(name);
    const auto named = d_names.emplace(copy, id).first;
    try {
        d_ids.emplace(id, copy);
    } catch (...) {
        // The second insertion failed, so the first is undone to keep the indexes in step.
        d_names.erase(named);
        throw;
    }
    // Follows the id added last, not the largest: after 10 and then 3 the next id is 4.
    d_nextId = idAfter(id);
    return id;
}

int fndm_EnumerationDef::renumberByName(int firstId) {
    const int count = numEnumerators();
    // The limit is moved to the other side so that nothing overflows: with 3 enumerators firstId
    // may be at most INT_MAX - 2. The count test keeps an empty definition from computing INT_MAX
    // + 1.
    if (firstId == INT_MIN || (count > 0 && firstId > INT_MAX - (count - 1))) return -1;
    // The new id index is complete before anything changes.
    fndm_SchemaIndex<int, const char*> ids(d_ids.get_allocator());
    int offset = 0;
    // Ids rise along with the names, so each new entry belongs at the end.
    for (const auto& entry : d_names)
        ids.emplace_hint(ids.end(), firstId + offset++, entry.first.data());
    offset = 0;
    // Walks the names in the same order as above, so both indexes agree: three names from 5 get 5,
    // 6 and 7, and the next id is 8. Only integers are written from here on.
    for (auto& entry : d_names) entry.second = firstId + offset++;
    d_ids.swap(ids);
    d_nextId = count == 0 ? firstId : idAfter(firstId + (count - 1));
    return 0;
}

const char* fndm_EnumerationDef::lookupName(int id) const {
    const auto found = d_ids.find(id);
    return found == d_ids.end() ? nullptr : found->second;
}

int fndm_EnumerationDef::lookupId(const char* name) const {
    if (isEmptyName(name)) return INT_MIN;
    const auto found = d_names.find(std::string_view(name));
    return found == d_names.end() ? INT_MIN : found->second;
}

const char* fndm_EnumerationDef::canonicalName(const char* name) const {
    if (name == nullptr) return nullptr;
    // An empty name needs no check of its own: addEnumerator never stores one, so it is not found.
    const auto found = d_names.find(std::string_view(name));
    return found == d_names.end() ? nullptr : found->first.data();
}

fndm_EnumerationDef::Enumerator fndm_EnumerationDef::nextByName(const char* name) const {
    // The name need not be present: the search gives the first stored name greater than it, so
    // stepping also works from a name that was never added.
    const auto next =
        isEmptyName(name) ? d_names.begin() : d_names.upper_bound(std::string_view(name));
    if (next == d_names.end()) return {nullptr, INT_MIN};
    return {next->first.data(), next->second};
}

fndm_EnumerationDef::Enumerator fndm_EnumerationDef::nextById(int id) const {
    // INT_MIN lies below every stored id and so gives the first one. A loop must stop on the null
    // name, since passing the returned INT_MIN back would start over.
    const auto next = d_ids.upper_bound(id);
    if (next == d_ids.end()) return {nullptr, INT_MIN};
    return {next->second, next->first};
}

bool fndm_EnumerationDef::isSupersetOf(const fndm_EnumerationDef& other) const {
    // An empty other is a superset's trivial case and gives true.
    for (const auto& [id, name] : other.d_ids) {
        const char* own = lookupName(id);
        if (own == nullptr || std::strcmp(own, name) != 0) return false;
    }
    return true;
}

bool fndm_EnumerationDef::operator==(const fndm_EnumerationDef& other) const {
    // Ids are unique, so equal counts and inclusion one way make the sets equal. The definition's
    // name, index and next id play no part.
    return numEnumerators() == other.numEnumerators() && isSupersetOf(other);
}

std::ostream& fndm_EnumerationDef::print(std::ostream& stream, int level,
                                         int spacesPerLevel) const {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << "ENUMERATION ";
    if (d_name_p != nullptr) stream << '"' << d_name_p << "\" ";
    // The first indent gets the level with its sign; the lines after it use the absolute value, so
    // with -2 the enumerators are at level 3.
    level = level < 0 ? -level : level;
    stream << '{';
    for (const auto& [id, name] : d_ids) {
        fndu_Print::newlineAndIndent(stream, level + 1, spacesPerLevel);
        stream << '"' << name << "\" = " << id;
    }
    fndu_Print::newlineAndIndent(stream, level, spacesPerLevel);
    stream << '}';
    if (spacesPerLevel >= 0) stream << '\n';
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const fndm_EnumerationDef& enumeration) {
    return enumeration.print(stream, 0, -1);
}

}  // namespace OstraneLP
