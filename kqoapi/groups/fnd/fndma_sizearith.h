#pragma once

namespace OstraneLP {

// Block sizes are signed 32-bit; a sum or product that does not fit would wrap
// into a small block that the caller then overruns. These throw a bad_alloc
// ("bad allocation") instead.
struct fndma_SizeArith {
    static int add(int a, int b);
    static int multiply(int a, int b);
};

}  // namespace OstraneLP
