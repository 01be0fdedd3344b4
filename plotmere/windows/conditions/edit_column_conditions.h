#pragma once

#include <cstdint>

class CConditionSetList;

// The column-conditions command: runs "Conditional Coloring" on a deep copy
// of the list (its sets and the use option, bit 1 of its flag word). On OK
// the edited sets and option replace the list's (its other flag bits kept);
// returns 1 then, 0 on Cancel with the list untouched.
int32_t EditColumnConditions(CConditionSetList& list);
// The same on the program's list (GetColumnConditions), saved to the user's
// "ColumnConditions.cfg" after OK. The caller then re-applies the conditions
// to the report folders.
int32_t EditColumnConditions();
