/*
 * Adds and multiplies block sizes, throwing on negative operands or overflow. The builtins report
 * overflow without performing undefined signed arithmetic: 65536 * 32768 is 2^31 and throws.
 */
#include "kqoapi/groups/fnd/fndma_sizearith.h"

#include "kqoapi/groups/fnd/fnds_stdexceptiontranslator.h"

namespace OstraneLP {

int fndma_SizeArith::add(int a, int b) {
    int sum = 0;
    if (a < 0 || b < 0 || __builtin_add_overflow(a, b, &sum)) {
        fnds_StdExceptionTranslator::throwBadAlloc();
    }
    return sum;
}

int fndma_SizeArith::multiply(int a, int b) {
    int product = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product)) {
        fnds_StdExceptionTranslator::throwBadAlloc();
    }
    return product;
}

}  // namespace OstraneLP
