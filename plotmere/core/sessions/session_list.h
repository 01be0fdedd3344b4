#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/sessions/trading_session.h"

// The process-wide list of trading sessions, loaded from "Sessions.cfg" in
// the user data folder at start-up and written back at exit when changed.
// In memory the windows are local times; the file keeps them in Eastern time.
// Used on the user-interface thread only.

inline constexpr char kSessionsFileName[] = "Sessions.cfg";

// The list itself: the Sessions dialog edits it in place.
std::vector<CTradingSession>& GetSessions();
bool IsSessionListModified();
void SetSessionListModified(bool modified);

std::string SessionsFilePath();

// Reads the Eastern time zone, then the file; a missing, damaged or empty
// file gives the built-in sessions and marks the list modified.
void LoadSessions();
// False when the file couldn't be written; the list in memory never changes.
bool SaveSessions();
// Saves when modified, then empties the list.
void FreeSessions();

// The kind of a symbol by its spelling (the server connection's
// ClassifySymbol), installed at start-up: this library sits below the server
// code. Without one, sessions are never matched by kind.
using SymbolClassifier = int32_t (*)(std::string_view symbol);
void SetSessionSymbolClassifier(SymbolClassifier classify);

// The window of the symbol's own session, else of the first session of its
// kind, else of "Default", else 0 and 0.
void FindSessionTimes(std::string_view symbol, int32_t* start, int32_t* end);
// False and the outputs untouched for an index outside the list.
bool GetSessionTimes(int32_t index, int32_t* start, int32_t* end);
