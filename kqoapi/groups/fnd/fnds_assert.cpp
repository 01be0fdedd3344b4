/*
 * Routes failed checks to one process-wide handler held in an atomic, which aborts by default.
 * Public replacement is refused once the lock is set, while the scope guard bypasses the lock.
 * Whether execution continues after a failed check depends on whether the handler returns.
 */
#include "kqoapi/groups/fnd/fnds_assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "kqoapi/groups/fnd/fnds_logicerror.h"

namespace OstraneLP {
namespace {

std::atomic<fnds_Assert::Handler> s_handler{&fnds_Assert::failAbort};
// Nothing clears this once set, so the lock lasts for the life of the process.
std::atomic<bool> s_locked{false};

void printFailure(const char* text, const char* file, int line) {
    // A null or empty file with a line of 0 selects the short form; an empty file with a line
    // prints "*".
    const bool hasFile = file != nullptr && *file != '\0';
    if (hasFile || line != 0) {
        std::printf("Assertion failed: %s, file %s, line %d\n", text, hasFile ? file : "*", line);
    } else {
        std::printf("Assertion failed: %s\n", text);
    }
    // abort need not flush stdio buffers, so the report could be lost without this.
    std::fflush(stdout);
}

}  // namespace

int fnds_Assert::setAssertHandler(Handler handler) {
    if (s_locked.load()) return 1;
    s_handler.store(handler);
    return 0;
}

void fnds_Assert::lockAssertHandler() {
    s_locked.store(true);
}

fnds_Assert::Handler fnds_Assert::assertHandler() {
    return s_handler.load();
}

void fnds_Assert::invokeHandler(const char* text, const char* file, int line) {
    s_handler.load()(text, file, line);
}

void fnds_Assert::failAbort(const char* text, const char* file, int line) {
    printFailure(text, file, line);
    std::abort();
}

void fnds_Assert::failThrow(const char* text, const char* file, int line) {
    printFailure(text, file, line);
    // Throwing now would terminate the process anyway; returning instead would
    // let the caller run on past a broken precondition. Abort with the report
    // already printed.
    if (std::uncaught_exceptions() > 0) std::abort();
    throw fnds_LogicError(text, file, line);
}

// Returns, so the caller runs on past the failed check.
void fnds_Assert::failNoop(const char*, const char*, int) {}

void fnds_Assert::stlSafeModeFailure() {
    invokeHandler("STL safe-mode failure", nullptr, 0);
}

void fnds_Assert::replaceHandler(Handler handler) {
    s_handler.store(handler);
}

// The previous handler is saved before the new one goes in. The change is seen by every thread,
// and nested guards must end in reverse order to restore correctly.
fnds_AssertHandlerGuard::fnds_AssertHandlerGuard(fnds_Assert::Handler handler)
    : d_previous(fnds_Assert::assertHandler()) {
    fnds_Assert::replaceHandler(handler);
}

fnds_AssertHandlerGuard::~fnds_AssertHandlerGuard() {
    fnds_Assert::replaceHandler(d_previous);
}

}  // namespace OstraneLP
