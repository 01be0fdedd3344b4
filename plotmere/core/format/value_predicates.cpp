/*
 * Plain comparisons without a tolerance: with NaN on either side ValueNotEqual is true and the
 * other five are false.
 */
#include "plotmere/core/format/value_predicates.h"

bool ValueEqual(double a, double b) {
    return a == b;
}
bool ValueNotEqual(double a, double b) {
    return a != b;
}
bool ValueGreater(double a, double b) {
    return a > b;
}
bool ValueLess(double a, double b) {
    return a < b;
}
bool ValueGreaterOrEqual(double a, double b) {
    return a >= b;
}
bool ValueLessOrEqual(double a, double b) {
    return a <= b;
}
