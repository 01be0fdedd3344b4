/*
 * Holds a set of record and enumeration definitions, addressed by index or by name, and copies,
 * compares and prints them as a whole. The schema is itself a sequential allocator: names and
 * definition objects live in its memory, while the arrays and name indexes use the allocator given
 * at construction. A definition's index is its position in its array, and the name indexes map to
 * that position. Constraints between definitions are compared and copied by index, since pointers
 * mean nothing across schemas. Definitions are not removed singly; removeAll destroys them and
 * then releases the memory.
 */
#include "kqoapi/groups/fnd/fndm_schema.h"

#include <climits>
#include <cstring>
#include <new>
#include <string_view>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndma_duplicatestring.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// Two null names are equal, but a null name differs from every non-null one, including an empty
// string.
bool sameName(const char* lhs, const char* rhs) {
    if (lhs == nullptr || rhs == nullptr) return lhs == rhs;
    return std::strcmp(lhs, rhs) == 0;
}

template <class INDEX, class DEFINITION>
DEFINITION* lookup(const INDEX& names,
                   const std::vector<DEFINITION*, fndma_StlAllocator<DEFINITION*>>& definitions,
                   const char* name) {
    // Checked first, because a string_view must not be built from a null pointer.
    if (name == nullptr) return nullptr;
    const auto found = names.find(std::string_view(name));
    return found == names.end() ? nullptr : definitions[static_cast<std::size_t>(found->second)];
}

template <class DEFINITION>
DEFINITION* at(const std::vector<DEFINITION*, fndma_StlAllocator<DEFINITION*>>& definitions,
               int index) {
    if (index < 0 || index >= static_cast<int>(definitions.size())) return nullptr;
    return definitions[static_cast<std::size_t>(index)];
}

// Gives -1 for a missing constraint, below every valid index, so that "none" can be compared like
// any other index.
int recordIndexOf(const fndm_RecordDef* record) {
    return record == nullptr ? -1 : record->recordIndex();
}

int enumerationIndexOf(const fndm_EnumerationDef* enumeration) {
    return enumeration == nullptr ? -1 : enumeration->enumerationIndex();
}

// The tests cover the type range from BOOL to CHOICE_ARRAY, a reference to a later record, a field
// that is not nullable, a nullable list, a formatting mode and a default value. A field of record
// 2 constrained to record 5 qualifies, one constrained to record 1 does not by that test. A
// nullable list is exempt when its constraint is its own record.
bool hasLevelOneFeature(const fndm_RecordDef& record, const fndm_FieldDef& field) {
    const int type = field.elemType();
    const fndm_RecordDef* constraint = field.recordConstraint();
    const bool isList = type == fndm_ElemType::LIST;
    return (type >= fndm_ElemType::BOOL && type <= fndm_ElemType::CHOICE_ARRAY) ||
           recordIndexOf(constraint) > record.recordIndex() || (!isList && !field.isNullable()) ||
           (isList && field.isNullable() && constraint != &record) || field.formattingMode() != 0 ||
           field.hasDefaultValue();
}

bool hasLevelOneFeature(const fndm_RecordDef& record) {
    if (record.recordType() == fndm_RecordDef::FNDM_CHOICE_RECORD || record.hasFieldIds()) {
        return true;
    }
    for (int i = 0; i < record.numFields(); ++i) {
        if (hasLevelOneFeature(record, *record.field(i))) return true;
    }
    return false;
}

// The ids are passed in because they are asked from the record, not the field. Constraints are
// matched by index, as the two fields may belong to different schemas.
bool haveEqualFields(const fndm_FieldDef& lhs, int lhsId, const fndm_FieldDef& rhs, int rhsId) {
    return lhs.elemType() == rhs.elemType() && lhs.formattingMode() == rhs.formattingMode() &&
           lhs.isNullable() == rhs.isNullable() && lhsId == rhsId &&
           lhs.hasEqualDefaultValue(rhs) &&
           recordIndexOf(lhs.recordConstraint()) == recordIndexOf(rhs.recordConstraint()) &&
           enumerationIndexOf(lhs.enumConstraint()) == enumerationIndexOf(rhs.enumConstraint()) &&
           sameName(lhs.fieldName(), rhs.fieldName());
}

}  // namespace

fndm_Schema::fndm_Schema(fndma_Allocator* basicAllocator)
    : fndma_SequentialAllocator(basicAllocator),
      d_records(basicAllocator),
      d_recordNames(basicAllocator),
      d_enumerations(basicAllocator),
      d_enumerationNames(basicAllocator) {}

// Once the delegated constructor has finished, the object counts as constructed, so the destructor
// cleans up if the assignment throws.
fndm_Schema::fndm_Schema(const fndm_Schema& other, fndma_Allocator* basicAllocator)
    : fndm_Schema(basicAllocator) {
    *this = other;
}

// The definitions must be destroyed here, while the base allocator that holds their storage still
// exists.
fndm_Schema::~fndm_Schema() {
    removeAll();
}

const char* fndm_Schema::copyName(const char* name) {
    return name == nullptr ? nullptr : duplicateString(name, this);
}

// Records and enumerations share one set of names, so a record cannot take the name of an
// enumeration. The name must not be null; callers test that first.
bool fndm_Schema::isNameTaken(const char* name) const {
    const std::string_view key(name);
    return d_recordNames.contains(key) || d_enumerationNames.contains(key);
}

// Returns null for an invalid type or a name already in use. A null name is allowed for any number
// of records, which can then be found by index only.
fndm_RecordDef* fndm_Schema::createRecord(const char* name, int recordType) {
    if (!fndm_RecordDef::isValidRecordType(recordType)) return nullptr;
    if (name != nullptr && isNameTaken(name)) return nullptr;
    const int index = numRecords();
    // Reserving up front means the push_back at the end needs no allocation, so it cannot fail
    // after the name has been indexed.
    d_records.reserve(d_records.size() + 1);
    const char* nameCopy = copyName(name);
    void* storage = allocate(static_cast<int>(sizeof(fndm_RecordDef)));
    auto* record =
        new (storage) fndm_RecordDef(this, index, nameCopy, recordType, indexAllocator());
    try {
        if (nameCopy != nullptr) d_recordNames.emplace(nameCopy, index);
    } catch (...) {
        // Only the destructor is called: the storage belongs to the sequential allocator and goes
        // back with everything else on release.
        record->~fndm_RecordDef();
        throw;
    }
    d_records.push_back(record);
    return record;
}

// Follows the same steps as createRecord, with the array space reserved before the name is
// indexed.
fndm_EnumerationDef* fndm_Schema::createEnumeration(const char* name) {
    if (name != nullptr && isNameTaken(name)) return nullptr;
    const int index = numEnumerations();
    d_enumerations.reserve(d_enumerations.size() + 1);
    const char* nameCopy = copyName(name);
    void* storage = allocate(static_cast<int>(sizeof(fndm_EnumerationDef)));
    auto* enumeration = new (storage) fndm_EnumerationDef(this, index, nameCopy, indexAllocator());
    try {
        if (nameCopy != nullptr) d_enumerationNames.emplace(nameCopy, index);
    } catch (...) {
        enumeration->~fndm_EnumerationDef();
        throw;
    }
    d_enumerations.push_back(enumeration);
    return enumeration;
}

int fndm_Schema::setRecordName(fndm_RecordDef* record, const char* name) {
    // A record of another schema would be indexed here under its own index.
    if (record == nullptr || record->d_schema_p != this) return -1;
    // A name can be given once: a record that already has one is refused, as is a name used by any
    // record or enumeration.
    if (name == nullptr || record->d_name_p != nullptr || isNameTaken(name)) return -1;
    const char* nameCopy = copyName(name);
    // Indexed before the record is changed, so if this throws the record simply stays unnamed.
    d_recordNames.emplace(nameCopy, record->d_recordIndex);
    record->d_name_p = nameCopy;
    return 0;
}

int fndm_Schema::setEnumerationName(fndm_EnumerationDef* enumeration, const char* name) {
    if (enumeration == nullptr || enumeration->d_schema_p != this) return -1;
    if (name == nullptr || enumeration->d_name_p != nullptr || isNameTaken(name)) return -1;
    const char* nameCopy = copyName(name);
    d_enumerationNames.emplace(nameCopy, enumeration->d_enumerationIndex);
    enumeration->d_name_p = nameCopy;
    return 0;
}

void fndm_Schema::removeAll() {
    // The objects were built with placement new, so no delete runs for them and their destructors
    // have to be called by hand.
    for (fndm_RecordDef* record : d_records) record->~fndm_RecordDef();
    for (fndm_EnumerationDef* enumeration : d_enumerations) {
        enumeration->~fndm_EnumerationDef();
    }
    // The arrays give their storage back too: an emptied schema holds nothing.
    decltype(d_records)(d_records.get_allocator()).swap(d_records);
    d_recordNames.clear();
    decltype(d_enumerations)(d_enumerations.get_allocator()).swap(d_enumerations);
    d_enumerationNames.clear();
    // Comes last, because it frees the memory of the definitions and name copies that the steps
    // above still use.
    fndma_SequentialAllocator::release();
}

fndm_Schema& fndm_Schema::operator=(const fndm_Schema& other) {
    // Without this test, removeAll would empty the source before it is copied.
    if (this == &other) return *this;
    removeAll();
    // All records and enumerations are created empty first and keep their indexes. The fields
    // follow in a second pass, so a field of record 0 can refer to record 3.
    for (const fndm_RecordDef* source : other.d_records) {
        createRecord(source->recordName(), source->recordType());
    }
    for (const fndm_EnumerationDef* source : other.d_enumerations) {
        createEnumeration(source->enumerationName());
    }
    copyFields(other);
    copyEnumerators(other);
    return *this;
}

void fndm_Schema::copyFields(const fndm_Schema& other) {
    for (int r = 0; r < other.numRecords(); ++r) {
        const fndm_RecordDef& source = *other.record(r);
        fndm_RecordDef& target = *record(r);
        for (int f = 0; f < source.numFields(); ++f) {
            const fndm_FieldDef& field = *source.field(f);
            const int type = field.elemType();
            // The spec starts without a constraint, since the source's pointers lead into the
            // other schema; the definition with the same index in this schema is set below.
            fndm_FieldSpec spec(type, static_cast<const fndm_RecordDef*>(nullptr),
                                field.formattingMode(), field.isNullable(), this);
            if (const fndm_RecordDef* constraint = field.recordConstraint()) {
                FNDS_ASSERT(fndm_ElemType::isAggregateType(type));
                spec.setConstraint(record(constraint->recordIndex()));
            }
            if (const fndm_EnumerationDef* constraint = field.enumConstraint()) {
                FNDS_ASSERT(fndm_EnumerationDef::canHaveEnumConstraint(type));
                spec.setEnumConstraint(enumeration(constraint->enumerationIndex()));
            }
            // Goes through the type's descriptor, so a default value that owns memory is properly
            // assigned and not copied as bytes.
            spec.defaultValueAttr()->assign(spec.defaultValue(), field.defaultValue());
            // INT_MIN is passed when the source record has no field ids.
            const int id = source.hasFieldIds() ? source.fieldId(f) : INT_MIN;
            target.appendField(spec, field.fieldName(), id);
        }
    }
}

void fndm_Schema::copyEnumerators(const fndm_Schema& other) {
    for (int e = 0; e < other.numEnumerations(); ++e) {
        const fndm_EnumerationDef& source = *other.enumeration(e);
        fndm_EnumerationDef& target = *enumeration(e);
        // Walks the enumerators upward by id, each step asking for the one after the last id seen,
        // until the returned name is null.
        for (auto next = source.nextById(INT_MIN); next.first != nullptr;
             next = source.nextById(next.second)) {
            target.addEnumerator(next.first, next.second);
        }
        // Adding in id order leaves the next id after the greatest, which is
        // not where the source would go on.
        target.d_nextId = source.d_nextId;
    }
}

fndm_RecordDef* fndm_Schema::lookupRecord(const char* name) {
    return lookup(d_recordNames, d_records, name);
}

const fndm_RecordDef* fndm_Schema::lookupRecord(const char* name) const {
    return lookup(d_recordNames, d_records, name);
}

fndm_EnumerationDef* fndm_Schema::lookupEnumeration(const char* name) {
    return lookup(d_enumerationNames, d_enumerations, name);
}

const fndm_EnumerationDef* fndm_Schema::lookupEnumeration(const char* name) const {
    return lookup(d_enumerationNames, d_enumerations, name);
}

fndm_RecordDef* fndm_Schema::record(int index) {
    return at(d_records, index);
}

const fndm_RecordDef* fndm_Schema::record(int index) const {
    return at(d_records, index);
}

fndm_EnumerationDef* fndm_Schema::enumeration(int index) {
    return at(d_enumerations, index);
}

const fndm_EnumerationDef* fndm_Schema::enumeration(int index) const {
    return at(d_enumerations, index);
}

// Null can mean a bad index or a record without a name; record(index) tells the two apart.
const char* fndm_Schema::recordName(int index) const {
    const fndm_RecordDef* found = record(index);
    return found == nullptr ? nullptr : found->recordName();
}

const char* fndm_Schema::enumerationName(int index) const {
    const fndm_EnumerationDef* found = enumeration(index);
    return found == nullptr ? nullptr : found->enumerationName();
}

// The highest level wins, so enumerations are tested first: a single one gives 2 even if no field
// uses it. Otherwise one record with a level one feature is enough for 1.
int fndm_Schema::featureLevel() const {
    if (numEnumerations() > 0) return 2;
    for (const fndm_RecordDef* record : d_records) {
        if (hasLevelOneFeature(*record)) return 1;
    }
    return 0;
}

// Fields are compared position by position, so the same fields in another order make the records
// unequal.
bool fndm_Schema::haveEqualRecords(const fndm_RecordDef& lhs, const fndm_RecordDef& rhs) const {
    if (lhs.numFields() != rhs.numFields() || lhs.recordType() != rhs.recordType() ||
        !sameName(lhs.recordName(), rhs.recordName())) {
        return false;
    }
    for (int f = 0; f < lhs.numFields(); ++f) {
        if (!haveEqualFields(*lhs.field(f), lhs.fieldId(f), *rhs.field(f), rhs.fieldId(f))) {
            return false;
        }
    }
    return true;
}

bool fndm_Schema::operator==(const fndm_Schema& other) const {
    if (this == &other) return true;
    if (numRecords() != other.numRecords() || numEnumerations() != other.numEnumerations()) {
        return false;
    }
    // Definitions are matched by index, so two schemas with the same records created in a
    // different order are not equal.
    for (int r = 0; r < numRecords(); ++r) {
        if (!haveEqualRecords(*record(r), *other.record(r))) return false;
    }
    for (int e = 0; e < numEnumerations(); ++e) {
        const fndm_EnumerationDef& lhs = *enumeration(e);
        const fndm_EnumerationDef& rhs = *other.enumeration(e);
        // The names are compared here in addition to the enumerations' own equality.
        if (!sameName(lhs.enumerationName(), rhs.enumerationName()) || !(lhs == rhs)) {
            return false;
        }
    }
    return true;
}

std::ostream& fndm_Schema::print(std::ostream& stream, int level, int spacesPerLevel) const {
    // A positive level indents the opening brace. A negative one means the caller has already
    // placed the cursor, and its absolute value sets the depth: -2 prints the definitions at level
    // 3 and the closing brace at level 2.
    if (level > 0) {
        fndu_Print::indent(stream, level, spacesPerLevel);
    } else {
        level = -level;
    }
    stream << '{';
    if (spacesPerLevel >= 0) stream << '\n';
    for (const fndm_RecordDef* record : d_records) {
        record->print(stream, level + 1, spacesPerLevel);
        // A negative spacesPerLevel asks for a single line, where a space takes the place of the
        // line break.
        if (spacesPerLevel < 0) stream << ' ';
    }
    for (const fndm_EnumerationDef* enumeration : d_enumerations) {
        enumeration->print(stream, level + 1, spacesPerLevel);
        if (spacesPerLevel < 0) stream << ' ';
    }
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << '}';
    if (spacesPerLevel >= 0) stream << '\n';
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const fndm_Schema& schema) {
    return schema.print(stream, 0, -1);
}

}  // namespace OstraneLP
