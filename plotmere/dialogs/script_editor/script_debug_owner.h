#pragma once

#include "enable/session/session.h"

// What the chart-script editor's debugger drives: the script study whose
// engine session it debugs. Its runs answer the debug results below.
class ScriptDebugOwner {
public:
    enum Result : int {
        kCompleted = 0,
        kNoDataSeries = 1,
        kNoSuchSub = 2,
        kRunFailed = 3,
        kStopped = 4,      // break mode
        kDataLoading = 5,  // a data source is still loading; nothing ran
    };

    virtual ~ScriptDebugOwner() = default;

    // Opens a session with the user's text added, not compiled, the editor
    // linked; false, with no session, when the engine refuses.
    virtual bool OpenDebugSession(enable::session::Editor& editor) = 0;
    // kNoSession when none is open.
    virtual enable::session::Handle DebugSession() const = 0;
    virtual Result DebugInitialize() = 0;
    // Calculate over the bars not yet run, resuming after a bar that broke.
    virtual Result DebugCalculate() = 0;
    virtual void CloseDebugSession() = 0;
};
