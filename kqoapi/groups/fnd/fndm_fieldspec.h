#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_scalarvalue.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

class fndm_RecordDef;
class fndm_EnumerationDef;

// The type of one field together with what constrains it (a record for LIST,
// TABLE, CHOICE and CHOICE_ARRAY, an enumeration for INT, STRING and their
// arrays), its formatting mode, whether it may be null and its default value.
// Only scalar and scalar-array fields hold a default: one value of the scalar
// (base) type; every other type keeps VOID's empty storage.
class fndm_FieldSpec {
public:
    static constexpr int DEFAULT_VALUE_SIZE = static_cast<int>(
        std::max({sizeof(char), sizeof(short), sizeof(int), sizeof(std::int64_t), sizeof(float),
                  sizeof(double), sizeof(bool), sizeof(fndm_String), sizeof(fndt_Datetime),
                  sizeof(fndt_Date), sizeof(fndt_Time), sizeof(fndt_DatetimeTz),
                  sizeof(fndt_DateTz), sizeof(fndt_TimeTz)}));

    // No constraint, formatting mode 0, nullable unless LIST, default unset.
    explicit fndm_FieldSpec(int type, fndma_Allocator* allocator = nullptr);
    // A constraint that the type cannot have is reported through the assertion
    // handler and, when the handler returns, left out.
    fndm_FieldSpec(int type, const fndm_RecordDef* constraint,
                   fndma_Allocator* allocator = nullptr);
    fndm_FieldSpec(int type, const fndm_EnumerationDef* constraint,
                   fndma_Allocator* allocator = nullptr);
    fndm_FieldSpec(int type, const fndm_RecordDef* constraint, int formattingMode, bool nullable,
                   fndma_Allocator* allocator = nullptr);
    fndm_FieldSpec(int type, const fndm_EnumerationDef* constraint, int formattingMode,
                   bool nullable, fndma_Allocator* allocator = nullptr);
    fndm_FieldSpec(const fndm_FieldSpec& other, fndma_Allocator* allocator = nullptr);
    ~fndm_FieldSpec();
    // Keeps this spec's allocator.
    fndm_FieldSpec& operator=(const fndm_FieldSpec& other);

    // Replace the whole spec (default unset); -1 and no change when the
    // constraint does not fit the type or the type is out of range.
    int reset(int type, const fndm_RecordDef* constraint);
    int reset(int type, const fndm_RecordDef* constraint, int formattingMode, bool nullable);
    int reset(int type, const fndm_EnumerationDef* constraint);
    int reset(int type, const fndm_EnumerationDef* constraint, int formattingMode, bool nullable);
    int setConstraint(const fndm_RecordDef* constraint);
    int setEnumConstraint(const fndm_EnumerationDef* constraint);
    void setFormattingMode(int formattingMode) { d_formattingMode = formattingMode; }
    void setIsNullable(bool nullable) { d_isNullable = nullable; }

    // The default value, a live value of defaultValueAttr()'s type.
    void* defaultValue() { return d_defaultValue; }
    const void* defaultValue() const { return d_defaultValue; }
    const fndm_ElemAttr* defaultValueAttr() const;

    int elemType() const { return d_elemType; }
    const fndm_RecordDef* recordConstraint() const;
    const fndm_EnumerationDef* enumConstraint() const;
    int formattingMode() const { return d_formattingMode; }
    bool isNullable() const { return d_isNullable; }
    bool hasDefaultValue() const;
    fndma_Allocator* allocator() const { return d_allocator_p; }

    // Both unset, or equal by the descriptor. Two NaN defaults count as equal,
    // so a copied spec or schema equals its source.
    bool hasEqualDefaultValue(const fndm_FieldSpec& other) const;
    // Record constraints by identity; enumeration constraints are not compared.
    bool operator==(const fndm_FieldSpec& other) const;

    // `<"name">` or `[index]` of the record constraint, or " ENUM" and the
    // same of the enumeration constraint; nothing without a constraint.
    void printConstraint(std::ostream& stream) const;
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;
    // "0x" and the mode's 32 bits in hexadecimal; the stream is left in decimal.
    static void printFormattingMode(std::ostream& stream, int formattingMode);

    static bool fitsRecordConstraint(int type, const fndm_RecordDef* constraint);
    static bool fitsEnumConstraint(int type, const fndm_EnumerationDef* constraint);

private:
    void replace(int type, const fndm_RecordDef* recordConstraint,
                 const fndm_EnumerationDef* enumConstraint, int formattingMode, bool nullable);

    int d_elemType;
    const fndm_RecordDef* d_recordConstraint_p = nullptr;
    const fndm_EnumerationDef* d_enumConstraint_p = nullptr;
    int d_formattingMode;
    bool d_isNullable;
    alignas(8) unsigned char d_defaultValue[DEFAULT_VALUE_SIZE];
    fndma_Allocator* d_allocator_p;
};

std::ostream& operator<<(std::ostream& stream, const fndm_FieldSpec& spec);

}  // namespace OstraneLP
