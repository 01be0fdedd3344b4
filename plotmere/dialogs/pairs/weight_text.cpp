/*
 * Formats with at most six significant digits: 0.1234567 gives "0.123457".
 */
#include "plotmere/dialogs/pairs/weight_text.h"

#include <cstdio>

std::string WeightText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
