#pragma once

namespace kqoapi {

inline constexpr int kNoFieldTable = -1901;
inline constexpr int kFieldTableNoMemory = -1915;

// The loads behind kqo_load_datadict and kqo_load_datadictx, each into its own array.
int LoadFieldArray(const char* path);
int LoadFieldArrayx(const char* path);

// Frees both arrays and points them at their empty records again, so that a test can load
// another table.
void ForgetFieldArrays();

}  // namespace kqoapi
