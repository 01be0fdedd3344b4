#pragma once

#include <string>

#include "kqoapi/groups/fnd/fndm_choicearrayimp.h"
#include "kqoapi/groups/fnd/fndm_choiceimp.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_string.h"
#include "kqoapi/groups/fnd/fndm_tableimp.h"
#include "kqoapi/groups/fnd/tests/row_values.h"

namespace OstraneLP {

// RowValues extended to the table and choice types: a seed names one set
// value of each, and UNSET the type's unset value.
struct AggregateValues {
    static constexpr int UNSET = -1;
    static constexpr int INNER_TYPES[] = {fndm_ElemType::INT, fndm_ElemType::STRING};

    // TABLE: one INT column with 1..3 rows seed, seed + 1, ...
    static fndm_TableImp table(int seed) {
        const int types[] = {fndm_ElemType::INT};
        fndm_TableImp made(types, 1, fndm_ElemAttr::lookupTable(), fndm_AggregateImp::DIRECT);
        made.insertNullRows(0, seed % 3 + 1);
        for (int r = 0; r < made.numRows(); ++r) {
            *static_cast<int*>(made.elemRef(r, 0).d_data_p) = seed + r;
        }
        return made;
    }
    // CHOICE: selection types INT and STRING, the INT seed or the STRING of it.
    static void select(fndm_ChoiceHeader& header, int seed) {
        if (seed % 2 == 0) {
            *static_cast<int*>(header.makeSelection(0)) = seed;
        } else {
            *static_cast<fndm_String*>(header.makeSelection(1)) = "choice " + std::to_string(seed);
        }
    }
    static fndm_ChoiceImp choice(int seed) {
        fndm_ChoiceImp made(INNER_TYPES, 2, fndm_ElemAttr::lookupTable());
        select(made, seed);
        return made;
    }
    // CHOICE_ARRAY: selection types INT and STRING, an item selected by the
    // seed and an item with no selection.
    static fndm_ChoiceArrayImp choiceArray(int seed) {
        fndm_ChoiceArrayImp made(INNER_TYPES, 2, fndm_ElemAttr::lookupTable());
        made.insertNullItems(0, 2);
        select(*made.item(0), seed);
        return made;
    }

    static void set(void* obj, int type, int seed) {
        switch (type) {
            case fndm_ElemType::TABLE:
                *static_cast<fndm_TableImp*>(obj) = table(seed);
                return;
            case fndm_ElemType::CHOICE:
                *static_cast<fndm_ChoiceImp*>(obj) = choice(seed);
                return;
            case fndm_ElemType::CHOICE_ARRAY:
                *static_cast<fndm_ChoiceArrayImp*>(obj) = choiceArray(seed);
                return;
            default:
                RowValues::set(obj, type, seed);
        }
    }

    // Whether the value of type at obj is the one seed names, built beside it
    // with the type's own descriptor.
    static bool holds(const void* obj, int type, int seed, fndma_Allocator* allocator) {
        const fndm_ElemAttr* attr = fndm_ElemAttr::lookupTable()[type];
        alignas(16) unsigned char expected[128];
        attr->unsetConstruct(expected, 0, allocator);
        if (seed != UNSET) set(expected, type, seed);
        const bool equal = attr->areEqual(obj, expected) && attr->isUnset(obj) == (seed == UNSET);
        attr->destroy(expected);
        return equal;
    }
};

}  // namespace OstraneLP
