#pragma once

#include <string>

namespace kqoapi {

// The communication service's program file name.
inline constexpr char kServiceProgramName[] = "kqocomm";

// How long a connect waits for a service it has just started: attempts at intervals. Tests
// shorten the wait or watch it through their own sleep.
struct ServiceStartSettings {
    int attempts = 8;
    int intervalMs = 1000;
    void (*sleep)(int milliseconds) = nullptr;  // null: the thread sleeps
};

ServiceStartSettings& ServiceStart();

// The service program: the configured "Path" when that file exists, else the program beside
// this library, else the first one along PATH. Empty when there is none.
std::string FindServiceProgram();

// Starts the program without arguments, detached from this process; nobody waits for it.
bool StartServiceProgram(const std::string& path);

// Sleeps the settings' interval.
void WaitForServiceStart();

}  // namespace kqoapi
