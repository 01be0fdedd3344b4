#pragma once

// The six comparisons of two values, as the list conditions keep them in a
// table indexed by their operator.
using ValuePredicate = bool (*)(double a, double b);

bool ValueEqual(double a, double b);
bool ValueNotEqual(double a, double b);
bool ValueGreater(double a, double b);
bool ValueLess(double a, double b);
bool ValueGreaterOrEqual(double a, double b);
bool ValueLessOrEqual(double a, double b);

// In that order.
inline constexpr ValuePredicate kValuePredicates[] = {
    ValueEqual, ValueNotEqual, ValueGreater, ValueLess, ValueGreaterOrEqual, ValueLessOrEqual,
};
