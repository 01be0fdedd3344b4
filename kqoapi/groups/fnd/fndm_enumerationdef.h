#pragma once

#include <ostream>
#include <utility>

#include "kqoapi/groups/fnd/fndm_schemaindex.h"

namespace OstraneLP {

class fndm_Schema;

// An enumeration definition of a schema: enumerators by name and by id, both
// unique. INT_MIN is no id. Created only through its schema, which owns its
// memory.
class fndm_EnumerationDef {
public:
    // (name, id); (null, INT_MIN) past the last.
    using Enumerator = std::pair<const char*, int>;

    fndm_EnumerationDef(const fndm_EnumerationDef&) = delete;
    fndm_EnumerationDef& operator=(const fndm_EnumerationDef&) = delete;

    // INT, STRING and their arrays.
    static bool canHaveEnumConstraint(int type);

    // id, or INT_MIN when the name is null or empty, id is INT_MIN, or the
    // name or the id is already present.
    int addEnumerator(const char* name, int id);
    // Ids firstId, firstId + 1, ... in ascending name order; -1 and no change
    // when firstId is INT_MIN or the last id would pass INT_MAX.
    int renumberByName(int firstId);

    const char* lookupName(int id) const;
    int lookupId(const char* name) const;
    // The stored copy of name, or null.
    const char* canonicalName(const char* name) const;
    // The first enumerator after name (the first one for null or empty) and
    // after id; iteration by id starts from INT_MIN.
    Enumerator nextByName(const char* name) const;
    Enumerator nextById(int id) const;

    bool isSupersetOf(const fndm_EnumerationDef& other) const;

    const fndm_Schema& schema() const { return *d_schema_p; }
    int enumerationIndex() const { return d_enumerationIndex; }
    const char* enumerationName() const { return d_name_p; }
    int numEnumerators() const { return static_cast<int>(d_ids.size()); }
    // One past the id added last; INT_MIN when that would pass INT_MAX.
    int nextId() const { return d_nextId; }

    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

    // Same ids with equal names.
    bool operator==(const fndm_EnumerationDef& other) const;

private:
    friend class fndm_Schema;

    fndm_EnumerationDef(fndm_Schema* schema, int enumerationIndex, const char* name,
                        fndma_Allocator* indexAllocator);

    static int idAfter(int id);

    fndm_Schema* d_schema_p;
    int d_enumerationIndex;
    const char* d_name_p;
    fndm_NameIndex d_names;
    fndm_SchemaIndex<int, const char*> d_ids;
    int d_nextId = 0;
};

std::ostream& operator<<(std::ostream& stream, const fndm_EnumerationDef& enumeration);

}  // namespace OstraneLP
