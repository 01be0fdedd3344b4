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

}  // namespace
}  // namespace enable
