#pragma once

#include <cstdint>
#include <string_view>

#include "enable/session/session.h"

// The engine operations the program calls to open, load, run and close a script's session, as
// one interface: the binding calls the engine only through it, so a test can watch the calls or
// make one fail. The default forwards each to the engine's session of the same name.
class ScriptEngine {
public:
    using Handle = enable::session::Handle;
    using Result = enable::session::Result;

    virtual ~ScriptEngine() = default;

    virtual Result Open(std::string_view engineName, Handle& session);
    virtual Result SetOption(Handle session, std::int32_t option, std::int32_t value);
    virtual Result SetUserData(Handle session, void* userData);
    virtual Result SetTypeLibrary(Handle session, const enable::TypeLibrary* library);
    virtual Result SetGlobalObject(Handle session, enable::ObjectRef object);
    virtual Result AddSource(Handle session, std::string_view text);
    virtual Result SetHostFunctionResolver(Handle session,
                                           enable::session::HostFunctionResolver resolver);
    virtual Result SetProgressCallback(Handle session, enable::session::ProgressCallback callback);
    virtual Result SetErrorHandler(Handle session, enable::session::ErrorHandler handler);
    virtual Result Compile(Handle session);
    virtual Result SetGlobal(Handle session, std::string_view name, std::int32_t value);
    virtual Result RunSub(Handle session, std::string_view name);
    virtual Result BindSub(Handle session, std::string_view name, enable::session::Binding& sub);
    virtual Result BindGlobal(Handle session, std::string_view name,
                              enable::session::Binding& global);
    virtual Result RunBoundSub(Handle session, const enable::session::Binding& sub);
    virtual Result SetBoundGlobal(Handle session, const enable::session::Binding& global,
                                  std::int32_t value);
    virtual Result RunBoundSubOverBars(Handle session, const enable::session::Binding& sub,
                                       const enable::session::Binding& global, std::int32_t first,
                                       std::int32_t end, enable::session::BarSteps& steps);
    virtual Result DebugSub(Handle session, std::string_view name);
    virtual Result Close(Handle session);
};

// The engine itself.
ScriptEngine& DefaultScriptEngine();
