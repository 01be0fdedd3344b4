#pragma once

#include <climits>
#include <cstdint>
#include <ostream>

#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndt_date.h"
#include "kqoapi/groups/fnd/fndt_datetime.h"
#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndt_datetz.h"
#include "kqoapi/groups/fnd/fndt_time.h"
#include "kqoapi/groups/fnd/fndt_timetz.h"

namespace OstraneLP {

// The unset value and the value text of each scalar representation. The unset
// value is an ordinary value of its type: nothing else marks a slot as unset.
// The floating sentinels are exact binary fractions, so equality with them is
// exact too.
struct fndm_ScalarValue {
    static constexpr char UNSET_CHAR = 0;
    static constexpr bool UNSET_BOOL = false;
    static constexpr short UNSET_SHORT = SHRT_MIN;
    static constexpr int UNSET_INT = INT_MIN;
    static constexpr std::int64_t UNSET_INT64 = INT64_MIN;
    static constexpr float UNSET_FLOAT = -473.0f / 72057594037927936.0f;      // 2^56
    static constexpr double UNSET_DOUBLE = -27953.0 / 1152921504606846976.0;  // 2^60

    template <class TYPE>
    static TYPE unset();

    // The text of one value, without indentation or newline.
    static void write(std::ostream& stream, char value) { stream << value; }
    static void write(std::ostream& stream, bool value) { stream << value; }
    static void write(std::ostream& stream, short value) { stream << static_cast<int>(value); }
    static void write(std::ostream& stream, int value) { stream << value; }
    static void write(std::ostream& stream, std::int64_t value) { stream << value; }
    static void write(std::ostream& stream, float value) { stream << static_cast<double>(value); }
    static void write(std::ostream& stream, double value) { stream << value; }
    static void write(std::ostream& stream, const fndm_String& value) { stream << value.view(); }
    template <class DATE_OR_TIME>
    static void write(std::ostream& stream, const DATE_OR_TIME& value) {
        value.print(stream, 0, -1);
    }
};

template <class TYPE>
TYPE fndm_ScalarValue::unset() {
    return TYPE();  // dates, times, their zone forms: serial 1, 24:00:00.000, offset 0
}
template <>
inline char fndm_ScalarValue::unset<char>() {
    return UNSET_CHAR;
}
template <>
inline bool fndm_ScalarValue::unset<bool>() {
    return UNSET_BOOL;
}
template <>
inline short fndm_ScalarValue::unset<short>() {
    return UNSET_SHORT;
}
template <>
inline int fndm_ScalarValue::unset<int>() {
    return UNSET_INT;
}
template <>
inline std::int64_t fndm_ScalarValue::unset<std::int64_t>() {
    return UNSET_INT64;
}
template <>
inline float fndm_ScalarValue::unset<float>() {
    return UNSET_FLOAT;
}
template <>
inline double fndm_ScalarValue::unset<double>() {
    return UNSET_DOUBLE;
}

}  // namespace OstraneLP
