#pragma once

namespace math_detail {

// Whether the lanes eight doubles wide (the AVX-512 unit) may run: the
// machine has them and they were not turned off. Tests turn them off to
// compare the narrower and the one-bar paths with them on one machine.
bool HaveWideLanes();
void UseWideLanes(bool use);

}  // namespace math_detail
