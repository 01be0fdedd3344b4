#pragma once

#include <ostream>
#include <vector>

#include "kqoapi/groups/fnd/fndm_enumerationdef.h"
#include "kqoapi/groups/fnd/fndm_recorddef.h"
#include "kqoapi/groups/fnd/fndm_schemaindex.h"
#include "kqoapi/groups/fnd/fndma_sequentialallocator.h"

namespace OstraneLP {

// Structured data described by name: record definitions and enumeration
// definitions, one name space for both. The schema is the sequential
// allocator of every definition, field and name it holds; they live until
// removeAll or the schema's end. Its arrays and indexes use the caller's
// allocator.
class fndm_Schema : public fndma_SequentialAllocator {
public:
    explicit fndm_Schema(fndma_Allocator* basicAllocator = nullptr);
    fndm_Schema(const fndm_Schema& other, fndma_Allocator* basicAllocator = nullptr);
    ~fndm_Schema() override;
    // A deep copy: constraints, ids and defaults refer to this schema's
    // definitions of the same indexes.
    fndm_Schema& operator=(const fndm_Schema& other);

    // Null when name is given and already names a record or an enumeration,
    // or the record type is neither of the two.
    fndm_RecordDef* createRecord(const char* name = nullptr,
                                 int recordType = fndm_RecordDef::FNDM_SEQUENCE_RECORD);
    fndm_EnumerationDef* createEnumeration(const char* name = nullptr);
    // -1 when name is null or taken, the definition already has a name or is
    // not one of this schema's.
    int setRecordName(fndm_RecordDef* record, const char* name);
    int setEnumerationName(fndm_EnumerationDef* enumeration, const char* name);

    // Every definition destroyed, then all memory of the schema released.
    void removeAll();
    // Releasing the memory must not leave definitions behind in it.
    void release() override { removeAll(); }

    fndm_RecordDef* lookupRecord(const char* name);
    const fndm_RecordDef* lookupRecord(const char* name) const;
    fndm_EnumerationDef* lookupEnumeration(const char* name);
    const fndm_EnumerationDef* lookupEnumeration(const char* name) const;
    // Out-of-range indexes give null.
    fndm_RecordDef* record(int index);
    const fndm_RecordDef* record(int index) const;
    fndm_EnumerationDef* enumeration(int index);
    const fndm_EnumerationDef* enumeration(int index) const;
    const char* recordName(int index) const;
    const char* enumerationName(int index) const;
    int numRecords() const { return static_cast<int>(d_records.size()); }
    int numEnumerations() const { return static_cast<int>(d_enumerations.size()); }

    // 2 with enumerations, 1 with any feature beyond plain sequences of
    // nullable fields, else 0.
    int featureLevel() const;

    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

    bool operator==(const fndm_Schema& other) const;

private:
    friend class fndm_RecordDef;
    friend class fndm_EnumerationDef;

    // A copy of name in the schema's memory; null for null.
    const char* copyName(const char* name);
    bool isNameTaken(const char* name) const;
    fndma_Allocator* indexAllocator() const { return d_records.get_allocator().allocator(); }
    void copyFields(const fndm_Schema& other);
    void copyEnumerators(const fndm_Schema& other);
    bool haveEqualRecords(const fndm_RecordDef& lhs, const fndm_RecordDef& rhs) const;

    std::vector<fndm_RecordDef*, fndma_StlAllocator<fndm_RecordDef*>> d_records;
    fndm_NameIndex d_recordNames;
    std::vector<fndm_EnumerationDef*, fndma_StlAllocator<fndm_EnumerationDef*>> d_enumerations;
    fndm_NameIndex d_enumerationNames;
};

std::ostream& operator<<(std::ostream& stream, const fndm_Schema& schema);

}  // namespace OstraneLP
