#pragma once

#include <string>
#include <vector>

#include "enable/syntax/expressions.h"

namespace enable {

enum class BasicType : unsigned char {
    Variant,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    String,
    Boolean,
    Byte,
    Date,
    Object,
};

// The type a name's suffix (% & ! # @ $) gives it; Variant for 0, which is no suffix.
constexpr BasicType TypeOfSuffix(char suffix) {
    constexpr struct {
        char suffix;
        BasicType type;
    } kSuffixTypes[] = {
        {'%', BasicType::Integer}, {'&', BasicType::Long},     {'!', BasicType::Single},
        {'#', BasicType::Double},  {'@', BasicType::Currency}, {'$', BasicType::String},
    };
    for (const auto& entry : kSuffixTypes) {
        if (entry.suffix == suffix) return entry.type;
    }
    return BasicType::Variant;
}

// A declared type: from an As clause, else from the name's type suffix, else Variant. An As
// clause naming no built-in type ("As FieldScript") is an object type of that name.
struct TypeName {
    BasicType type = BasicType::Variant;
    std::string objectType;   // the name after As for an object type of the host, else empty
    SourcePosition position;  // of the As clause's name; the declaration's own when implied
};

// Public and Global mean the same; Default is a plain Dim (or no word before Sub/Function).
enum class Visibility : unsigned char { Default, Public, Private };

struct ArrayBounds {
    ExpressionPtr lower;  // null: the default lower bound
    ExpressionPtr upper;
};

struct VariableDeclaration {
    std::string name;
    char suffix = 0;
    SourcePosition position;
    Visibility visibility = Visibility::Default;
    bool isArray = false;
    std::vector<ArrayBounds> bounds;  // empty for a dynamic array ("a()") or a scalar
    TypeName type;
};

struct ConstantDeclaration {
    std::string name;
    char suffix = 0;
    SourcePosition position;
    Visibility visibility = Visibility::Default;
    TypeName type;
    ExpressionPtr value;
};

struct Parameter {
    std::string name;
    char suffix = 0;
    SourcePosition position;
    bool byVal = false;  // ByRef unless ByVal is written
    bool optional = false;
    bool isArray = false;
    TypeName type;
    ExpressionPtr defaultValue;  // only for an Optional parameter; may be null
};

enum class ProcedureKind : unsigned char { Sub, Function };

}  // namespace enable
