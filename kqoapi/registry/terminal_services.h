#pragma once

namespace kqoapi {

// 1 when the library keeps its settings per user (terminal-services mode), else 0. Computed on
// the first call and kept for the life of the process.
int TerminalServicesMode();

}  // namespace kqoapi
