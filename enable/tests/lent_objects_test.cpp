// Member calls lend the object of a variable to the call instead of counting a reference to it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enable/automation/class_builder.h"
#include "enable/runtime/instance.h"
#include "enable/tests/run_support.h"

namespace enable {
namespace {

// A script's own object, held by nothing but the script's variables.
class Tag : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    Tag(std::string name, Instance*& instance)
        : Dispatch(AutomationClass()), m_name(std::move(name)), m_instance(instance) {}

    std::string Name(std::int16_t) const { return m_name; }
    bool Same(const ObjectRef& other) const { return other.Get() == this; }
    // The host sets the module variable "held" while the member runs, then reads the object.
    std::string Drop() {
        m_instance->SetGlobal("held", Variant::Long(0));
        return m_name;
    }

private:
    std::string m_name;
    Instance*& m_instance;
};

const ClassInfo& Tag::AutomationClass() {
    static const ClassInfo info = ClassBuilder<Tag>("Tag", "ITag")
                                      .Method<&Tag::Name>("Name", {"Unused"})
                                      .Method<&Tag::Same>("Same", {"Other"})
                                      .Method<&Tag::Drop>("Drop", {})
                                      .Build();
    return info;
}

// The global object: makes tags.
class Maker : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    Maker() : Dispatch(AutomationClass()) {}

    ObjectRef Make(const std::string& name) { return MakeObject<Tag>(name, instance); }

    Instance* instance = nullptr;
};

const ClassInfo& Maker::AutomationClass() {
    static const ClassInfo info =
        ClassBuilder<Maker>("Maker", "IMaker").Method<&Maker::Make>("Make", {"Name"}).Build();
    return info;
}

struct MakerRun {
    explicit MakerRun(std::string_view script) {
        const CompileOptions options{&Maker::AutomationClass(), {}};
        program = testing::CompileTexts({"", script}, options, error);
        if (!program) return;
        instance = std::make_unique<Instance>(program, maker, host);
        AutomationCast<Maker>(maker)->instance = instance.get();
    }
    std::string Run() { return testing::OutcomeText(instance->Run("Main")); }

    testing::RecordingHost host;
    ObjectRef maker = MakeObject<Maker>();
    std::string error;
    std::shared_ptr<const Program> program;
    std::unique_ptr<Instance> instance;
};

TEST(LentObjectsTest, AMemberCallReachesTheObjectItsVariableHeldWhenTheCallBegan) {
    // Arguments that run code (a script function setting the variable, a member call) come
    // after the object was taken; plain ones, a With's object and property reads lend it.
    MakerRun run(
        "Dim t As Object\n"
        "Function Swap()\n"
        "    Set t = Make(\"b\")\n"
        "    Swap = 1\n"
        "End Function\n"
        "Sub Main()\n"
        "    Set t = Make(\"a\")\n"
        "    Debug.Print t.Name(Swap())\n"
        "    Debug.Print t.Name(1 + 2)\n"
        "    Set u = t\n"
        "    Debug.Print t.Same(u); t.Same(Make(\"c\"))\n"
        "    With t\n"
        "        Debug.Print .Name(Swap()); .Same(t)\n"
        "    End With\n"
        "    Debug.Print t.Name(0)\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    EXPECT_EQ(run.Run(), "completed");
    ASSERT_EQ(run.host.lines.size(), 5u);
    EXPECT_EQ(run.host.lines[0], "a");
    EXPECT_EQ(run.host.lines[1], "b");
    EXPECT_EQ(run.host.lines[2], "TrueFalse");
    EXPECT_EQ(run.host.lines[3], "bFalse");
    EXPECT_EQ(run.host.lines[4], "b");
}

TEST(LentObjectsTest, AnObjectItsHostReleasesDuringItsOwnCallLivesUntilTheRunEnds) {
    // The variable held the only reference; the sanitizers see any use of the freed object.
    MakerRun run(
        "Dim held As Variant\n"
        "Sub Main()\n"
        "    Set held = Make(\"kept\")\n"
        "    Debug.Print held.Drop()\n"
        "    Debug.Print held\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    EXPECT_EQ(run.Run(), "completed");
    ASSERT_EQ(run.host.lines.size(), 2u);
    EXPECT_EQ(run.host.lines[0], "kept");
    EXPECT_EQ(run.host.lines[1], " 0 ");
}

TEST(LentObjectsTest, CallSitesFollowTheirObjectsAndArgumentsFromRunToRun) {
    // The same call sites run again and again: the object a variable holds and the kinds of the
    // arguments change between runs, and each run gives what a call resolved afresh would.
    MakerRun run(
        "Dim t As Variant\n"
        "Dim arg As Variant\n"
        "Dim omit As Boolean\n"
        "Sub Main()\n"
        "    If omit Then Show Else Show arg\n"
        "End Sub\n"
        "Sub Show(Optional x)\n"
        "    Debug.Print Make(x).Name(x) & t.Name(x)\n"
        "End Sub\n");
    ASSERT_TRUE(run.instance) << run.error;
    const auto tag = [&](const char* name) {
        return Variant::Object(MakeObject<Tag>(name, AutomationCast<Maker>(run.maker)->instance));
    };
    struct Case {
        const char* what;
        Variant object;
        Variant argument;
        bool omitted;
        std::string outcome;
    };
    const Case cases[] = {
        {"a tag, a Long", tag("a"), Variant::Long(1), false, "1a"},
        {"another tag, an Integer", tag("b"), Variant::Integer(7), false, "7b"},
        {"a Double rounded for the Integer", tag("c"), Variant::Double(2.5), false, "2.5c"},
        {"text where a number is wanted", tag("d"), Variant::String("x"), false,
         "error 13 'Type mismatch' at 1:8:5"},
        {"a number too large", tag("e"), Variant::Long(70000), false,
         "error 6 'Overflow' at 1:8:5"},
        {"no argument", tag("f"), Variant::Long(1), true,
         "error 449 'Argument not optional' at 1:8:5"},
        {"Nothing as the argument", tag("g"), Variant::Nothing(), false,
         "error 13 'Type mismatch' at 1:8:5"},
        {"Nothing as the object", Variant::Nothing(), Variant::Long(1), false,
         "error 91 'Object variable or With block variable not set' at 1:8:5"},
        {"an object of another class", Variant::Object(run.maker), Variant::Long(1), false,
         "error 438 'Object doesn't support this property or method' at 1:8:5"},
        {"no object", Variant::Long(5), Variant::Long(1), false,
         "error 424 'Object required' at 1:8:5"},
        {"a tag again", tag("h"), Variant::Integer(3), false, "3h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(run.instance->SetGlobal("t", c.object).Ok());
        ASSERT_TRUE(run.instance->SetGlobal("arg", c.argument).Ok());
        ASSERT_TRUE(run.instance->SetGlobal("omit", Variant::Boolean(c.omitted)).Ok());
        run.host.lines.clear();
        const std::string outcome = run.Run();
        EXPECT_EQ(
            outcome == "completed" && !run.host.lines.empty() ? run.host.lines.back() : outcome,
            c.outcome);
    }
}

}  // namespace
}  // namespace enable
