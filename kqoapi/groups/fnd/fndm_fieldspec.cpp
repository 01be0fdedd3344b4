/*
 * Keeps one field's type, constraint, formatting mode, nullability and default value in step with
 * each other. The default sits in raw bytes inside the spec, and the descriptor that copies,
 * compares or destroys it is looked up from d_elemType at each use, so the type and the bytes have
 * to change together. Constructors leave out a constraint that does not fit, while reset and the
 * setters test first and return -1. Equality and printing read constraints through accessors that
 * hide one the type cannot have.
 */
#include "kqoapi/groups/fnd/fndm_fieldspec.h"

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_enumerationdef.h"
#include "kqoapi/groups/fnd/fndm_recorddef.h"
#include "kqoapi/groups/fnd/fndma_default.h"
#include "kqoapi/groups/fnd/fnds_assert.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

bool isSequenceAggregate(int type) {
    return type == fndm_ElemType::LIST || type == fndm_ElemType::TABLE;
}

bool isChoiceAggregate(int type) {
    return type == fndm_ElemType::CHOICE || type == fndm_ElemType::CHOICE_ARRAY;
}

// A value that is not equal to itself: a floating NaN.
bool isNotSelfEqual(const fndm_ElemAttr* attr, const void* value) {
    return !attr->areEqual(value, value);
}

// The assertions check only the outer range, which reaches below zero for the pseudo types. When
// the handler returns, isValid still decides, so reset can answer -1.
bool isValidType(int type) {
    FNDS_ASSERT(type >= -fndm_ElemType::NUM_PSEUDO_TYPES);
    FNDS_ASSERT(type < fndm_ElemType::NUM_TYPES);
    return fndm_ElemType::isValid(type);
}

void printNameOrIndex(std::ostream& stream, const char* name, int index) {
    if (name != nullptr) {
        stream << "<\"" << name << "\">";
        return;
    }
    stream << '[' << index << ']';
}

}  // namespace

// The cast to unsigned prints a negative mode as its bit pattern, so -1 shows as all bits set.
void fndm_FieldSpec::printFormattingMode(std::ostream& stream, int formattingMode) {
    stream << "0x";
    fndu_Print::printHex(stream, static_cast<unsigned>(formattingMode));
    stream << std::dec;
}

// Null fits every type. Otherwise the kind of aggregate has to match the kind of record: TABLE
// fits a sequence record but not a choice record, and INT fits neither.
bool fndm_FieldSpec::fitsRecordConstraint(int type, const fndm_RecordDef* constraint) {
    if (constraint == nullptr) return true;
    const int recordType = constraint->recordType();
    return (isSequenceAggregate(type) && recordType == fndm_RecordDef::FNDM_SEQUENCE_RECORD) ||
           (isChoiceAggregate(type) && recordType == fndm_RecordDef::FNDM_CHOICE_RECORD);
}

bool fndm_FieldSpec::fitsEnumConstraint(int type, const fndm_EnumerationDef* constraint) {
    return constraint == nullptr || fndm_EnumerationDef::canHaveEnumConstraint(type);
}

// The cast selects the record overload; a bare nullptr would be ambiguous between the record and
// enumeration constructors.
fndm_FieldSpec::fndm_FieldSpec(int type, fndma_Allocator* allocator)
    : fndm_FieldSpec(type, static_cast<const fndm_RecordDef*>(nullptr), 0,
                     type != fndm_ElemType::LIST, allocator) {}

fndm_FieldSpec::fndm_FieldSpec(int type, const fndm_RecordDef* constraint,
                               fndma_Allocator* allocator)
    : fndm_FieldSpec(type, constraint, 0, type != fndm_ElemType::LIST, allocator) {}

fndm_FieldSpec::fndm_FieldSpec(int type, const fndm_EnumerationDef* constraint,
                               fndma_Allocator* allocator)
    : fndm_FieldSpec(type, constraint, 0, type != fndm_ElemType::LIST, allocator) {}

fndm_FieldSpec::fndm_FieldSpec(int type, const fndm_RecordDef* constraint, int formattingMode,
                               bool nullable, fndma_Allocator* allocator)
    : d_elemType(type),
      d_formattingMode(formattingMode),
      d_isNullable(nullable),
      d_allocator_p(fndma_Default::allocator(allocator)) {
    FNDS_ASSERT(!constraint ||
                ((fndm_ElemType::LIST == type || fndm_ElemType::TABLE == type) &&
                 fndm_RecordDef::FNDM_SEQUENCE_RECORD == constraint->recordType()) ||
                ((fndm_ElemType::CHOICE == type || fndm_ElemType::CHOICE_ARRAY == type) &&
                 fndm_RecordDef::FNDM_CHOICE_RECORD == constraint->recordType()));
    // The member starts as null, so a constraint that does not fit is simply not stored.
    if (fitsRecordConstraint(type, constraint)) d_recordConstraint_p = constraint;
    // The storage is raw until this call. It has to hold a live value from here on, even an unset
    // one, because assignment, replace and the destructor all hand it to the descriptor.
    defaultValueAttr()->unsetConstruct(d_defaultValue, 0, d_allocator_p);
}

fndm_FieldSpec::fndm_FieldSpec(int type, const fndm_EnumerationDef* constraint, int formattingMode,
                               bool nullable, fndma_Allocator* allocator)
    : d_elemType(type),
      d_enumConstraint_p(constraint),
      d_formattingMode(formattingMode),
      d_isNullable(nullable),
      d_allocator_p(fndma_Default::allocator(allocator)) {
    FNDS_ASSERT(0 == d_enumConstraint_p || fndm_EnumerationDef::canHaveEnumConstraint(type));
    // The initializer list has already stored the pointer, so a misfit has to be cleared again.
    if (!fitsEnumConstraint(type, constraint)) d_enumConstraint_p = nullptr;
    defaultValueAttr()->unsetConstruct(d_defaultValue, 0, d_allocator_p);
}

// Constraint pointers are shared with other, since a spec does not own them. The default value is
// duplicated with the allocator chosen here, not with other's.
fndm_FieldSpec::fndm_FieldSpec(const fndm_FieldSpec& other, fndma_Allocator* allocator)
    : d_elemType(other.d_elemType),
      d_recordConstraint_p(other.d_recordConstraint_p),
      d_enumConstraint_p(other.d_enumConstraint_p),
      d_formattingMode(other.d_formattingMode),
      d_isNullable(other.d_isNullable),
      d_allocator_p(fndma_Default::allocator(allocator)) {
    defaultValueAttr()->copyConstruct(d_defaultValue, other.d_defaultValue, 0, d_allocator_p);
}

fndm_FieldSpec::~fndm_FieldSpec() {
    defaultValueAttr()->destroy(d_defaultValue);
}

fndm_FieldSpec& fndm_FieldSpec::operator=(const fndm_FieldSpec& other) {
    if (this == &other) return *this;
    const fndm_ElemAttr* ownAttr = defaultValueAttr();
    const fndm_ElemAttr* otherAttr = other.defaultValueAttr();
    if (ownAttr == otherAttr) {
        // Types that share a descriptor, such as two that keep VOID's storage, can assign in
        // place.
        ownAttr->assign(d_defaultValue, other.d_defaultValue);
    } else {
        // The copy is built aside first: if it throws, this spec is unchanged.
        alignas(8) unsigned char copy[DEFAULT_VALUE_SIZE];
        otherAttr->copyConstruct(copy, other.d_defaultValue, 0, d_allocator_p);
        ownAttr->destroy(d_defaultValue);
        // The old value is gone by now and move takes over the one in copy, which is why copy is
        // not destroyed afterwards.
        otherAttr->move(d_defaultValue, copy);
    }
    // The type changes only after the value has been dealt with; earlier, defaultValueAttr() would
    // no longer describe the bytes held.
    d_elemType = other.d_elemType;
    d_recordConstraint_p = other.d_recordConstraint_p;
    d_enumConstraint_p = other.d_enumConstraint_p;
    d_formattingMode = other.d_formattingMode;
    d_isNullable = other.d_isNullable;
    return *this;
}

// Tests nothing, so callers check type and constraint first. The old default is destroyed while
// d_elemType still names its type, and the new one is built once the type has changed; another
// order would run the wrong descriptor over the bytes.
void fndm_FieldSpec::replace(int type, const fndm_RecordDef* recordConstraint,
                             const fndm_EnumerationDef* enumConstraint, int formattingMode,
                             bool nullable) {
    defaultValueAttr()->destroy(d_defaultValue);
    d_elemType = type;
    d_recordConstraint_p = recordConstraint;
    d_enumConstraint_p = enumConstraint;
    d_formattingMode = formattingMode;
    d_isNullable = nullable;
    defaultValueAttr()->unsetConstruct(d_defaultValue, 0, d_allocator_p);
}

int fndm_FieldSpec::reset(int type, const fndm_RecordDef* constraint) {
    return reset(type, constraint, 0, type != fndm_ElemType::LIST);
}

int fndm_FieldSpec::reset(int type, const fndm_RecordDef* constraint, int formattingMode,
                          bool nullable) {
    // Both tests come before replace, so a refusal leaves the old spec whole. On success the null
    // passed below drops an enumeration kept from the earlier type.
    if (!isValidType(type) || !fitsRecordConstraint(type, constraint)) return -1;
    replace(type, constraint, nullptr, formattingMode, nullable);
    return 0;
}

int fndm_FieldSpec::reset(int type, const fndm_EnumerationDef* constraint) {
    return reset(type, constraint, 0, type != fndm_ElemType::LIST);
}

int fndm_FieldSpec::reset(int type, const fndm_EnumerationDef* constraint, int formattingMode,
                          bool nullable) {
    if (!isValidType(type) || !fitsEnumConstraint(type, constraint)) return -1;
    replace(type, nullptr, constraint, formattingMode, nullable);
    return 0;
}

// Changes only the pointer and keeps the default value, mode and nullability. Null clears the
// constraint whatever the type.
int fndm_FieldSpec::setConstraint(const fndm_RecordDef* constraint) {
    if (!fitsRecordConstraint(d_elemType, constraint)) return -1;
    d_recordConstraint_p = constraint;
    return 0;
}

// Tests the type and not the pointer, so even null gets -1 when the type cannot have an
// enumeration.
int fndm_FieldSpec::setEnumConstraint(const fndm_EnumerationDef* constraint) {
    if (!fndm_EnumerationDef::canHaveEnumConstraint(d_elemType)) return -1;
    d_enumConstraint_p = constraint;
    return 0;
}

const fndm_ElemAttr* fndm_FieldSpec::defaultValueAttr() const {
    return fndm_ElemAttr::lookupScalar(d_elemType);
}

const fndm_RecordDef* fndm_FieldSpec::recordConstraint() const {
    return fndm_ElemType::isAggregateType(d_elemType) ? d_recordConstraint_p : nullptr;
}

const fndm_EnumerationDef* fndm_FieldSpec::enumConstraint() const {
    return fndm_EnumerationDef::canHaveEnumConstraint(d_elemType) ? d_enumConstraint_p : nullptr;
}

bool fndm_FieldSpec::hasDefaultValue() const {
    return !fndm_ElemType::isAggregateType(d_elemType) &&
           !defaultValueAttr()->isUnset(d_defaultValue);
}

// If either side is unset, the answer is whether both are, even across types. Two set values need
// the same descriptor before areEqual may read them. NaN against NaN is true because both fail the
// comparison with themselves; NaN against 1.0 is false because 1.0 equals itself.
bool fndm_FieldSpec::hasEqualDefaultValue(const fndm_FieldSpec& other) const {
    const fndm_ElemAttr* attr = defaultValueAttr();
    const bool unset = attr->isUnset(d_defaultValue);
    const fndm_ElemAttr* otherAttr = other.defaultValueAttr();
    const bool otherUnset = otherAttr->isUnset(other.d_defaultValue);
    if (unset || otherUnset) return unset && otherUnset;
    if (attr != otherAttr) return false;
    return attr->areEqual(d_defaultValue, other.d_defaultValue) ||
           (isNotSelfEqual(attr, d_defaultValue) && isNotSelfEqual(attr, other.d_defaultValue));
}

bool fndm_FieldSpec::operator==(const fndm_FieldSpec& other) const {
    return d_elemType == other.d_elemType && recordConstraint() == other.recordConstraint() &&
           d_formattingMode == other.d_formattingMode && d_isNullable == other.d_isNullable &&
           hasEqualDefaultValue(other);
}

void fndm_FieldSpec::printConstraint(std::ostream& stream) const {
    if (const fndm_RecordDef* record = recordConstraint()) {
        printNameOrIndex(stream, record->recordName(), record->recordIndex());
        return;
    }
    if (const fndm_EnumerationDef* enumeration = enumConstraint()) {
        stream << " ENUM";
        printNameOrIndex(stream, enumeration->enumerationName(), enumeration->enumerationIndex());
    }
}

std::ostream& fndm_FieldSpec::print(std::ostream& stream, int level, int spacesPerLevel) const {
    const bool oneLine = spacesPerLevel < 0;
    if (oneLine) {
        stream << '{';
    } else {
        fndu_Print::indent(stream, level, spacesPerLevel);
        stream << "{\n";
    }
    // The opening indent received level with its sign; from here on only its size counts. A level
    // of -2 puts the entries at level 3 and the closing brace at level 2.
    level = level < 0 ? -level : level;
    const int inner = level + 1;
    auto separator = [&] {
        if (oneLine) {
            stream << ' ';
            return;
        }
        stream << '\n';
        fndu_Print::indent(stream, inner, spacesPerLevel);
    };
    if (oneLine) {
        stream << ' ';
    } else {
        fndu_Print::indent(stream, inner, spacesPerLevel);
    }
    stream << fndm_ElemType::name(d_elemType);
    printConstraint(stream);
    separator();
    stream << (d_isNullable ? "nullable" : "!nullable");
    separator();
    printFormattingMode(stream, d_formattingMode);
    if (hasDefaultValue()) {
        separator();
        defaultValueAttr()->print(d_defaultValue, stream, 0, -1);
    }
    if (oneLine) {
        stream << " }";
    } else {
        stream << '\n';
        fndu_Print::indent(stream, level, spacesPerLevel);
        stream << "}\n";
    }
    return stream << std::flush;
}

std::ostream& operator<<(std::ostream& stream, const fndm_FieldSpec& spec) {
    return spec.print(stream, 0, -1);
}

}  // namespace OstraneLP
