#pragma once

#include "enable/session/session.h"

// What a debug run of a script study reports to the script editor.
enum class ScriptDebugResult : int {
    Completed = 0,
    NoDataSeries = 1,  // the chart has no data series
    NoSuchSub = 2,
    RunFailed = 3,
    Stopped = 4,      // break mode
    DataLoading = 5,  // a data source of the script is still loading; nothing ran
};

// The debug result of an engine result: break mode 4, a missing sub 2, every other failure 3
// (a failure never reads as completed), any other success 0.
ScriptDebugResult DebugResultOf(enable::session::Result result);
