#include "plotmere/core/format/general_number.h"

#include <cstdio>

std::string FormatGeneral(double value) {
    // "%g" of any double fits: sign, six digits, point, exponent.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
