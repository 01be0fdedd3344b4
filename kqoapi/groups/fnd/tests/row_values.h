/*
 * Turns integer seeds into repeatable column values for tests and reads some of them back. The
 * set() that takes a row asks the row's own definition for the column's address and passes it to
 * the set() that writes by type. intAt() and stringAt() find their column in the same way.
 */
#pragma once

#include <cstdint>
#include <string>

#include "kqoapi/groups/fnd/fndm_array.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_rowdef.h"
#include "kqoapi/groups/fnd/fndm_string.h"

namespace OstraneLP {

// Typed access to the values of rows in tests: a seed names one set value of
// each type the tests use.
struct RowValues {
    static constexpr int TYPES[] = {
        fndm_ElemType::CHAR,   fndm_ElemType::SHORT,     fndm_ElemType::INT,
        fndm_ElemType::INT64,  fndm_ElemType::DOUBLE,    fndm_ElemType::BOOL,
        fndm_ElemType::STRING, fndm_ElemType::INT_ARRAY, fndm_ElemType::STRING_ARRAY};

    // Seeds that name the same value of type are one seed.
    static int canonicalSeed(int type, int seed) {
        // Must agree with set(): letters repeat after 26 seeds, so 1 and 27 both mean 'b', and a
        // bool is set to true whatever the seed.
        if (type == fndm_ElemType::CHAR) return seed % 26;
        if (type == fndm_ElemType::BOOL) return 0;
        return seed;
    }

    // The casts are unchecked, so obj must point to a live object of the C++ type that belongs to
    // type. Strings and arrays are assigned to, not constructed.
    static void set(void* obj, int type, int seed) {
        switch (type) {
            case fndm_ElemType::CHAR:
                *static_cast<char*>(obj) = static_cast<char>('a' + seed % 26);
                return;
            case fndm_ElemType::SHORT:
                *static_cast<short*>(obj) = static_cast<short>(seed % 1000);
                return;
            case fndm_ElemType::INT:
                *static_cast<int*>(obj) = seed;
                return;
            // The factor takes even seed 1 beyond 32 bits, so a value cut to int would be noticed.
            case fndm_ElemType::INT64:
                *static_cast<std::int64_t*>(obj) = std::int64_t{seed} * 10000000000LL;
                return;
            // Adding a half to an int is exact in a double, so tests can compare for equality.
            case fndm_ElemType::DOUBLE:
                *static_cast<double*>(obj) = seed + 0.5;
                return;
            case fndm_ElemType::BOOL:
                *static_cast<bool*>(obj) = true;
                return;
            case fndm_ElemType::STRING:
                *static_cast<fndm_String*>(obj) = "text " + std::to_string(seed);
                return;
            case fndm_ElemType::INT_ARRAY: {
                auto& array = *static_cast<fndm_Array<int>*>(obj);
                // Replaces earlier elements: seed 5 leaves {5, 6}. The seed must be below INT_MAX
                // for the sum to fit.
                array.assign({seed, seed + 1});
                return;
            }
            case fndm_ElemType::STRING_ARRAY: {
                auto& array = *static_cast<fndm_Array<fndm_String>*>(obj);
                array.clear();
                array.emplace_back("element " + std::to_string(seed));
                return;
            }
            // A type without a case leaves the object as it was.
            default:
                return;
        }
    }

    // The type is not compared with the column's own, so the caller must pass the matching one.
    static void set(void* row, int column, int type, int seed) {
        set(fndm_RowDef::rowDef(row)->elemRef(row, column).d_data_p, type, seed);
    }
    static int intAt(void* row, int column) {
        return *static_cast<int*>(fndm_RowDef::rowDef(row)->elemRef(row, column).d_data_p);
    }
    // Returns a copy, so the result stays valid when the row changes or goes away.
    static std::string stringAt(void* row, int column) {
        return std::string(
            static_cast<fndm_String*>(fndm_RowDef::rowDef(row)->elemRef(row, column).d_data_p)
                ->view());
    }
};

}  // namespace OstraneLP
