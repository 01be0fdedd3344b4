#pragma once

#include <climits>
#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_fielddef.h"
#include "kqoapi/groups/fnd/fndm_schemaindex.h"

namespace OstraneLP {

class fndm_Schema;

// A record definition of a schema: an ordered list of typed fields, found by
// name and, once any field was given an id, by id (until then a field's id is
// its index). Created only through its schema, which owns its memory.
class fndm_RecordDef {
public:
    enum RecordType { FNDM_SEQUENCE_RECORD = 0, FNDM_CHOICE_RECORD = 1 };

    fndm_RecordDef(const fndm_RecordDef&) = delete;
    fndm_RecordDef& operator=(const fndm_RecordDef&) = delete;

    // Null when the field spec is constrained by a record or an enumeration of
    // another schema, when name is already used in this record, or when the
    // record has field ids and id is already used.
    const fndm_FieldDef* appendField(const fndm_FieldSpec& spec, const char* name = nullptr,
                                     int id = INT_MIN);
    // A field of an aggregate type constrained by a record of this schema;
    // null also when the constraint does not fit the type.
    const fndm_FieldDef* appendField(int type, const fndm_RecordDef* constraint,
                                     const char* name = nullptr);

    const fndm_FieldDef* lookupField(const char* name) const;
    // Without field ids the field at index id; with them through the id index.
    const fndm_FieldDef* lookupField(int id) const;

    // Out-of-range indexes give null, or INT_MIN for an id.
    const fndm_FieldDef* field(int index) const;
    const char* fieldName(int index) const;
    int fieldId(int index) const;
    int numFields() const { return static_cast<int>(d_fields.size()); }
    bool hasFieldIds() const { return !d_fieldIds.empty(); }

    const fndm_Schema& schema() const { return *d_schema_p; }
    int recordIndex() const { return d_recordIndex; }
    const char* recordName() const { return d_name_p; }
    int recordType() const { return d_recordType; }

    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

    // Reports a record type other than the two through the assertion handler.
    static bool isValidRecordType(int recordType);

private:
    friend class fndm_Schema;

    fndm_RecordDef(fndm_Schema* schema, int recordIndex, const char* name, int recordType,
                   fndma_Allocator* indexAllocator);
    ~fndm_RecordDef();

    bool belongsHere(const fndm_FieldSpec& spec) const;
    const fndm_FieldDef* fieldAt(int index) const;

    fndm_Schema* d_schema_p;
    int d_recordIndex;
    const char* d_name_p;
    int d_recordType;
    std::vector<fndm_FieldDef*, fndma_StlAllocator<fndm_FieldDef*>> d_fields;
    fndm_NameIndex d_fieldNames;
    fndm_SchemaIndex<int, int> d_fieldIds;
};

std::ostream& operator<<(std::ostream& stream, const fndm_RecordDef& record);

}  // namespace OstraneLP
