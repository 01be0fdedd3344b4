/*
 * Exercises a script binding against the real script engine, with fakes standing in for the study
 * or column row that owns it. Each call the binding makes on the engine goes through a recording
 * subclass, which notes it and passes it on, so a test can compare both the order of calls and
 * what the script really did. A script acts on the fake host through automation objects, and the
 * tests then read the plain C++ fields behind them. A session has to be opened, then loaded, then
 * run, and an error leaves a flag that is read separately from its message. The dialog service and
 * the loaded type library are program-wide settings, so whoever sets one here also clears it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "enable/automation/class_builder.h"
#include "enable/automation/type_library.h"
#include "platform/ui/deferred_messages.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/engine/script_instance.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/script_prelude.h"

namespace {

namespace session = enable::session;

// The engine, with every call the binding makes written down in order.
class RecordingEngine : public ScriptEngine {
public:
    // A refusal is answered here without reaching the real engine, so no session exists behind the
    // empty handle. The attempt is logged first, which lets a test see that the binding tried once
    // and then made no further call.
    Result Open(std::string_view name, Handle& handle) override {
        Log("Open " + std::string(name));
        if (refuseOpen) {
            handle = session::kNoSession;
            return session::kInvalidArgument;
        }
        return ScriptEngine::Open(name, handle);
    }
    Result SetOption(Handle h, std::int32_t option, std::int32_t value) override {
        Log("SetOption " + std::to_string(option) + " " + std::to_string(value));
        return ScriptEngine::SetOption(h, option, value);
    }
    Result SetUserData(Handle h, void* data) override {
        Log("SetUserData");
        return ScriptEngine::SetUserData(h, data);
    }
    Result SetTypeLibrary(Handle h, const enable::TypeLibrary* library) override {
        Log("SetTypeLibrary");
        return ScriptEngine::SetTypeLibrary(h, library);
    }
    Result SetGlobalObject(Handle h, enable::ObjectRef object) override {
        Log("SetGlobalObject");
        return ScriptEngine::SetGlobalObject(h, std::move(object));
    }
    Result AddSource(Handle h, std::string_view text) override {
        // The binding adds two sources, the prelude at opening and the script at loading.
        // Comparing the text tells them apart in the log without writing whole scripts into it.
        Log(text == ScriptPrelude() ? "AddSource prelude" : "AddSource text");
        return ScriptEngine::AddSource(h, text);
    }
    Result SetHostFunctionResolver(Handle h, session::HostFunctionResolver resolver) override {
        Log("SetHostFunctionResolver");
        return ScriptEngine::SetHostFunctionResolver(h, resolver);
    }
    Result SetProgressCallback(Handle h, session::ProgressCallback callback) override {
        // The callback is tried once with empty arguments before it is passed on, so the log shows
        // its answer as well as its registration. A null callback or an answer other than 0 is
        // logged as "?", which fails the comparison with the expected list.
        Log(callback && callback(h, nullptr, "", 0) == 0 ? "SetProgressCallback 0"
                                                         : "SetProgressCallback ?");
        return ScriptEngine::SetProgressCallback(h, callback);
    }
    Result SetErrorHandler(Handle h, session::ErrorHandler handler) override {
        Log("SetErrorHandler");
        return ScriptEngine::SetErrorHandler(h, handler);
    }
    Result Compile(Handle h) override {
        Log("Compile");
        return ScriptEngine::Compile(h);
    }
    Result SetGlobal(Handle h, std::string_view name, std::int32_t value) override {
        Log("SetGlobal " + std::string(name) + " " + std::to_string(value));
        return ScriptEngine::SetGlobal(h, name, value);
    }
    Result RunSub(Handle h, std::string_view name) override {
        Log("RunSub " + std::string(name));
        return ScriptEngine::RunSub(h, name);
    }
    Result DebugSub(Handle h, std::string_view name) override {
        Log("DebugSub " + std::string(name));
        return ScriptEngine::DebugSub(h, name);
    }
    Result Close(Handle h) override {
        Log("Close");
        return ScriptEngine::Close(h);
    }

    // Handing over the log also empties it, so a test can discard the calls of its setup and
    // compare only those that follow.
    std::string Take() { return std::exchange(calls, std::string()); }

    std::string calls;
    bool refuseOpen = false;

private:
    // The separator goes before every entry but the first, so the log reads as one list that can
    // be compared with a single string.
    void Log(const std::string& call) { calls += (calls.empty() ? "" : ", ") + call; }
};

// A field as a script sees it. Value is exported through the getter and setter, so a script's
// "f.Value = 42" ends up in the public member that the test reads.
class FakeField : public enable::Dispatch {
public:
    static const enable::ClassInfo& AutomationClass() {
        // The class description is built on the first call and shared by all later objects. The
        // constructor hands it to the base class, so it has to outlive each of them, which a
        // function static does.
        static const enable::ClassInfo info =
            enable::ClassBuilder<FakeField>("FieldScript", "IField")
                .Property<&FakeField::Value, &FakeField::SetValue>("Value")
                .Build();
        return info;
    }
    explicit FakeField(std::string name) : Dispatch(AutomationClass()), name(std::move(name)) {}
    double Value() const { return value; }
    void SetValue(double v) { value = v; }

    std::string name;
    double value = 0;
};

// The script-function object: Bars to write, and a hook the tests run from inside a script.
class FakeFunctions : public enable::Dispatch {
public:
    static const enable::ClassInfo& AutomationClass() {
        static const enable::ClassInfo info =
            enable::ClassBuilder<FakeFunctions>("Study", "IStudy")
                .Property<&FakeFunctions::Bars, &FakeFunctions::SetBars>("Bars")
                .Method<&FakeFunctions::Poke>("Poke", {})
                .Build();
        return info;
    }
    FakeFunctions() : Dispatch(AutomationClass()) {}
    std::int32_t Bars() const { return bars; }
    void SetBars(std::int32_t n) { bars = n; }
    // Called by name from a script, this runs the test's hook while the engine is still inside
    // that script. With no hook set it does nothing.
    void Poke() {
        if (poke) poke();
    }

    std::int32_t bars = 0;
    std::function<void()> poke;
};

// The owner's side of the binding: it supplies the global object and the fields, and receives the
// error colours. Both kinds of instance use it, though the tests look at the colours only for a
// column.
class FakeHost : public ScriptInstanceHost {
public:
    enable::ObjectRef ScriptFunctionObject() override { return functions; }
    enable::ObjectRef GetOrAddField(const std::string& name) override {
        // Looking up a new name inserts an empty reference, which the next line fills in place.
        // Asking again for the same name therefore gives the same object, with its value kept.
        enable::ObjectRef& field = fields[name];
        if (!field) field = enable::MakeObject<FakeField>(name);
        return field;
    }
    void SetErrorColors(platform::ui::COLORREF text, platform::ui::COLORREF cell) override {
        // Stored as decimal numbers, text colour first and cell colour second. The hook runs
        // afterwards, still inside the error callback, so a test can act on the instance from
        // there.
        colors = std::to_string(text) + " on " + std::to_string(cell);
        if (onError) onError();
    }
    FakeFunctions& Functions() { return *enable::AutomationCast<FakeFunctions>(functions); }
    FakeField& Field(const std::string& name) {
        // Unlike GetOrAddField this creates nothing: at() throws for a name no script has asked
        // for, so a test cannot mistake a fresh field for one the script wrote.
        return *enable::AutomationCast<FakeField>(fields.at(name));
    }

    enable::ObjectRef functions = enable::MakeObject<FakeFunctions>();
    std::map<std::string, enable::ObjectRef> fields;
    std::string colors;
    std::function<void()> onError;
};

// Message boxes as the user would have seen them.
class RecordingDialogs : public platform::ui::DialogService {
public:
    // Being constructed is enough to receive the boxes, and the destructor leaves no service set.
    // When two bindings are alive at once, the one made later is the registered one.
    RecordingDialogs() { platform::ui::SetDialogService(this); }
    ~RecordingDialogs() override { platform::ui::SetDialogService(nullptr); }
    int32_t MessageBox(QWidget*, const std::string& text, const std::string& caption,
                       uint32_t) override {
        boxes.push_back(caption + ": " + text);
        // The text is recorded before the hook runs, and the hook runs before the box is answered,
        // so it sees the state that holds while the box is up.
        if (onBox) onBox();
        return platform::ui::kIdOk;
    }

    std::vector<std::string> boxes;
    std::function<void()> onBox;
};

// Bars shows which globals were in place when each Sub ran. With INTERVAL 0 and CURRENTBAR -1,
// Initialize stores 0 and Calculate makes it 0 + -1 = -1.
constexpr std::string_view kScriptInstanceBars =
    "Sub Initialize()\n"
    "    Bars = INTERVAL\n"
    "End Sub\n"
    "Sub Calculate()\n"
    "    Bars = Bars + CURRENTBAR\n"
    "End Sub\n";

// One instance with everything it needs. The instance is declared last because its constructor is
// given the host and the engine; it is therefore built after them and destroyed before them, while
// they can still take its closing calls.
struct Binding {
    explicit Binding(ScriptInstance::Kind kind) : instance(kind, host, engine) {}

    RecordingEngine engine;
    FakeHost host;
    RecordingDialogs dialogs;
    ScriptInstance instance;
};

TEST(ScriptInstanceTest, StudyAndColumnSessionsAreOpenedLoadedRunAndClosedInOrder) {
    Binding study(ScriptInstance::Kind::Study);
    ASSERT_TRUE(study.instance.Open());
    ASSERT_TRUE(study.instance.Load(kScriptInstanceBars));
    EXPECT_EQ(study.instance.SetGlobal("INTERVAL", -1), session::kOk);
    EXPECT_EQ(study.instance.Run("Initialize"), session::kOk);
    // The prelude's INVALID is the program's missing value.
    std::array<char, session::kEvaluationTextSize> text{};
    enable::Variant invalid;
    // The evaluation goes straight to the session function and not through the recording engine,
    // so it adds no entry to the list compared below.
    ASSERT_EQ(session::Evaluate(study.instance.Handle(), "INVALID", text, invalid), session::kOk);
    EXPECT_EQ(invalid.AsDouble(), kNoValue);
    study.instance.Close();
    EXPECT_FALSE(study.instance.IsOpen());
    // INTERVAL is set here by the test itself, after Compile and before Initialize runs, so
    // Initialize copies -1 into Bars. No type library is set at this point, and the list has no
    // SetTypeLibrary entry.
    EXPECT_EQ(study.engine.Take(),
              "Open QPM Scripting, SetOption 1 1, SetUserData, SetGlobalObject, "
              "AddSource prelude, SetHostFunctionResolver, SetProgressCallback 0, "
              "SetErrorHandler, AddSource text, Compile, SetGlobal INTERVAL -1, "
              "RunSub Initialize, Close");
    EXPECT_EQ(study.host.Functions().bars, -1);

    // A column row gets no host functions, and its globals are set as soon as it has loaded.
    enable::TypeLibrary library("Plotmere");
    // The library is a local, so the program-wide pointer to it is cleared again before the test
    // ends. It is declared ahead of the column binding and so outlives the session that refers to
    // it.
    SetLoadedScriptTypeLibrary(&library);
    Binding column(ScriptInstance::Kind::Column);
    ASSERT_TRUE(column.instance.Open());
    ASSERT_TRUE(column.instance.Load(kScriptInstanceBars));
    EXPECT_EQ(column.instance.Run("Initialize"), session::kOk);
    EXPECT_EQ(column.instance.Run("Calculate"), session::kOk);
    EXPECT_EQ(session::TypeLibraryOf(column.instance.Handle()), &library);
    SetLoadedScriptTypeLibrary(nullptr);
    EXPECT_EQ(column.engine.Take(),
              "Open QPM Scripting, SetOption 1 1, SetUserData, SetTypeLibrary, SetGlobalObject, "
              "AddSource prelude, SetProgressCallback 0, SetErrorHandler, AddSource text, "
              "Compile, SetGlobal CURRENTBAR -1, SetGlobal INTERVAL 0, RunSub Initialize, "
              "RunSub Calculate");
    EXPECT_EQ(column.host.Functions().bars, -1);
}

TEST(ScriptInstanceTest, RefusedOpenKeepsNoInstanceAndTheNextRunTriesAgain) {
    Binding study(ScriptInstance::Kind::Study);
    study.engine.refuseOpen = true;
    EXPECT_FALSE(study.instance.Open());
    EXPECT_FALSE(study.instance.IsOpen());
    // Without a session Run reports the wrong state and Load fails and sets the error flag, both
    // without touching the engine: the log still holds the single Open. The later successful Load
    // clears the flag again.
    EXPECT_EQ(study.instance.Run("Initialize"), session::kWrongState);
    EXPECT_FALSE(study.instance.Load(kScriptInstanceBars));
    EXPECT_TRUE(study.instance.HasError());
    EXPECT_EQ(study.engine.Take(), "Open QPM Scripting");
    study.engine.refuseOpen = false;
    EXPECT_TRUE(study.instance.Open());
    EXPECT_TRUE(study.instance.Load(kScriptInstanceBars));
    EXPECT_FALSE(study.instance.HasError());
}

TEST(ScriptInstanceTest, TextThatDoesNotCompileClosesTheSessionAndSetsTheFlag) {
    for (const auto kind : {ScriptInstance::Kind::Study, ScriptInstance::Kind::Column}) {
        Binding binding(kind);
        ASSERT_TRUE(binding.instance.Open());
        // The handle is kept because the failed Load closes the session. Afterwards the old handle
        // must no longer lead to the instance, which the null user data shows.
        const session::Handle handle = binding.instance.Handle();
        binding.engine.Take();
        EXPECT_FALSE(binding.instance.Load("Sub Initialize()\n    x = (1\nEnd Sub\n"));
        EXPECT_TRUE(binding.instance.HasError());
        EXPECT_FALSE(binding.instance.IsOpen());
        EXPECT_EQ(session::UserData(handle), nullptr);
        EXPECT_EQ(binding.engine.Take(), "AddSource text, Compile, Close");
        // The compile error outlives its session: the message is queued after the close and
        // appears when the deferred messages are shown. A study gets one box, while a column keeps
        // only the flag.
        binding.instance.ShowPendingError();
        platform::ui::ShowDeferredMessages();
        if (kind == ScriptInstance::Kind::Study) {
            EXPECT_EQ(binding.dialogs.boxes, std::vector<std::string>{"Plotmere: Expected )"});
        } else {
            EXPECT_EQ(binding.dialogs.boxes, std::vector<std::string>{});
        }
    }
}

TEST(ScriptInstanceTest, HostFunctionsResolveInAnyCaseAndFindTheirHost) {
    EXPECT_TRUE(FindScriptHostFunction("OldUpdate"));
    EXPECT_TRUE(FindScriptHostFunction("oldupdate"));
    EXPECT_TRUE(FindScriptHostFunction("OLDGETFIELD"));
    EXPECT_FALSE(FindScriptHostFunction("OldGetFields"));
    EXPECT_FALSE(FindScriptHostFunction("GetField"));
    EXPECT_FALSE(FindScriptHostFunction(""));

    Binding study(ScriptInstance::Kind::Study);
    ASSERT_TRUE(study.instance.Open());
    ASSERT_TRUE(
        study.instance.Load("Sub Calculate()\n"
                            "    Set f = OLDGETFIELD(\"Signal\")\n"
                            "    If f Is Nothing Then Bars = -7 Else f.Value = 42\n"
                            "    If oldupdate(\"Signal\", 0, 1) Then Bars = Bars + 1\n"
                            "End Sub\n"));
    EXPECT_EQ(study.instance.Run("Calculate"), session::kOk);
    // OLDGETFIELD finds the host's field and the script writes 42 to it. oldupdate then answers
    // true, so Bars goes from 0 to 1.
    EXPECT_EQ(study.host.Field("Signal").value, 42);
    EXPECT_EQ(study.host.Functions().bars, 1);

    // Without a host OldUpdate answers false and OldGetField Nothing.
    session::SetUserData(study.instance.Handle(), nullptr);
    EXPECT_EQ(study.instance.Run("Calculate"), session::kOk);
    // The host is found through the session's user data, now null. Nothing sets Bars to -7, and a
    // false answer leaves it there; had OldUpdate answered true, it would be -6.
    EXPECT_EQ(study.host.Functions().bars, -7);

    Binding other(ScriptInstance::Kind::Study);
    ASSERT_TRUE(other.instance.Open());
    EXPECT_FALSE(other.instance.Load("Declare Function OldSetField App () As Long\n"));
}

TEST(ScriptInstanceTest, DebugResultsNameEveryEngineResult) {
    Binding study(ScriptInstance::Kind::Study);
    ASSERT_TRUE(study.instance.Open());
    ASSERT_TRUE(study.instance.Load("Sub Initialize()\n    Stop\nEnd Sub\n"));
    // The three calls depend on their order. A missing Sub leaves the session free, Initialize
    // then halts at its Stop statement, and the paused run makes the next call fail.
    EXPECT_EQ(study.instance.DebugRun("Calculate"), ScriptDebugResult::NoSuchSub);
    EXPECT_EQ(study.instance.DebugRun("Initialize"), ScriptDebugResult::Stopped);
    EXPECT_EQ(study.instance.DebugRun("Initialize"), ScriptDebugResult::RunFailed);  // busy

    // The rows with a bare 1 and -1 cover results given without a named constant: 1 counts as
    // completed and -1 as failed.
    const std::pair<session::Result, ScriptDebugResult> table[] = {
        {session::kOk, ScriptDebugResult::Completed},
        {1, ScriptDebugResult::Completed},
        {session::kNoSuchSub, ScriptDebugResult::NoSuchSub},
        {session::kRunFailed, ScriptDebugResult::RunFailed},
        {session::kBreakMode, ScriptDebugResult::Stopped},
        {session::kCompileFailed, ScriptDebugResult::RunFailed},
        {session::kInvalidHandle, ScriptDebugResult::RunFailed},
        {-1, ScriptDebugResult::RunFailed},
    };
    for (const auto& [result, expected] : table) EXPECT_EQ(DebugResultOf(result), expected);
}

TEST(ScriptInstanceTest, StudyErrorSetsTheFlagAtOnceAndShowsItsMessageOnlyWhenAsked) {
    Binding study(ScriptInstance::Kind::Study);
    ASSERT_TRUE(study.instance.Open());
    ASSERT_TRUE(
        study.instance.Load("Sub Calculate()\n"
                            "    Poke\n"
                            "    x = 1 / CURRENTBAR\n"
                            "End Sub\n"));
    // Both start with the value the test does not expect, so a hook that failed to run would be
    // noticed.
    bool flagInsideRun = true;
    session::Result nested = session::kOk;
    // Poke comes before the division, so the flag is still clear when it is read. The nested Run
    // is turned away as busy, and the outer run carries on to the division and fails there.
    // CURRENTBAR was not set by the test, and dividing by it gives the error.
    study.host.Functions().poke = [&] {
        flagInsideRun = study.instance.HasError();
        nested = study.instance.Run("Calculate");
    };
    EXPECT_EQ(study.instance.Run("Calculate"), session::kRunFailed);
    EXPECT_EQ(nested, session::kBusy);
    EXPECT_FALSE(flagInsideRun);
    EXPECT_TRUE(study.instance.HasError());
    EXPECT_TRUE(study.dialogs.boxes.empty());

    // The box waits until the caller has returned (a calculation inside a series notice):
    // by then the flag is set.
    study.dialogs.onBox = [&] { EXPECT_TRUE(study.instance.HasError()); };
    // Asking twice queues one message: after both requests and one round of deferred messages
    // there is a single box.
    study.instance.ShowPendingError();
    study.instance.ShowPendingError();
    EXPECT_TRUE(study.dialogs.boxes.empty());
    platform::ui::ShowDeferredMessages();
    EXPECT_EQ(study.dialogs.boxes, std::vector<std::string>{"Plotmere: Division by zero"});

    // A new text starts over on a new session, without the flag.
    study.instance.Close();
    ASSERT_TRUE(study.instance.Open());
    EXPECT_TRUE(study.instance.Load("Sub Calculate()\nEnd Sub\n"));
    EXPECT_FALSE(study.instance.HasError());
}

TEST(ScriptInstanceTest, ColumnErrorPaintsTheRowAndMayCloseTheSessionFromInsideTheCallback) {
    Binding column(ScriptInstance::Kind::Column);
    ASSERT_TRUE(column.instance.Open());
    ASSERT_TRUE(column.instance.Load("Sub Calculate()\n    x = 1 / 0\nEnd Sub\n"));
    // The failing run sets the flag and passes the colours to the host before it returns, so both
    // can be checked straight away.
    EXPECT_EQ(column.instance.Run("Calculate"), session::kRunFailed);
    EXPECT_TRUE(column.instance.HasError());
    EXPECT_EQ(column.host.colors, "16777215 on 255");
    column.instance.ShowPendingError();
    EXPECT_TRUE(column.dialogs.boxes.empty());

    // The row resets from inside the error callback: the session goes once the run has unwound.
    const session::Handle handle = column.instance.Handle();
    column.host.onError = [&] { column.instance.Close(); };
    EXPECT_EQ(column.instance.Run("Calculate"), session::kRunFailed);
    EXPECT_FALSE(column.instance.IsOpen());
    EXPECT_EQ(session::UserData(handle), nullptr);
    EXPECT_TRUE(column.instance.Open());
}

}  // namespace
