#pragma once

#include <climits>

#include "kqoapi/groups/fnd/fndm_fieldspec.h"

namespace OstraneLP {

// One field of a record: its spec, its name (or null) and its id (INT_MIN
// for none). Fields are built by their record and read-only to others.
class fndm_FieldDef : public fndm_FieldSpec {
public:
    fndm_FieldDef(const fndm_FieldSpec& spec, const char* name, int id, fndma_Allocator* allocator)
        : fndm_FieldSpec(spec, allocator), d_name_p(name), d_id(id) {}

    const char* fieldName() const { return d_name_p; }
    int fieldId() const { return d_id; }

private:
    const char* d_name_p;
    int d_id;
};

}  // namespace OstraneLP
