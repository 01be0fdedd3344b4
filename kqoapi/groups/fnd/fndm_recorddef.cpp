/*
 * Holds the ordered fields of one record and finds them by position, name or id. appendField tests
 * the constraint's schema and the uniqueness of name and id, then builds the field in the schema's
 * memory and enters it in the vector and the two maps. The maps store positions in that vector, so
 * a field has to keep its index once entered. Since fields and their names live in schema memory,
 * the schema has to outlive the record's use of them.
 */
#include "kqoapi/groups/fnd/fndm_recorddef.h"

#include <new>
#include <string_view>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_enumerationdef.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

bool fndm_RecordDef::isValidRecordType(int recordType) {
    FNDS_ASSERT(FNDM_SEQUENCE_RECORD == recordType || FNDM_CHOICE_RECORD == recordType);
    return FNDM_SEQUENCE_RECORD == recordType || FNDM_CHOICE_RECORD == recordType;
}

// The name pointer is kept as given, so its text has to live as long as the record. indexAllocator
// serves the containers only; fields come from the schema.
fndm_RecordDef::fndm_RecordDef(fndm_Schema* schema, int recordIndex, const char* name,
                               int recordType, fndma_Allocator* indexAllocator)
    : d_schema_p(schema),
      d_recordIndex(recordIndex),
      d_name_p(name),
      d_recordType(recordType),
      d_fields(indexAllocator),
      d_fieldNames(indexAllocator),
      d_fieldIds(indexAllocator) {}

fndm_RecordDef::~fndm_RecordDef() {
    // Fields were placed in schema memory, so only their destructors run here and nothing is
    // deallocated.
    for (fndm_FieldDef* field : d_fields) field->~fndm_FieldDef();
}

bool fndm_RecordDef::belongsHere(const fndm_FieldSpec& spec) const {
    const fndm_RecordDef* record = spec.recordConstraint();
    const fndm_EnumerationDef* enumeration = spec.enumConstraint();
    // A constraint of another schema would be copied and compared by an index
    // that means something else here, and printed after it is gone.
    return (record == nullptr || record->d_schema_p == d_schema_p) &&
           (enumeration == nullptr || &enumeration->schema() == d_schema_p);
}

const fndm_FieldDef* fndm_RecordDef::appendField(const fndm_FieldSpec& spec, const char* name,
                                                 int id) {
    if (!belongsHere(spec)) return nullptr;
    if (name != nullptr && d_fieldNames.contains(std::string_view(name))) return nullptr;
    // INT_MIN is not entered in d_fieldIds, so several fields without an id can coexist.
    if (hasFieldIds() && d_fieldIds.contains(id)) return nullptr;
    const int index = numFields();
    // Making room now means the push_back below cannot fail after the maps have been filled.
    d_fields.reserve(d_fields.size() + 1);
    const char* nameCopy = d_schema_p->copyName(name);
    void* storage = d_schema_p->allocate(static_cast<int>(sizeof(fndm_FieldDef)));
    auto* field = new (storage) fndm_FieldDef(spec, nameCopy, id, d_schema_p);
    try {
        if (nameCopy != nullptr) d_fieldNames.emplace(nameCopy, index);
        if (id != INT_MIN) d_fieldIds.emplace(id, index);
    } catch (...) {
        // If entering the id failed, the name is already in its map and would point at a position
        // with no field. If entering the name itself failed, this erases nothing.
        if (nameCopy != nullptr) d_fieldNames.erase(std::string_view(nameCopy));
        field->~fndm_FieldDef();
        throw;
    }
    d_fields.push_back(field);
    // A list of its own record is made nullable whatever the spec said, since a required one would
    // need another inside it without end.
    const bool selfList = spec.elemType() == fndm_ElemType::LIST && spec.recordConstraint() == this;
    if (selfList) field->setIsNullable(true);
    return field;
}

const fndm_FieldDef* fndm_RecordDef::appendField(int type, const fndm_RecordDef* constraint,
                                                 const char* name) {
    fndm_FieldSpec spec(type, d_schema_p);
    // reset reports a constraint that does not fit as -1, where the constructor would call the
    // assertion handler and go on without it.
    if (spec.reset(type, constraint) != 0) return nullptr;
    return appendField(spec, name);
}

const fndm_FieldDef* fndm_RecordDef::lookupField(const char* name) const {
    if (name == nullptr) return nullptr;
    const auto found = d_fieldNames.find(std::string_view(name));
    return found == d_fieldNames.end() ? nullptr : fieldAt(found->second);
}

// In a record without ids the argument is taken as a position, so 2 finds the third field. With
// ids, a field that has none cannot be found here.
const fndm_FieldDef* fndm_RecordDef::lookupField(int id) const {
    if (!hasFieldIds()) return field(id);
    const auto found = d_fieldIds.find(id);
    return found == d_fieldIds.end() ? nullptr : fieldAt(found->second);
}

// Does no range check; callers pass a position from a map or one already tested.
const fndm_FieldDef* fndm_RecordDef::fieldAt(int index) const {
    return d_fields[static_cast<std::size_t>(index)];
}

const fndm_FieldDef* fndm_RecordDef::field(int index) const {
    if (index < 0 || index >= numFields()) return nullptr;
    return fieldAt(index);
}

const char* fndm_RecordDef::fieldName(int index) const {
    const fndm_FieldDef* found = field(index);
    return found == nullptr ? nullptr : found->fieldName();
}

// Mirrors lookupField(int): without ids the position stands in for the id. INT_MIN means either a
// bad index or a field without an id.
int fndm_RecordDef::fieldId(int index) const {
    const fndm_FieldDef* found = field(index);
    if (found == nullptr) return INT_MIN;
    return hasFieldIds() ? found->fieldId() : index;
}

std::ostream& fndm_RecordDef::print(std::ostream& stream, int level, int spacesPerLevel) const {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << (d_recordType == FNDM_CHOICE_RECORD ? "CHOICE" : "SEQUENCE") << " RECORD ";
    if (d_name_p != nullptr) stream << '"' << d_name_p << "\" ";
    // Only the opening indent sees a negative level; fields and the closing brace use its size.
    level = level < 0 ? -level : level;
    stream << '{';
    for (const fndm_FieldDef* field : d_fields) {
        fndu_Print::newlineAndIndent(stream, level + 1, spacesPerLevel);
        stream << fndm_ElemType::name(field->elemType());
        field->printConstraint(stream);
        if (field->fieldName() != nullptr) stream << " \"" << field->fieldName() << '"';
        if (hasFieldIds() && field->fieldId() != INT_MIN) {
            // The comma separates the id from a name, giving "size", 7 for a named field and just
            // 7 for an unnamed one.
            stream << (field->fieldName() != nullptr ? ", " : " ") << field->fieldId();
        }
        stream << (field->isNullable() ? " { " : " { !") << "nullable ";
        fndm_FieldSpec::printFormattingMode(stream, field->formattingMode());
        if (field->hasDefaultValue()) {
            stream << ' ';
            field->defaultValueAttr()->print(field->defaultValue(), stream, 0, -1);
        }
        stream << " }";
    }
    fndu_Print::newlineAndIndent(stream, level, spacesPerLevel);
    stream << '}';
    if (spacesPerLevel >= 0) stream << '\n';
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const fndm_RecordDef& record) {
    return record.print(stream, 0, -1);
}

}  // namespace OstraneLP
