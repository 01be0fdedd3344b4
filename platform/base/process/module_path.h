#pragma once

#include <string>

namespace platform {

// The folder of the loaded file (program or shared library) that holds `address`, without a
// trailing separator; empty when it can't be told.
std::string ModuleFolderOf(const void* address);

// The running program's file path; empty when it can't be told.
std::string ExecutablePath();

}  // namespace platform
