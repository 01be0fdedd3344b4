/*
 * Turns an engine result into a debug result, testing the two special codes before the general
 * failure test can claim them.
 */
#include "plotmere/scripting/engine/script_debug_result.h"

namespace session = enable::session;

ScriptDebugResult DebugResultOf(session::Result result) {
    if (result == session::kBreakMode) return ScriptDebugResult::Stopped;
    if (result == session::kNoSuchSub) return ScriptDebugResult::NoSuchSub;
    if (session::Failed(result)) return ScriptDebugResult::RunFailed;
    return ScriptDebugResult::Completed;
}
