#pragma once

#include <vector>

#include "enable/compiler/instruction.h"

namespace enable {

// Marks the runs of a procedure's code that the machine does as one instruction when their
// operands are numbers (the fused operations of instruction.h): an operator of +, -, *, / or a
// comparison on two locals or a local and a constant, with its value pushed, stored in a local
// or, for a comparison, jumped on. A run never spans the start of a statement, so every safe point
// stays where it was; only ops change, so every jump target and position stays valid.
void FuseInstructions(std::vector<Instruction>& code);

}  // namespace enable
