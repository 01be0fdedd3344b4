/*
 * Hands each engine call on to the session function of the same name and returns its result
 * unchanged, so checking for failure is left to the caller. The methods keep nothing between
 * calls: the handle that Open fills in says which session a later call means, until Close. Subs
 * and globals can be reached by name, or through bindings, which BindSub and BindGlobal have to
 * fill before the bound calls can use them.
 */
#include "plotmere/scripting/engine/script_engine.h"

#include <utility>

namespace session = enable::session;

ScriptEngine::Result ScriptEngine::Open(std::string_view engineName, Handle& handle) {
    return session::Open(engineName, handle);
}

ScriptEngine::Result ScriptEngine::SetOption(Handle handle, std::int32_t option,
                                             std::int32_t value) {
    return session::SetOption(handle, option, value);
}

// The pointer goes on as it is; nothing here copies or frees what it points to.
ScriptEngine::Result ScriptEngine::SetUserData(Handle handle, void* userData) {
    return session::SetUserData(handle, userData);
}

ScriptEngine::Result ScriptEngine::SetTypeLibrary(Handle handle,
                                                  const enable::TypeLibrary* library) {
    return session::SetTypeLibrary(handle, library);
}

// Taken by value and moved on, so a caller that moves its reference in passes it through without
// an extra one being made.
ScriptEngine::Result ScriptEngine::SetGlobalObject(Handle handle, enable::ObjectRef object) {
    return session::SetGlobalObject(handle, std::move(object));
}

ScriptEngine::Result ScriptEngine::AddSource(Handle handle, std::string_view text) {
    return session::AddSource(handle, text);
}

ScriptEngine::Result ScriptEngine::SetHostFunctionResolver(Handle handle,
                                                           session::HostFunctionResolver resolver) {
    return session::SetHostFunctionResolver(handle, resolver);
}

ScriptEngine::Result ScriptEngine::SetProgressCallback(Handle handle,
                                                       session::ProgressCallback callback) {
    return session::SetProgressCallback(handle, callback);
}

ScriptEngine::Result ScriptEngine::SetErrorHandler(Handle handle, session::ErrorHandler handler) {
    return session::SetErrorHandler(handle, handler);
}

ScriptEngine::Result ScriptEngine::Compile(Handle handle) {
    return session::Compile(handle);
}

ScriptEngine::Result ScriptEngine::SetGlobal(Handle handle, std::string_view name,
                                             std::int32_t value) {
    return session::SetGlobal(handle, name, value);
}

ScriptEngine::Result ScriptEngine::RunSub(Handle handle, std::string_view name) {
    return session::RunSub(handle, name);
}

ScriptEngine::Result ScriptEngine::BindSub(Handle handle, std::string_view name,
                                           session::Binding& sub) {
    return session::BindSub(handle, name, sub);
}

ScriptEngine::Result ScriptEngine::BindGlobal(Handle handle, std::string_view name,
                                              session::Binding& global) {
    return session::BindGlobal(handle, name, global);
}

ScriptEngine::Result ScriptEngine::RunBoundSub(Handle handle, const session::Binding& sub) {
    return session::RunBoundSub(handle, sub);
}

ScriptEngine::Result ScriptEngine::SetBoundGlobal(Handle handle, const session::Binding& global,
                                                  std::int32_t value) {
    return session::SetBoundGlobal(handle, global, value);
}

// Needs both bindings made beforehand, sub by BindSub and global by BindGlobal. They have the same
// type, so the compiler won't notice if the two are swapped.
ScriptEngine::Result ScriptEngine::RunBoundSubOverBars(Handle handle, const session::Binding& sub,
                                                       const session::Binding& global,
                                                       std::int32_t first, std::int32_t end,
                                                       session::BarSteps& steps) {
    return session::RunBoundSubOverBars(handle, sub, global, first, end, steps);
}

ScriptEngine::Result ScriptEngine::DebugSub(Handle handle, std::string_view name) {
    return session::DebugSub(handle, name);
}

// The handle comes by value: the caller's own copy keeps its old number afterwards and mustn't be
// used again.
ScriptEngine::Result ScriptEngine::Close(Handle handle) {
    return session::Close(handle);
}

ScriptEngine& DefaultScriptEngine() {
    // Made on the first call, once even with several threads, and then shared by all callers.
    // Sharing works because the methods above keep no session data in the object.
    static ScriptEngine engine;
    return engine;
}
