#pragma once

#include <memory>
#include <span>
#include <string>

#include "enable/compiler/compiler.h"
#include "enable/session/session.h"

namespace enable::session {

// Compiles the texts of a session (units 0, 1, ... in order) for a global-object class and a
// host-function resolver, or gives what an earlier compile of the very same made: every text is
// parsed once (the prelude once for all the programs it starts) and every distinct set of texts
// compiled once while it is among the recently used. Safe to call from any thread.
std::shared_ptr<const CompileResult> CompileShared(std::span<const std::string> units,
                                                   const ClassInfo* globalClass,
                                                   HostFunctionResolver resolver);

}  // namespace enable::session
