#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "enable/syntax/source_position.h"
#include "enable/values/variant.h"

namespace enable {

// A runtime error as the family reports it: its number and message (Err.Number and
// Err.Description), the source Err.Raise named, and the statement it happened in.
struct RuntimeError {
    std::int32_t number = 0;
    std::string description;
    std::string source;
    SourcePosition position;
};

enum class RunOutcome : std::uint8_t {
    Completed,        // the procedure returned
    Failed,           // a runtime error no handler took; the run is over
    Stopped,          // break mode: at a breakpoint, a Stop or after a step; frames kept
    NoSuchProcedure,  // nothing of that name to run
    Busy,             // the instance is running (a nested run) or stopped in another run
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    RuntimeError error;       // Failed only
    SourcePosition position;  // Stopped: the statement the run stands at
};

// One frame of a stopped run, innermost first: the procedure and the statement it stands at.
struct StackEntry {
    std::string procedure;
    SourcePosition position;
};

// An expression evaluated by the debugger: its value and the value as text (numbers with up to
// 15 digits), or the error it ended in (ok false, text the message).
struct Evaluation {
    bool ok = false;
    Variant value;
    std::string text;
};

// Bounds on one run, so that no script hangs or crashes its host. Each ends the run with a
// runtime error at the statement it reached; On Error does not catch them.
struct RuntimeLimits {
    // Statements one call into the instance (a run, a continue, a step) may execute, the work
    // of statements on their data (arrays made or copied, texts made, copied or read) counted
    // as statements too, at one per kWorkBytesPerStatement bytes (memory_account.h).
    std::uint64_t statementBudget = 100'000'000;
    // Frames of script procedures on the stack at once ("Out of stack space" past it).
    int maxDepth = 4096;
    // Bytes of strings and arrays the script holds at once, its module variables' included
    // ("Out of memory" past it).
    std::size_t memoryBytes = std::size_t{512} << 20;
};

}  // namespace enable
