/*
 * Checks the automation layer from the outside: native C++ classes are described by tables from
 * ClassBuilder, and calls made by member name are converted, run and turned into a Variant or an
 * error status. Pen is an object reached directly, Series is one reached through a face that
 * outlives it, and Column is a second table for the type library. Most tests go through CallText,
 * which folds result or error into one string, so a single comparison covers the type, the value
 * and the message. The later tests look at the tables themselves: declarations they refuse, the
 * type library and function list built from them, type names and Guid text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "enable/automation/class_builder.h"
#include "enable/automation/face.h"
#include "enable/automation/type_library.h"
#include "enable/tests/value_support.h"

namespace enable {
namespace {

// Goes into Series's table as its DetachedNumber and is compared exactly once the Series is gone,
// so both uses must share this constant.
constexpr double kInvalid = 2.2250738585072014e-308;

// An automation class of its own (a Dispatch), with a member of every kind the table knows.
class Pen : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    Pen() : Dispatch(AutomationClass()) {}

    // The 16-bit type sets the limits the tests probe: a Put of 32768 is refused with Overflow,
    // while -32768 is stored.
    std::int16_t Width() const { return m_width; }
    void SetWidth(std::int16_t width) { m_width = width; }
    Color PenColor() const { return m_color; }
    void SetPenColor(Color color) { m_color = color; }
    std::string Name() const { return "pen"; }
    // The factor stays 2 when none is given, so 3 gives 6, and 12 with a factor of 4. An argument
    // left off the end and an explicit Missing both take this path.
    double Scale(double value, const Variant& factor) {
        double f = 2;
        if (!factor.IsMissing()) ToDouble(factor, f);
        return value * f;
    }
    // Plain references make both parameters by-reference ones in the table, which is what lets the
    // call write the swapped values back to the script's variables.
    void Swap(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }
    // The Result carries either the number or a Status with the function's own message, so Root(4)
    // reads "Double 2" and Root(-4) reads "5 no root of -4".
    Result<double> Root(double x) {
        if (x < 0) return Status(ErrorCode::InvalidProcedureCall, "no root of " + FormatText(x));
        return std::sqrt(x);
    }
    // The numbers are ignored; the method serves as a case with an object result and an optional
    // last parameter.
    ObjectRef MA(std::int16_t, std::int16_t, const Variant&) { return MakeObject<Pen>(); }
    // Day 36526 is 1 January 2000, so an offset of 1 gives 36525, shown as 12/31/1999.
    ScriptDate BarDate(std::int32_t offset) { return {36526.0 - offset}; }
    // Has no result to check, so the counter is the proof that the call reached the object.
    void Touch() { ++touched; }
    // The cast gives null for Nothing and for objects of another class alike, so both answer False
    // instead of failing.
    bool IsPen(const ObjectRef& other) { return AutomationCast<Pen>(other) != nullptr; }

    int touched = 0;

private:
    // Goes through the Variant text conversion so that the message shows -4 as a script would,
    // without trailing decimals.
    static std::string FormatText(double x) {
        std::string text;
        ToText(Variant::Double(x), text);
        return text;
    }
    std::int16_t m_width = 1;
    Color m_color{0};
};

// The order of the entries fixes the member ids, starting at 1 for Width and ending at 10 for
// IsPen. Tests below rely on it by id and by position, so a new entry belongs at the end, together
// with an update of the expected counts and function list.
const ClassInfo& Pen::AutomationClass() {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid for objects and type libraries that refer to it.
    static const ClassInfo info =
        ClassBuilder<Pen>("Pen", "IPen")
            .Property<&Pen::Width, &Pen::SetWidth>("Width", "the pen's width")
            .Property<&Pen::PenColor, &Pen::SetPenColor>("PenColor", "a COLORREF")
            .ReadOnlyProperty<&Pen::Name>("Name", "the pen's name")
            .Method<&Pen::Scale>("Scale", {"Value", Optional("Factor")}, "Scale(1)")
            .Method<&Pen::Swap>("Swap", {"A", "B"}, "Swap a, b")
            .Method<&Pen::Root>("Root", {"X"}, "Root(2)")
            .Method<&Pen::MA>("MA", {"Length", "Offset", Optional("Src")}, "MA(10,0)")
            .Method<&Pen::BarDate>("BarDate", {"Offset"}, "BarDate(0)")
            .Method<&Pen::Touch>("Touch", {}, "Touch")
            .Method<&Pen::IsPen>("IsPen", {"Other"}, "IsPen(x)")
            .Build();
    return info;
}

// A host object that scripts reach through a face and that its owner deletes when it likes.
class Series {
public:
    static const ClassInfo& AutomationClass();

    // An offset of 1 gives 101 while the Series lives, clearly different from the detached number
    // the same call gives afterwards.
    double GetValue(std::int32_t offset) const { return 100.0 + offset; }
    ObjectRef Source() { return MakeObject<Pen>(); }
    std::int16_t Decimal() const { return m_decimal; }
    void SetDecimal(std::int16_t decimal) { m_decimal = decimal; }
    // True on purpose for the test: a detached face answers False, so the two states can be told
    // apart.
    bool Visible() const { return true; }
    // A Sub that may fail.
    Status Clear(std::int32_t offset) {
        // The check comes before the count, so a refused call leaves cleared unchanged.
        if (offset < 0) return Status(ErrorCode::InvalidProcedureCall, "no bar after the last");
        ++cleared;
        return {};
    }
    // Returns the one face that belongs to this Series, so repeated calls compare equal.
    ObjectRef Face() { return m_face.Get(); }

    int cleared = 0;

private:
    // Starts at a value other than 0, because 0 is what a detached face reports for this property.
    std::int16_t m_decimal = 4;
    // Keeps the owner's reference to the face. When the Series is destroyed this reference goes
    // too, and a face still held by a script stays alive but detached. Being the last member, it
    // is destroyed before the others.
    FaceHolder<Series> m_face{*this};
};

const ClassInfo& Series::AutomationClass() {
    // DetachedNumber applies to the Double result of GetValue; the Integer property Decimal falls
    // back to 0 and the object result of Source to Nothing.
    static const ClassInfo info = ClassBuilder<Series>("Series", "ISeries")
                                      .Method<&Series::GetValue>("GetValue", {"Offset"})
                                      .Method<&Series::Source>("Source", {})
                                      .Property<&Series::Decimal, &Series::SetDecimal>("Decimal")
                                      .Method<&Series::Clear>("Clear", {"Offset"})
                                      .ReadOnlyProperty<&Series::Visible>("Visible")
                                      .DetachedNumber(kInvalid)
                                      .Build();
    return info;
}

// The vector is the function's own copy, but a Variant::Reference in it still points at the
// caller's variable. The default kind, Get, serves for running methods as well as for reading
// properties.
Status Call(Dispatch& object, std::string_view name, std::vector<Variant> arguments,
            Variant& result, InvokeKind kind = InvokeKind::Get) {
    return object.InvokeByName(name, kind, arguments, result);
}

// Success reads as type and value, such as "Double 12", and failure as number and message, such as
// "6 Overflow". A Put or a method without a result reads "Empty".
std::string CallText(Dispatch& object, std::string_view name, std::vector<Variant> arguments,
                     InvokeKind kind = InvokeKind::Get) {
    Variant result;
    const Status status = Call(object, name, std::move(arguments), result, kind);
    if (!status.Ok()) return std::to_string(status.Number()) + " " + std::string(status.Text());
    return testing::Show(result);
}

TEST(AutomationTest, MembersAreFoundByNameInAnyCaseNumberedInTableOrder) {
    const ObjectRef pen = MakeObject<Pen>();
    EXPECT_EQ(pen->FindMember("Width"), 1);
    EXPECT_EQ(pen->FindMember("penCOLOR"), 2);
    EXPECT_EQ(pen->FindMember("ISPEN"), 10);
    EXPECT_EQ(pen->FindMember("Nope"), kUnknownMember);
    const auto members = pen->Class().Members();
    ASSERT_EQ(members.size(), 10u);
    // Ids count from 1 while the list counts from 0, so members[0] has id 1.
    for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(members[i].id, MemberId(i + 1));
}

TEST(AutomationTest, CallsConvertTheirArgumentsAndGiveTheirResults) {
    const ObjectRef object = MakeObject<Pen>();
    Dispatch& pen = *object;
    // The String "3" and the Integer 4 both become doubles before the product 12 is formed; the
    // lower-case name finds Scale.
    EXPECT_EQ(CallText(pen, "scale", {Variant::String("3"), Variant::Integer(4)}), "Double 12");
    EXPECT_EQ(CallText(pen, "Scale", {Variant::Double(3)}), "Double 6");
    EXPECT_EQ(CallText(pen, "Scale", {Variant::Double(3), Variant::Missing()}), "Double 6");
    // 3.5 is rounded to 4 on its way into the 16-bit property, not cut to 3, as the read that
    // follows shows.
    EXPECT_EQ(CallText(pen, "Width", {Variant::Double(3.5)}, InvokeKind::Put), "Empty");
    EXPECT_EQ(CallText(pen, "Width", {}), "Integer 4");
    EXPECT_EQ(CallText(pen, "Name", {}), "String 'pen'");
    EXPECT_EQ(CallText(pen, "BarDate", {Variant::Integer(1)}), "Date 12/31/1999");
    EXPECT_EQ(CallText(pen, "MA", {Variant::Integer(10), Variant::Integer(0)}), "Object Pen");
    EXPECT_EQ(CallText(pen, "Touch", {}), "Empty");
    // The cast holds because the object was made as a Pen above.
    EXPECT_EQ(static_cast<Pen&>(pen).touched, 1);

    // A reference argument is read through; Nothing reaches an object parameter as null.
    Variant slot = Variant::Double(2.0);
    EXPECT_EQ(CallText(pen, "Scale", {Variant::Reference(slot, RawTypeOf(VarType::Variant))}),
              "Double 4");
    EXPECT_EQ(CallText(pen, "IsPen", {Variant::Nothing()}), "Boolean False");
}

TEST(AutomationTest, ByReferenceArgumentsWriteBackToTheCallersVariables) {
    const ObjectRef pen = MakeObject<Pen>();
    Variant a = Variant::Long(1);
    Variant b = Variant::String("2");
    Variant result;
    // The first variable is declared Long and the second Variant. Swapping 1 and "2" therefore
    // leaves Long 2 in a, and b changes from a String to Long 1, since a Variant variable takes
    // the type written back.
    std::vector<Variant> arguments{Variant::Reference(a, RawTypeOf(VarType::Long)),
                                   Variant::Reference(b, RawTypeOf(VarType::Variant))};
    ASSERT_TRUE(pen->InvokeByName("Swap", InvokeKind::Get, arguments, result).Ok());
    EXPECT_EQ(testing::Show(a), "Long 2");
    EXPECT_EQ(testing::Show(b), "Long 1");

    // Values that are no variables are converted in and left alone.
    std::vector<Variant> values{Variant::Integer(5), Variant::Integer(6)};
    ASSERT_TRUE(pen->InvokeByName("Swap", InvokeKind::Get, values, result).Ok());
    EXPECT_EQ(testing::Show(values[0]), "Integer 5");

    // A value the caller's variable can't hold is an error of the call.
    Variant small = Variant::Integer(1);
    // 70000 fits the 32-bit parameter, so it converts in without trouble; it is the way back into
    // the Integer variable, whose largest value is 32767, that overflows.
    Variant large = Variant::Long(70000);
    std::vector<Variant> narrowing{Variant::Reference(small, RawTypeOf(VarType::Integer)),
                                   Variant::Reference(large, RawTypeOf(VarType::Long))};
    EXPECT_EQ(pen->InvokeByName("Swap", InvokeKind::Get, narrowing, result).Code(),
              ErrorCode::Overflow);
}

TEST(AutomationTest, BadCallsGiveStatusesWithTheFamilysMessages) {
    const ObjectRef object = MakeObject<Pen>();
    Dispatch& pen = *object;
    struct BadCall {
        const char* member;
        std::vector<Variant> arguments;
        InvokeKind kind;
        const char* expected;
    };
    // Too few arguments give 449 and too many give 450. Assigning to a read-only property or to a
    // method gives 438, the same as an unknown name. The Width rows include 32768, the first value
    // past the 16-bit range.
    const BadCall calls[] = {
        {"Nope", {}, InvokeKind::Get, "438 Object doesn't support this property or method"},
        {"Touch",
         {Variant::Integer(1)},
         InvokeKind::Get,
         "450 Wrong number of arguments or invalid property assignment"},
        {"Scale", {}, InvokeKind::Get, "449 Argument not optional"},
        {"Scale",
         {Variant::Missing(), Variant::Integer(1)},
         InvokeKind::Get,
         "449 Argument not optional"},
        {"Scale", {Variant::String("12abc")}, InvokeKind::Get, "13 Type mismatch"},
        {"Scale", {Variant::Null()}, InvokeKind::Get, "13 Type mismatch"},
        {"Scale", {Variant::Nothing()}, InvokeKind::Get, "13 Type mismatch"},
        {"IsPen", {Variant::Integer(1)}, InvokeKind::Get, "13 Type mismatch"},
        {"Width", {Variant::Long(40000)}, InvokeKind::Put, "6 Overflow"},
        {"Width", {Variant::Long(32768)}, InvokeKind::Put, "6 Overflow"},
        {"Width",
         {Variant::Integer(1), Variant::Integer(2)},
         InvokeKind::Put,
         "450 Wrong number of arguments or invalid property assignment"},
        {"Width", {Variant::Integer(1)}, InvokeKind::PutRef, "13 Type mismatch"},
        {"Name",
         {Variant::String("x")},
         InvokeKind::Put,
         "438 Object doesn't support this property or method"},
        {"Touch",
         {Variant::Integer(1)},
         InvokeKind::Put,
         "438 Object doesn't support this property or method"},
        {"Root", {Variant::Integer(-4)}, InvokeKind::Get, "5 no root of -4"},
        // Every parameter given in count, one of them left out.
        {"Root", {Variant::Missing()}, InvokeKind::Get, "449 Argument not optional"},
        {"Swap",
         {Variant::Integer(1), Variant::Missing()},
         InvokeKind::Get,
         "449 Argument not optional"},
        {"Swap", {Variant::Integer(1)}, InvokeKind::Get, "449 Argument not optional"},
    };
    // The rows share one pen, which works because each of them fails before it changes anything.
    for (const BadCall& call : calls)
        EXPECT_EQ(CallText(pen, call.member, call.arguments, call.kind), call.expected)
            << call.member;
    EXPECT_EQ(CallText(pen, "Root", {Variant::Integer(4)}), "Double 2");
    // The lowest 16-bit value is still accepted, the counterpart of the refused 32768 above.
    EXPECT_EQ(CallText(pen, "Width", {Variant::Long(-32768)}, InvokeKind::Put), "Empty");
    EXPECT_EQ(CallText(pen, "Width", {}), "Integer -32768");

    // Filled beforehand so that the check for Empty proves a failed call clears the result instead
    // of leaving an old value in it.
    Variant result = Variant::Integer(9);
    // Pen's ids end at 10, so 99 names no member; Invoke reports this itself, without the lookup
    // by name.
    EXPECT_EQ(pen.Invoke(99, InvokeKind::Get, {}, result).Code(), ErrorCode::MemberNotSupported);
    EXPECT_TRUE(result.IsEmpty());
}

TEST(AutomationTest, AColourLongTakesColorIgnoreByWrapping) {
    const ObjectRef object = MakeObject<Pen>();
    // 4294967295 is 2^32 - 1, beyond a signed Long, yet a colour accepts it by keeping the 32
    // bits. All bits set reads back as Long -1.
    EXPECT_EQ(CallText(*object, "PenColor", {Variant::Double(4294967295.0)}, InvokeKind::Put),
              "Empty");
    EXPECT_EQ(static_cast<Pen&>(*object).PenColor().value, 0xFFFFFFFFu);
    EXPECT_EQ(CallText(*object, "PenColor", {}), "Long -1");
    // One more needs a 33rd bit, so wrapping stops here and the call overflows.
    EXPECT_EQ(CallText(*object, "PenColor", {Variant::Double(4294967296.0)}, InvokeKind::Put),
              "6 Overflow");
}

TEST(AutomationTest, HostsTellTheirObjectsByClassNeverByCastingForeignOnes) {
    const ObjectRef pen = MakeObject<Pen>();
    Series series;
    const ObjectRef face = series.Face();
    EXPECT_EQ(face, series.Face());
    EXPECT_EQ(AutomationCast<Pen>(pen), static_cast<Pen*>(pen.Get()));
    // The cast sees through the face and gives the address of the Series itself, not of the face
    // object.
    EXPECT_EQ(AutomationCast<Series>(face), &series);
    EXPECT_EQ(AutomationCast<Pen>(face), nullptr);
    EXPECT_EQ(AutomationCast<Series>(pen), nullptr);
    EXPECT_EQ(AutomationCast<Pen>(Variant::Nothing()), nullptr);
    EXPECT_EQ(AutomationCast<Pen>(Variant::Integer(3)), nullptr);
    EXPECT_EQ(CallText(*pen, "IsPen", {Variant::Object(face)}), "Boolean False");
    EXPECT_EQ(CallText(*pen, "IsPen", {Variant::Object(pen)}), "Boolean True");
}

TEST(AutomationTest, AScriptHoldingADetachedFaceReadsTheDetachedValuesAndReleasesSafely) {
    // Held by pointer so that the test can delete the Series halfway through while the face lives
    // on.
    auto series = std::make_unique<Series>();
    Variant held = Variant::Object(series->Face());
    // A plain reference that adds nothing to the count; it is valid only while held or the Series
    // keeps the face alive.
    Dispatch& face = *held.AsObject();
    EXPECT_EQ(CallText(face, "GetValue", {Variant::Integer(1)}), "Double 101");
    EXPECT_EQ(CallText(face, "Source", {}), "Object Pen");
    EXPECT_EQ(CallText(face, "Clear", {Variant::Integer(0)}), "Empty");
    EXPECT_EQ(CallText(face, "Clear", {Variant::Integer(-1)}), "5 no bar after the last");
    // Still 1 after two calls, because the one with -1 was refused.
    EXPECT_EQ(series->cleared, 1);
    // Clear returns a Status in C++, but the table treats that as success or failure only, so
    // scripts see a Sub without a result.
    EXPECT_EQ(face.Class().Member(face.FindMember("Clear"))->type, VarType::Void);
    EXPECT_EQ(face.ReferenceCount(), 2);  // the owner's and the script's

    series.reset();  // the owner deletes the object; the script still holds its face
    EXPECT_EQ(face.ReferenceCount(), 1);
    Variant result;
    // Uses Call instead of CallText so that the number can be compared exactly, not through its
    // text form.
    ASSERT_TRUE(Call(face, "GetValue", {Variant::Integer(1)}, result).Ok());
    EXPECT_EQ(result.AsDouble(), kInvalid);
    EXPECT_EQ(CallText(face, "Source", {}), "Nothing");
    EXPECT_EQ(CallText(face, "Decimal", {}), "Integer 0");
    // The assignment succeeds and has nowhere to go; scripts that still hold the face aren't
    // stopped by an error.
    EXPECT_EQ(CallText(face, "Decimal", {Variant::Integer(2)}, InvokeKind::Put), "Empty");
    // The same argument failed with error 5 before, so Empty here shows that the Series function
    // is no longer run.
    EXPECT_EQ(CallText(face, "Clear", {Variant::Integer(-1)}), "Empty");
    EXPECT_EQ(CallText(face, "Visible", {}), "Boolean False");
    EXPECT_EQ(AutomationCast<Series>(held), nullptr);
    // Names are still looked up in the class table after detaching, so an unknown member stays an
    // error.
    EXPECT_EQ(CallText(face, "Nope", {}), "438 Object doesn't support this property or method");
    held = Variant();  // the last reference goes; the sanitizers see any use after it
}

TEST(AutomationTest, TablesRefuseDeclarationsThatDontMatchTheirFunctions) {
    // Scale takes two parameters and only one is named.
    EXPECT_THROW(ClassBuilder<Pen>("P", "IP").Method<&Pen::Scale>("Scale", {"Value"}),
                 std::logic_error);
    // The offset is a plain 32-bit integer, which has no way to say it was left out; the optional
    // parameters in Pen's table are Variants.
    EXPECT_THROW(ClassBuilder<Pen>("P", "IP").Method<&Pen::BarDate>("BarDate", {Optional("X")}),
                 std::logic_error);
    // The names differ only in case, and lookup ignores case, so the second would clash with the
    // first.
    EXPECT_THROW(ClassBuilder<Pen>("P", "IP")
                     .Method<&Pen::Touch>("Touch", {})
                     .Method<&Pen::Touch>("TOUCH", {})
                     .Build(),
                 std::logic_error);
}

// A second library of functions, as the column scripts have beside the study scripts.
class Column : public Dispatch {
public:
    static const ClassInfo& AutomationClass() {
        // SCALE repeats Pen's Scale in another case. Its help text would appear in the function
        // list if the duplicate weren't dropped.
        static const ClassInfo info =
            ClassBuilder<Column>("Quote", "IQuote")
                .Method<&Column::SetValue>("SetValue", {"Value"}, "SetValue 0")
                .Method<&Column::Scale>("SCALE", {"X"}, "not listed twice")
                .Build();
        return info;
    }
    Column() : Dispatch(AutomationClass()) {}
    void SetValue(double) {}
    double Scale(double x) { return x; }
};

TEST(AutomationTest, TheTypeLibraryDescribesTheTablesAndListsTheFirstTypesFunctions) {
    // Parse gives an optional, dereferenced directly because both literals are well formed; the
    // braces around the text may be present or absent.
    const Guid quoteId = *Guid::Parse("2026635b-fdae-486e-8c84-5cd38f92e7e7");
    const Guid penId = *Guid::Parse("{00000000-0000-0000-0000-000000000001}");
    TypeLibrary library("PlotmereLib");
    // Pen comes before Column in the module, and that order decides whose Scale is listed.
    library.AddModule("ScriptFunctions", {&Pen::AutomationClass(), &Column::AutomationClass()})
        .AddInterface(Pen::AutomationClass(), penId, "a pen")
        .AddInterface(Column::AutomationClass(), quoteId);

    // The module and the two interfaces.
    ASSERT_EQ(library.Types().size(), 3u);
    EXPECT_EQ(library.Types()[0].kind, TypeKind::Module);
    EXPECT_EQ(library.Find("ipen")->help, "a pen");
    EXPECT_EQ(library.Find("IQuote")->id.ToString(), "2026635b-fdae-486e-8c84-5cd38f92e7e7");
    EXPECT_EQ(library.Find("IFoo"), nullptr);
    // Position 6 counts from 0, so this is the member with id 7.
    const MemberDescription& ma = library.Find("IPen")->members[6];
    EXPECT_EQ(ma.name, "MA");
    // The two flags are optional and by reference, in that order; Src alone is optional.
    EXPECT_EQ(ma.parameters, (std::vector<ParameterInfo>{{"Length", VarType::Integer, false, false},
                                                         {"Offset", VarType::Integer, false, false},
                                                         {"Src", VarType::Variant, true, false}}));
    // Position 4 is Swap, whose first parameter is a C++ reference.
    EXPECT_TRUE(library.Find("IPen")->members[4].parameters[0].byReference);
    EXPECT_EQ(library.Find("IPen")->members[0].kind, MemberKind::Property);

    // Functions follow table order, Pen's first. Pen's three properties are left out, as is
    // Column's SCALE, so only SetValue comes from the second table. Members without a result have
    // no "As" part.
    const std::vector<FunctionListEntry> expected = {
        {"Scale(Value , Factor) As Double", "Scale(1)"},
        {"Swap(A , B)", "Swap a, b"},
        {"Root(X) As Double", "Root(2)"},
        {"MA(Length , Offset , Src) As Object", "MA(10,0)"},
        {"BarDate(Offset) As Date", "BarDate(0)"},
        {"Touch()", "Touch"},
        {"IsPen(Other) As Bool", "IsPen(x)"},
        {"SetValue(Value)", "SetValue 0"},
    };
    EXPECT_EQ(FunctionListEntries(library), expected);
    EXPECT_TRUE(FunctionListEntries(TypeLibrary("Empty")).empty());
}

TEST(AutomationTest, ScriptTypeNamesFollowTheLow12BitsOfTheType) {
    // 0x4002 loses its high bit under the mask and becomes 2, Short. 4000 is below 4096, so the
    // mask leaves it whole and it has no name. Types without a script name give an empty text.
    const std::pair<int, const char*> cases[] = {
        {2, "Short"},  {3, "Long"},   {4, "Float"}, {5, "Double"}, {7, "Date"},
        {8, "String"}, {9, "Object"}, {11, "Bool"}, {16, "Char"},  {0x4002, "Short"},
        {12, ""},      {24, ""},      {4000, ""},   {6, ""},       {17, ""},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(ScriptTypeName(type), name) << type;
}

TEST(AutomationTest, GuidsReadAndWriteTheirTextForm) {
    const auto id = Guid::Parse("{2026635B-FDAE-486E-8C84-5CD38F92E7E7}");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->ToString(), "2026635b-fdae-486e-8c84-5cd38f92e7e7");
    // The first byte comes from the first two digits, so the bytes aren't in the Windows memory
    // layout, where the first group is stored low byte first.
    EXPECT_EQ(id->bytes[0], 0x20);
    // Upper case and braces are accepted on reading but not written, so the round trip compares
    // the values, not the texts.
    EXPECT_EQ(Guid::Parse(id->ToString()), id);
    // In order: no text, one digit short, an underscore in place of a hyphen, a letter that is no
    // hex digit, and an opening brace that is never closed.
    for (const char* bad :
         {"", "2026635b-fdae-486e-8c84-5cd38f92e7e", "2026635b_fdae-486e-8c84-5cd38f92e7e7",
          "2026635g-fdae-486e-8c84-5cd38f92e7e7", "{2026635b-fdae-486e-8c84-5cd38f92e7e7"}) {
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace enable
