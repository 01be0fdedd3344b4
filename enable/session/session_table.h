#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enable/compiler/compiler.h"
#include "enable/runtime/instance.h"
#include "enable/session/session.h"

namespace enable::session {

// One session's state. Its compiled code is shared; everything here is its own.
struct SessionState {
    Handle handle = kNoSession;
    void* userData = nullptr;
    const TypeLibrary* typeLibrary = nullptr;
    ObjectRef globalObject;
    std::vector<std::string> units;
    HostFunctionResolver resolver = nullptr;
    ProgressCallback progress = nullptr;
    ErrorHandler errorHandler = nullptr;
    Editor* editor = nullptr;
    std::shared_ptr<const CompileResult> compiled;
    std::unique_ptr<Instance> instance;
    std::uint32_t program = 0;   // counts the running copies compiled; what bindings belong to
    std::string running;         // the procedure the current run started with
    bool breakpointsOn = false;  // the instance holds breakpoints (set for a debug call)
    int calls = 0;               // calls into the session in progress (nested through callbacks)
    bool closed = false;         // closed from inside a call; freed when the calls unwind
    // The bound procedure running names; -1 when a run by name set it.
    std::int32_t runningBound = -1;
};

// The sessions by handle. Handles count up from 1 and are not reused while the count lasts, so a
// stale handle finds nothing rather than another session.
class SessionTable {
public:
    static SessionTable& Get();

    Handle Add(std::unique_ptr<SessionState> state);
    // The open session of a handle, or null (closed or never opened).
    SessionState* Find(Handle handle);
    void Remove(Handle handle);

private:
    struct Impl;
    SessionTable();
    std::unique_ptr<Impl> m_impl;
};

// One call into a session from outside or from a callback: finds it, and frees it when the
// outermost call ends after a Close asked from inside.
class SessionCall {
public:
    explicit SessionCall(Handle handle);
    ~SessionCall();
    SessionCall(const SessionCall&) = delete;
    SessionCall& operator=(const SessionCall&) = delete;

    explicit operator bool() const { return m_state != nullptr; }
    SessionState& operator*() const { return *m_state; }
    SessionState* operator->() const { return m_state; }

private:
    SessionState* m_state;
};

}  // namespace enable::session
