// Scripts reading and writing the objects they receive: output fields, price
// and indicator sources and quotes, and what a script still holding one reads
// once its owner has let it go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enable/automation/class_builder.h"
#include "enable/automation/type_library.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/scripting/engine/script_instance.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_object_types.h"
#include "plotmere/scripting/objects/script_quote.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/study_test.h"
#include "zeb/fake/fake_adapter.h"

using namespace study_kit;

namespace {

// What a test script calls: the objects the test hands it and a line of
// notes it writes.
class Objects : public enable::Dispatch {
public:
    // Built once, on the first call, and shared by the Objects made later, since the local is
    // static. The strings are the names a script uses: `Prices()` in the text ends up in
    // Objects::Prices, and Note takes one argument, named Text.
    static const enable::ClassInfo& AutomationClass() {
        static const enable::ClassInfo info = enable::ClassBuilder<Objects>("Study", "IStudy")
                                                  .Method<&Objects::Prices>("Prices", {})
                                                  .Method<&Objects::Average>("Average", {})
                                                  .Method<&Objects::Out>("Out", {})
                                                  .Method<&Objects::Quote>("Quote", {})
                                                  .Method<&Objects::Note>("Note", {"Text"})
                                                  .Build();
        return info;
    }
    Objects() : Dispatch(AutomationClass()) {}

    // Hands out a copy of the reference, so the object lives as long as the script or the test
    // still holds one.
    enable::ObjectRef Prices() { return prices; }
    enable::ObjectRef Average() { return average; }
    enable::ObjectRef Out() { return out; }
    enable::ObjectRef Quote() { return quote; }
    // The separator goes in only when something is already there: notes "a" and then "b" read "a |
    // b". The expected strings in the tests count on this exact spacing.
    void Note(const std::string& text) { notes += (notes.empty() ? "" : " | ") + text; }

    enable::ObjectRef prices, average, out, quote;
    std::string notes;
};

class Host : public ScriptInstanceHost {
public:
    enable::ObjectRef ScriptFunctionObject() override { return functions; }
    // Dereferences the cast at once, so `functions` has to hold an Objects, as its initializer
    // below makes sure.
    Objects& Functions() { return *enable::AutomationCast<Objects>(functions); }

    enable::ObjectRef functions = enable::MakeObject<Objects>();
};

// A price source over the chart's 30 bars with a 3-bar average on its close,
// an output field of 40 slots, and a script study's engine instance.
class ScriptObjects : public StudyTest {
protected:
    // The order matters. The bars are loaded before the price source is made from the chart's
    // subscription, the average needs the price source's default field, and it is added as a
    // dependent before the price source is told of the load, so it is already known when the bars
    // are taken up.
    ScriptObjects() {
        chart.Load(MakeSyntheticBars(30, 12), 30);
        CChartData& data = chart.Data();
        price = std::make_unique<CScriptPriceSource>(data.subscriber, data.subscriptionId, false);
        average = std::make_unique<CScriptMASource>(*price->GetDefaultField(), 3, 0, 0);
        price->AddDependent(average.get());
        price->OnSeriesLoaded(data.subscriptionId);
        // 30 slots for the bars and 10 beyond them make the 40. The room past the last bar lets a
        // script write ahead of its current bar.
        outSeries.Reserve(30, 10);
        outSeries.ClearTail();
        Objects& objects = host.Functions();
        objects.prices = ScriptSourceFace::Of(*price);
        objects.average = ScriptSourceFace::Of(*average);
        objects.out = ScriptFieldFace::Of(outField);
    }

    // Runs the text's Calculate with every source on the bar of the chart's
    // bar; the notes it wrote, or the error.
    std::string Calculate(std::string_view text, int32_t bar) {
        // The price source is placed by date and the output field by bar index, both meaning the
        // same bar. The average isn't placed here, yet its value at offset 0 is expected to be
        // that of the same bar.
        price->SetCurrentBar(chart.Series()->GetDate(bar));
        outField.SetCurrentBar(bar);
        // Cleared before each run so that the returned notes belong to this run alone.
        host.Functions().notes.clear();
        // The instance is opened once and kept, while the text is loaded again on each call. A
        // test that needs script variables to last from one run to the next therefore calls
        // instance.Run itself.
        if (!instance.IsOpen() && !instance.Open()) return "no instance";
        if (!instance.Load(text)) return "does not compile";
        if (instance.Run("Calculate") < 0) return "failed";
        return host.Functions().notes;
    }
    // Takes a bar's index from the start of the series, unlike the script's GetValue, which takes
    // an offset back from the current bar.
    double Close(int32_t bar) const { return price->GetDefaultField()->GetValue(bar); }

    // Members are destroyed in reverse order, so the average goes before the price source whose
    // field it was built on. Keep this order.
    std::unique_ptr<CScriptPriceSource> price;
    std::unique_ptr<CScriptMASource> average;
    // Declared before outField, which holds a pointer to it.
    CSeries outSeries{"Out"};
    CScriptField outField{&outSeries, 0, nullptr};
    // Declared before the instance, which is given the host by reference and so is destroyed
    // first.
    Host host;
    ScriptInstance instance{ScriptInstance::Kind::Study, host};
};

// Uses the engine's own conversion, so an expected number has the same digits as the one the
// script joined into its note.
std::string Text(double value) {
    std::string text;
    enable::ToText(enable::Variant::Double(value), text);
    return text;
}

TEST_F(ScriptObjects, ScriptsReadSourcesAndWriteAndStyleTheirOutputs) {
    // Offsets count back from the current bar 25: offset 1 is bar 24 and -4 is bar 29, the last
    // one, which is also what p.Value reads. Offset 26 would be bar -1 and -5 bar 30, so both give
    // INVALID. Field names ignore case, and the number 7 or an empty name brings the default
    // field.
    const std::string notes = Calculate(
        "Sub Calculate()\n"
        "    Set p = Prices()\n"
        "    Set c = p.GetField(\"Close\")\n"
        "    Note c.GetValue(0) & \" \" & p.GetValue(1) & \" \" & p.GetValidValue(2)\n"
        "    Note (p.Value = c.GetValue(-4)) & \" \" & (p.GetField(\"close\") Is c)\n"
        "    Note (p.GetField(7) Is c) & \" \" & (p.GetInputField(\"High\") Is c)\n"
        "    Set a = Average()\n"
        "    Note a.GetField(\"MA\").GetValue(0) & \" \" & (a.GetField(\"\") Is "
        "a.GetField(\"MA\"))\n"
        "    Note (c.GetValue(26) = INVALID) & \" \" & (c.GetValue(-5) = INVALID)\n"
        "    Set o = Out()\n"
        "    o.SetValue 0, c.GetValue(0) * 2\n"
        "    o.SetValue -3, 1\n"
        "    o.SetValue 41, 1\n"
        "    o.Decimal = 70000\n"
        "    o.PenStyle = -1\n"
        "    o.PenColor = RED\n"
        "    o.PenColor = COLOR_IGNORE\n"
        "    o.MarkerColor = COLOR_IGNORE\n"
        "    o.UpBndColor = GREEN\n"
        "    o.DnBnd = -5.5\n"
        "    o.DisplayType = DISPLAY_HISTOGRAM\n"
        "    o.Hidden = True\n"
        "    Note o.Decimal & \" \" & o.PenStyle & \" \" & o.PenColor & \" \" & o.UpBnd & \" \" & "
        "o.DnBnd & \" \" & o.Hidden & \" \" & TypeName(o) & \" \" & TypeName(p)\n"
        "End Sub\n",
        25);
    const CSeries& averaged = *average->GetDefaultField();
    // Decimal is kept in 16 bits, so 70000 comes back as 70000 - 65536 = 4464. PenColor is still
    // 255 because assigning COLOR_IGNORE leaves the colour alone. The 75 is the upper band's value
    // when the script sets none.
    EXPECT_EQ(notes, Text(Close(25)) + " " + Text(Close(24)) + " " +
                         Text(price->GetDefaultField()->GetLastValid(23)) +
                         " | True True | True False | " + Text(averaged.GetValue(25)) +
                         " True | True True | 4464 -1 255 75 -5.5 True Field ScriptSource");
    EXPECT_EQ(outSeries.GetValue(25), Close(25) * 2);
    EXPECT_EQ(outSeries.GetValue(28), 1.0);  // forward of the current bar
    // The write at offset -3 reached bar 25 + 3 = 28, which makes 29 values. The one at offset 41
    // would be bar 25 - 41 = -16 and is dropped without an error.
    EXPECT_EQ(outSeries.GetCount(), 29);
    EXPECT_EQ(outField.GetDecimals(), 4464);
    EXPECT_EQ(outField.Style().m_penColor, 255u);
    // MarkerColor was only ever given COLOR_IGNORE, so it keeps its initial 0.
    EXPECT_EQ(outField.Style().m_markerColor, 0u);
    EXPECT_EQ(outField.GetUpperBandColor(), 65280u);
    EXPECT_EQ(outField.GetDisplayType(), 1);
    // Hidden is stored as a flag on the series, so it can be seen there without going through the
    // field.
    EXPECT_EQ(outSeries.GetFlags() & CScriptField::kHiddenFlag, CScriptField::kHiddenFlag);
}

TEST_F(ScriptObjects, WritingAPriceFieldIsAnErrorNamingTheField) {
    // On Error Resume Next lets the script go on after the refused write and report it from Err.
    // Without it the run would end there and Calculate would return "failed".
    const std::string text =
        "Sub Calculate()\n"
        "    On Error Resume Next\n"
        "    Set c = Prices().GetField(\"High\")\n"
        "    c.SetValue 0, 1\n"
        "    Note Err.Number & \" \" & Err.Description\n"
        "    c.Hidden = True\n"
        "    Note c.Hidden\n"
        "End Sub\n";
    // Read before the run, to show afterwards that the refused write left the value alone.
    const double high = price->GetSeriesAt(1)->GetValue(10);
    EXPECT_EQ(Calculate(text, 10), "445 The field High is read-only | True");
    EXPECT_EQ(price->GetSeriesAt(1)->GetValue(10), high);
    // Hiding is accepted on a price field and reads back True, but the price series itself doesn't
    // get the flag.
    EXPECT_EQ(price->GetSeriesAt(1)->GetFlags() & CScriptField::kHiddenFlag, 0);
}

// A script keeps the average's source and field from one run to the next;
// the owner resets and deletes the average in between.
TEST_F(ScriptObjects, AScriptHoldingObjectsItsOwnerDeletedReadsInvalidAndNothing) {
    // The module's variables keep their values between runs. The Is Nothing tests fetch the
    // objects in the first run only, so the second run works on the same two faces.
    const std::string text =
        "Dim a As Object\n"
        "Dim f As Object\n"
        "Sub Calculate()\n"
        "    If a Is Nothing Then Set a = Average()\n"
        "    If f Is Nothing Then Set f = a.GetField(\"MA\")\n"
        "    f.SetValue 0, 7\n"
        "    f.PenColor = RED\n"
        "    Note (f.GetValue(0) = INVALID) & \" \" & (a.Value = INVALID) & \" \" & "
        "(a.GetField(\"MA\") Is Nothing) & \" \" & f.PenColor & \" \" & f.Hidden\n"
        "End Sub\n";
    EXPECT_EQ(Calculate(text, 20), "False False False 255 False");
    // Unlike a price field, the average's field takes a script's write: offset 0 at bar 20 now
    // holds the 7.
    EXPECT_EQ(average->GetDefaultField()->GetValue(20), 7.0);

    price->ResetCalculation();
    average.reset();  // the owner's reset deletes it; the script's variables keep the faces
    // Drops the host's reference too, so the source's face is kept alive by the script's variable
    // and not by the host.
    host.Functions().average = {};
    // Calling Run directly keeps the loaded text and its variables. Going through Calculate would
    // load the text again. A result of 0 also shows that writing to the orphaned field raises no
    // error.
    EXPECT_EQ(instance.Run("Calculate"), 0);
    // The notes weren't cleared, so they read "first | second", and going two past the bar skips
    // the separator. The values are INVALID, the field is Nothing and the pen colour is 0,
    // although the script has just assigned RED.
    EXPECT_EQ(host.Functions().notes.substr(host.Functions().notes.find('|') + 2),
              "True True True 0 False");
}

TEST_F(ScriptObjects, EachObjectHasOneFaceAndHostsTellFacesByClass) {
    const enable::ObjectRef face = ScriptSourceFace::Of(*price);
    // A second request gives the same object back, which is what makes the script's Is comparisons
    // meaningful.
    EXPECT_EQ(face, ScriptSourceFace::Of(*price));
    EXPECT_EQ(ScriptSourceFace::SourceOf(enable::Variant::Object(face)), price.get());
    EXPECT_EQ(ScriptSourceFace::SourceOf(face.Get()), price.get());
    const enable::ObjectRef close = ScriptFieldFace::Of(*price->GetDefaultScriptField());
    EXPECT_EQ(ScriptFieldFace::FieldOf(close.Get()), price->GetDefaultScriptField());
    // A face of the other class, Nothing, a number or the host's own object gives a null pointer,
    // so a caller can pass in whatever a script supplied and test the result.
    EXPECT_EQ(ScriptFieldFace::FieldOf(face.Get()), nullptr);
    EXPECT_EQ(ScriptSourceFace::SourceOf(close.Get()), nullptr);
    EXPECT_EQ(ScriptSourceFace::SourceOf(enable::Variant::Nothing()), nullptr);
    EXPECT_EQ(ScriptFieldFace::FieldOf(enable::Variant::Double(1)), nullptr);
    EXPECT_EQ(ScriptFieldFace::FieldOf(host.functions.Get()), nullptr);
}

TEST(ScriptQuoteTest, ScriptsReadQuoteFieldsThroughTheFeed) {
    // The fake feed's state is shared by the tests of the program, so each one starts by emptying
    // it.
    zebfake::Reset();
    const uint32_t handle = ZEBQCreate("XYZ", nullptr, 0);
    // The second argument gives the object ownership of the handle, so releasing the object gives
    // up the handle as well.
    const enable::ObjectRef quote = enable::MakeObject<CScriptQuote>(handle, true);
    CScriptQuote& q = *enable::AutomationCast<CScriptQuote>(quote);
    EXPECT_TRUE(q.IsStillLoading());
    EXPECT_EQ(q.GetValue(11), kNoValue);  // its data hasn't arrived

    // By the script constants, 11 is the trade, 15 the change and 21 yesterday's price. Field 16,
    // the net, isn't delivered and has to be worked out from the last two.
    zebfake::CompleteQuote("XYZ", {"XYZ Corp", {{11, 50.25}, {15, 1.5}, {21, 48.75}}, {}});
    EXPECT_FALSE(q.IsStillLoading());
    Host host;
    host.Functions().quote = quote;
    ScriptInstance instance(ScriptInstance::Kind::Study, host);
    ASSERT_TRUE(instance.Open());
    ASSERT_TRUE(instance.Load(
        "Sub Calculate()\n"
        "    Set q = Quote()\n"
        "    Note q.GetValue(QFIELD_TRADE) & \" \" & q.GetValue(QFIELD_NET) & \" \" & "
        "(q.GetValue(QFIELD_BID) = INVALID) & \" \" & (q.GetValue(0) = INVALID)\n"
        "End Sub\n"));
    ASSERT_EQ(instance.Run("Calculate"), 0);
    // The net is the change in percent of yesterday: 1.5 / 48.75 * 100, about 3.08. The bid was
    // never delivered and 0 is no listed field, so both read INVALID.
    EXPECT_EQ(host.Functions().notes, "50.25 " + Text(1.5 / 48.75 * 100) + " True True");

    // Released with its list, the quote reads nothing any more.
    q.Release();
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 0);
    EXPECT_EQ(q.GetValue(11), kNoValue);
    // Without a handle there is nothing left to wait for, so it doesn't count as loading.
    EXPECT_FALSE(q.IsStillLoading());

    // A row's own quote is only borrowed.
    const uint32_t rowHandle = ZEBQCreate("XYZ", nullptr, 0);
    // The temporary reference dies at the end of the statement and the object with it, but the
    // handle is still counted.
    enable::MakeObject<CScriptQuote>(rowHandle, false);
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 1);
    // An owned one goes with the last reference at the latest.
    enable::MakeObject<CScriptQuote>(rowHandle, true);
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 0);
    const enable::ObjectRef fresh = enable::MakeObject<CScriptQuote>();
    // A quote made without a handle already counts as an owner, though it has no data to read yet.
    EXPECT_TRUE(enable::AutomationCast<CScriptQuote>(fresh)->OwnsHandle());
    EXPECT_EQ(enable::AutomationCast<CScriptQuote>(fresh)->GetValue(11), kNoValue);
}

TEST(ScriptObjectTypesTest, TheLibraryDescribesTheObjectsInTheirMembersOrder) {
    enable::TypeLibrary library("Plotmere");
    AddScriptObjectTypes(library);
    // Asserted first, because the lookups below dereference what Find returns.
    ASSERT_EQ(library.Types().size(), 3u);
    const auto members = [&](const char* type) {
        // Joins the signatures in library order, so a member that is moved, added or renamed
        // changes the text. Properties appear in the same form as methods, with empty parentheses.
        std::string text;
        for (const enable::MemberDescription& member : library.Find(type)->members)
            text += (text.empty() ? "" : ", ") + enable::FunctionSignature(member);
        return text;
    };
    EXPECT_EQ(members("IField"),
              "Decimal() As Short, PenStyle() As Short, PenColor() As Long, "
              "PenThickness() As Short, MarkerStyle() As Short, MarkerColor() As Long, "
              "MarkerThickness() As Short, DisplayType() As Short, Hidden() As Bool, "
              "UpBndColor() As Long, DnBndColor() As Long, UpBnd() As Double, DnBnd() As Double, "
              "GetValue(Offset) As Double, SetValue(Offset , newValue), "
              "GetValidValue(Offset) As Double");
    EXPECT_EQ(members("IScriptSource"),
              "GetValue(Offset) As Double, GetField(Name) As Object, "
              "GetValidValue(Offset) As Double, Value() As Double, GetInputField(Name) As Object");
    EXPECT_EQ(members("IScriptQuote"), "GetValue(Field) As Double");
}

}  // namespace
