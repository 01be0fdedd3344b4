#pragma once

#include "kqoapi/groups/fnd/fnds_assert.h"

// The run-time library's own assertion for the components whose checks do not
// go through the installable handler: the failure is reported (expression,
// component, line) and the process ends, whatever handler is installed and in
// every build type.
#define FNDS_STDASSERT(expr)                                                             \
    do {                                                                                 \
        if (!(expr)) {                                                                   \
            constexpr auto fnds_component = ::OstraneLP::fnds_componentName(__FILE__);   \
            ::OstraneLP::fnds_Assert::failAbort(#expr, fnds_component.data(), __LINE__); \
        }                                                                                \
    } while (false)
