#pragma once

#include <cstdint>

// The command every kind of view prints its window with (Print Chart...,
// Print Quote Sheet..., Print Web Page...): the File menu's print item sends
// it to whichever view is active, so each kind must answer this one number.
inline constexpr uint32_t kPrintViewCommand = 32771;
