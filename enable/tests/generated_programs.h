#pragma once

#include <random>
#include <string>

namespace enable::testing {

// A small random program of the statement kinds the engine runs: module variables g1 to g3,
// a Function F and a Sub P that changes its ByRef argument, and Sub Main with assignments,
// If blocks, For and Do loops, calls, On Error Resume Next with divisions by zero, and prints.
// Every loop ends and every value stays small, so a run always completes.
std::string GeneratedProgram(std::mt19937& random);

}  // namespace enable::testing
