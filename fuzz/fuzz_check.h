#pragma once

#include <cstdio>
#include <cstdlib>

// A property a harness asserts beyond "no crash" (a round trip, a bound). A
// failure prints the condition and aborts, which libFuzzer reports as a
// finding and the replay test as a failure.
#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
