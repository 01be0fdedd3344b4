/*
 * Maps an average type to a title suffix that brings its own leading comma, so callers append it
 * without a test.
 */
#include "plotmere/studies/averages/average_type.h"

namespace average_type {

const char* TitleSuffix(int32_t type) {
    switch (type) {
        case kExponential:
            return ",Exp";
        case kWeighted:
            return ",Wted";
        default:
            return "";
    }
}

}  // namespace average_type
