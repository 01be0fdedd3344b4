#pragma once

#include <cstdint>

// The controls of the condition editor and of "Conditional Colors".
namespace dialogs::condition_ids {

inline constexpr int32_t kComparison = 1055;
inline constexpr int32_t kFirstValue = 1056;
inline constexpr int32_t kSecondValue = 1057;
inline constexpr int32_t kJoinText = 1058;  // "and" or "previous."
inline constexpr int32_t kColor = 1033;
inline constexpr int32_t kTextColor = 1034;
inline constexpr int32_t kTextColorLabel = 1108;

inline constexpr int32_t kTitle = 1149;
inline constexpr int32_t kList = 1054;
inline constexpr int32_t kAdd = 1007;
inline constexpr int32_t kEdit = 1008;
inline constexpr int32_t kDelete = 1011;

}  // namespace dialogs::condition_ids
