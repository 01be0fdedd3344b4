// The study proxy, the function library of study scripts: its members as the
// type library declares them, the Src arguments (texts, objects, Nothing and
// foreign objects), the sources it makes once per request, and the series
// arithmetic at the current bar.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "enable/automation/class_builder.h"
#include "enable/automation/type_library.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/scripting/functions/source_text.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/scripting/program_type_library.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/sources/script_quenlor_source.h"
#include "plotmere/studies/testing/expect_studies.h"

using namespace script_kit;
using namespace study_kit;
using enable::ObjectRef;
using enable::Variant;

namespace {

// An automation object the study never made.
class Foreign : public enable::Dispatch {
public:
    // The class has a name and an interface but no members, so it is a valid automation object
    // that is neither a field nor a source.
    static const enable::ClassInfo& AutomationClass() {
        static const enable::ClassInfo info =
            enable::ClassBuilder<Foreign>("Foreign", "IForeign").Build();
        return info;
    }
    Foreign() : Dispatch(AutomationClass()) {}
};

Variant Text(const char* text) {
    return Variant::String(text);
}

Variant Of(ObjectRef object) {
    return Variant::Object(std::move(object));
}

// The whole list is compared in order, so a member that is added, moved or renamed, or a parameter
// given another name, fails here and needs a matching change in the list.
TEST(StudyProxyMembers, TheLibraryDeclaresEveryMemberInMapOrderWithItsParameters) {
    const std::vector<std::string> expected = {
        "BarDate(Offset)",
        "GetField(Name)",
        "CalcMA(Dest,Src,Length,Offset)",
        "CalcEMA(Dest,Src,Length,Offset)",
        "CalcWMA(Dest,Src,Length,Offset)",
        "MA(Length,Offset,Src)",
        "Data(Symbol,Period)",
        "EMA(Length,Offset,Src)",
        "WMA(Length,Offset,Src)",
        "AccBnd(Length,Src)",
        "AMA(Length,Fast,Slow,Src)",
        "BolBnd(Length,StdDev,Src)",
        "Donch(Length,Offset,Src)",
        "PSAR(Start,Max,Inc,Src)",
        "CalcAMA(Dest,Src,Length,Fast,Slow)",
        "CalcStdDev(Src,Offset,Length)",
        "Sum(Src,Offset,Length)",
        "SetField(Src,Name)",
        "Quenlor(Name,Src)",
        "ADX(Length,Smoothing,Src)",
        "ATR(Length,Offset,Type,Src)",
        "Chop(Length,Src)",
        "DMAOsc(Length,Offset,Src)",
        "EOM(Smoothing,Type,Src)",
        "DTI(EMA1,EMA2,EMA3,Src)",
        "ErgOsc(Length1,Length2,Smoothing,Src)",
        "QMF(Length,Advanced,Src)",
        "MACD(Length1,Length2,Smoothing,Src)",
        "OBV(OnlyExpanding,Src)",
        "ROC(Length,Src)",
        "MOM(Length,Src)",
        "RSI(Length,Src)",
        "Stoch(LengthK,SpeedK,LengthD,Src)",
        "TRIX(Length,UseLog,Smoothing,UseOffset,Src)",
        "VFI(VFIPeriod,Smoothing,StdDevPeriod,MinChngCutoff,MaxVolCutoff,UseSimple,Src)",
        "WPR(Length,Invert,Src)",
        "TSI(Length1,Length2,Smoothing,Src)",
        "HMA(Length,Src)",
        "CrossedOver(Src1,Src2,Offset,Length)",
        "CrossedUnder(Src1,Src2,Offset,Length)",
        "GetOutputField(Name)",
        "SetOutputField(Src,Name)",
        "GetInputField(Name)",
        "RS(Symbol,Src)",
        "Max(Src,Offset,Length)",
        "Min(Src,Offset,Length)",
        "QFM(LengthQFM,Length,Src)",
        "QVS(Length,Src)",
    };
    std::vector<std::string> declared;
    for (const enable::MemberInfo& member : CStudyProxy::AutomationClass().Members()) {
        std::string text = member.name + "(";
        // A comma goes before every parameter but the first, so MA comes out as
        // "MA(Length,Offset,Src)".
        for (size_t i = 0; i < member.parameters.size(); ++i)
            text += (i ? "," : "") + member.parameters[i].name;
        declared.push_back(text + ")");
    }
    EXPECT_EQ(declared, expected);
    EXPECT_EQ(CStudyProxy::AutomationClass().InterfaceName(), "IStudy");
    EXPECT_EQ(CStudyProxy::AutomationClass().ClassName(), "Study");
}

TEST(StudyProxyMembers, TheProgramsTypeLibraryListsTheFunctionsFirst) {
    const enable::TypeLibrary& library = ProgramScriptTypeLibrary();
    // Asking twice must give the same object: the library is built once and shared.
    EXPECT_EQ(&library, &ProgramScriptTypeLibrary());
    std::vector<std::string> types;
    for (const enable::TypeDescription& type : library.Types()) types.push_back(type.name);
    EXPECT_EQ(types, (std::vector<std::string>{"ScriptFunctions", "IStudy", "IQuote", "IField",
                                               "IScriptSource", "IScriptQuote"}));
    const std::vector<enable::FunctionListEntry> functions = enable::FunctionListEntries(library);
    // The study's members, then the twelve of a column's runner the study
    // lacks (the cell's setters and getters, Quote, QQuenlor, GetCol, SetText).
    ASSERT_EQ(functions.size(), CStudyProxy::AutomationClass().Members().size() + 12);
    EXPECT_EQ(functions[0],
              (enable::FunctionListEntry{"BarDate(Offset) As Date", "BarDate(Offset)"}));
    // Index 5 is MA, as in the study's own member list. The signature shows the result type, while
    // the help text puts Src in brackets, as a script may leave it out.
    EXPECT_EQ(functions[5].signature, "MA(Length , Offset , Src) As Object");
    EXPECT_EQ(functions[5].help, "MA(Length,Offset,[Src])");
}

TEST(SourceTexts, PartsAndIntervalsAsScriptsWriteThem) {
    struct Case {
        const char* text;
        bool withField;
        const char* symbol;
        int32_t interval;
        const char* field;
    };
    // A star or an empty part means the chart's own: an empty symbol, or interval 0. A text
    // without a comma is a field name where fields are allowed, so "SPY" is then no symbol, and
    // without fields it gives nothing at all. Parts after the third are dropped.
    const Case cases[] = {
        {"*,-2,Close", true, "", -2, "Close"},
        {"SPY,W,High", true, "SPY", -2, "High"},
        {" SPY , w , Low ", true, "SPY", -2, "Low"},
        {"SPY,60", true, "SPY", 60, ""},
        {"*,*,*", true, "", 0, ""},
        {",,", true, "", 0, ""},
        {"SPY,D,Close", false, "SPY", -1, ""},
        {"SPY", true, "", 0, "SPY"},
        {"SPY", false, "", 0, ""},
        {"*", true, "", 0, ""},
        {"", true, "", 0, ""},
        {"X,Quarterly,Close,extra", true, "X", -4, "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SourceText parsed = ParseSourceText(c.text, c.withField);
        EXPECT_EQ(parsed.symbol, c.symbol);
        EXPECT_EQ(parsed.interval, c.interval);
        EXPECT_EQ(parsed.field, c.field);
    }
    // Letters count in either case and give negative codes. Digits are read up to the first other
    // character, so "60min" is 60. Negative numbers outside the known codes, unknown words and a
    // number too large for 32 bits all give 0.
    const std::pair<const char*, int32_t> intervals[] = {
        {"D", -1},   {"w", -2},  {"M", -3},  {"q", -4},         {"*", 0},      {"", 0},
        {"0", 0},    {"-2", -2}, {"15", 15}, {"+5", 5},         {"60min", 60}, {"-7", 0},
        {"-100", 0}, {"Y", 0},   {"abc", 0}, {"99999999999", 0}};
    for (const auto& [text, code] : intervals) EXPECT_EQ(ParseScriptInterval(text), code) << text;
}

// Texts of the characters Src texts are made of, in any order: each reads as
// parts and an interval a request can carry.
TEST(SourceTexts, RandomTextsReadAsSomeRequest) {
    std::mt19937 random(8802);
    // Commas and stars are repeated so that they come up more often. The byte 0xFF is a negative
    // char where char is signed, which tests how characters are classified.
    const std::string alphabet = ",,,**DdWwMmQqYy-+0123456789 \t.xZ\xFF";
    for (int i = 0; i < 20000; ++i) {
        // The length runs from 0 to 23, so empty texts are tried as well.
        std::string text(random() % 24, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (const bool withField : {true, false}) {
            const SourceText parsed = ParseSourceText(text, withField);
            // An interval is either a positive number or one of the codes from -6 to 0, whatever
            // the text was.
            EXPECT_TRUE(parsed.interval > 0 || (parsed.interval >= -6 && parsed.interval <= 0))
                << text;
            // Commas separate the parts, so one left inside a symbol would mean that the text was
            // split wrongly.
            EXPECT_EQ(parsed.symbol.find(','), std::string::npos) << text;
            EXPECT_TRUE(withField || parsed.field.empty()) << text;
        }
    }
}

class StudyProxyTest : public ScriptStudyTest {
protected:
    // The proxy is the study's own, taken by reference, so the study must be set first. The order
    // in which the two members are declared ensures that.
    StudyProxyTest() : study(AddScript("Sub Calculate()\nEnd Sub\n")), proxy(study.Proxy()) {}

    // The source behind a function's result.
    static CScriptSource* SourceOf(const ObjectRef& object) {
        return ScriptSourceFace::SourceOf(object.Get());
    }
    ObjectRef Face(CScriptField& field) { return ScriptFieldFace::Of(field); }
    CScriptField& Close() { return *study.GetPriceSource().FindScriptField("Close"); }
    // An output of the study holding the values.
    CScriptField& OutputWith(const std::string& name, const std::vector<double>& values) {
        // The values go straight into the buffer from bar 0 on, independent of the study's current
        // bar, from which a field's SetValue counts back. The output is asked for with room for
        // all of them.
        CScriptField& field = study.GetOrAddOutput(name, static_cast<int32_t>(values.size()));
        CSeries& series = *field.GetSeries();
        for (size_t i = 0; i < values.size(); ++i) series.GetBuffer()[i] = values[i];
        // The count is set last and by hand, because writing into the buffer does not move it.
        series.SetCount(static_cast<int32_t>(values.size()));
        return field;
    }

    CScriptStudy& study;
    CStudyProxy& proxy;
};

TEST_F(StudyProxyTest, ASrcTextOfAnotherIntervalMakesAPriceSourceOfItReadByDate) {
    // The chart then answers requests for other intervals by itself, and the test need not deliver
    // the weekly bars.
    chart.ServeOtherIntervals();
    Load(100);
    const ObjectRef weekly = proxy.MA(3, 0, Text("*,-2,Close"));
    // The three are the study's price source, the weekly price source at index 1, and the average
    // over it.
    ASSERT_EQ(study.GetSourceCount(), 3);
    auto* prices = dynamic_cast<CScriptPriceSource*>(study.GetSourceAt(1));
    ASSERT_NE(prices, nullptr);
    // Asked for with the chart's bar count and session; served at once.
    chart.AppendBar(bars, 100);
    ASSERT_NE(prices->GetSeries(), nullptr);
    EXPECT_EQ(prices->GetSeries()->GetInterval(), -2);
    EXPECT_EQ(prices->GetSeries()->GetSymbol(), chart.Data().symbol);
    EXPECT_EQ(SourceOf(weekly)->GetInputSource(), prices);

    // The letter W means the same source, the same average.
    EXPECT_EQ(proxy.MA(3, 0, Text("*,W,Close")).Get(), weekly.Get());
    EXPECT_EQ(study.GetSourceCount(), 3);

    // The expected average is worked out on the weekly closes alone, so each index in it is a week
    // and not a day.
    CSeries expected;
    expected.Reserve(200, 0);
    CalcSMASeries(*prices->FindField("Close"), expected, 0, 3, 0);
    const std::vector<int32_t>& weeks = prices->GetDates();
    const std::vector<int32_t>& days = study.GetChartDates();
    for (int32_t bar : {20, 57, 100}) {
        study.SetCurrentBar(bar);
        int32_t week = 0;
        // This finds the last week whose date is not after the day of the bar. With weeks dated 5,
        // 12 and 19, day 14 stops at the second. The size is tested before the next date is read.
        while (week + 1 < static_cast<int32_t>(weeks.size()) &&
               weeks[static_cast<size_t>(week) + 1] <= days[static_cast<size_t>(bar)])
            ++week;
        // An offset of 0 means the study's current daily bar, which the weekly source must turn
        // into a week by its date. Taking the bar number as an index would read another week.
        EXPECT_EQ(ScriptSourceFace::SourceOf(weekly.Get())->GetDefaultScriptField()->GetValue(0),
                  expected.GetValue(week))
            << "bar " << bar;
    }
}

TEST_F(StudyProxyTest, TheChartsOwnSymbolAndIntervalAreThePriceSource) {
    Load(30);
    const std::string symbol = chart.Data().symbol;
    // These are five ways to write the same request: the symbol by name or as a star, and the
    // daily interval as D, -1, 0 or a star, or only the field.
    for (const std::string& text : {symbol + ",D,Close", std::string("*,*,Close"),
                                    std::string("*,0"), symbol + ",-1", std::string("Close")}) {
        SCOPED_TRACE(text);
        const ObjectRef average = proxy.MA(5, 0, Text(text.c_str()));
        EXPECT_EQ(SourceOf(average)->GetInputSource(), &study.GetPriceSource());
    }
    // Five calls leave two sources, the price source and a single average, so the differently
    // written texts share the average as well as its input.
    EXPECT_EQ(study.GetSourceCount(), 2);
    EXPECT_EQ(SourceOf(proxy.Data("*", "*")), &study.GetPriceSource());
    EXPECT_EQ(SourceOf(proxy.Data(symbol, "D")), &study.GetPriceSource());
    EXPECT_EQ(study.GetSourceCount(), 2);
}

TEST_F(StudyProxyTest, ABareTextNamesAFieldOfThePriceSourceElseItsClose) {
    Load(30);
    struct Case {
        const char* text;
        const char* field;
    };
    // Texts without a comma are looked up as field names, so "SPY" finds none and falls back to
    // the close. For "close" the result is Close whether the name matched or not.
    for (const Case& c : {Case{"SPY", "Close"}, Case{"High", "High"}, Case{"close", "Close"},
                          Case{"", "Close"}, Case{"*,*,Nope", "Close"}, Case{"*,*,Low", "Low"}}) {
        SCOPED_TRACE(c.text);
        auto* average = dynamic_cast<CScriptMASource*>(SourceOf(proxy.EMA(4, 0, Text(c.text))));
        ASSERT_NE(average, nullptr);
        EXPECT_EQ(average->GetInputSource(), &study.GetPriceSource());
        const CSeries& field = *study.GetPriceSource().FindField(c.field);
        ExpectMatchesMath(*average->GetDefaultField(),
                          [&](CSeries& out) { CalcEMASeries(field, out, 0, 4, 0); });
    }
    // Nothing asked for another symbol.
    EXPECT_EQ(router.cache.GetCount(), 1u);
}

TEST_F(StudyProxyTest, ObjectsByValueAreSourcesAndFieldsAndEveryRequestIsMadeOnce) {
    Load(60);
    const ObjectRef rsi = proxy.RSI(14, Variant::Missing());
    // The faces are compared by address: the same request must give back the same object, and
    // leaving Src out is the same request as naming the close.
    EXPECT_EQ(proxy.RSI(14, Variant::Missing()).Get(), rsi.Get());
    EXPECT_EQ(proxy.RSI(14, Text("Close")).Get(), rsi.Get());
    EXPECT_NE(proxy.RSI(15, Variant::Missing()).Get(), rsi.Get());

    const ObjectRef average = proxy.MA(10, 0, Of(rsi));
    ASSERT_NE(SourceOf(average), nullptr);
    EXPECT_EQ(SourceOf(average)->GetInputSource(), SourceOf(rsi));
    // A source's default field stands for the source itself as input, so the average over it is
    // the one already made.
    const ObjectRef onField =
        proxy.MA(10, 0, Of(ScriptFieldFace::Of(*SourceOf(rsi)->GetDefaultScriptField())));
    EXPECT_EQ(onField.Get(), average.Get());
    // Through a reference, as a script's variable passes it.
    Variant held = Of(rsi);
    EXPECT_EQ(proxy.MA(10, 0, Variant::Reference(held, held.RawType())).Get(), average.Get());

    // A source argument takes a source, never a field.
    EXPECT_NE(proxy.Stoch(5, 3, 3, Of(average)).Get(), nullptr);
    // A price field is refused here with an empty result, and no source is added for it.
    EXPECT_EQ(proxy.ADX(14, 3, Of(Face(Close()))).Get(), nullptr);
    // The five are the price source, the RSI of 14, the RSI of 15, the average over the first RSI
    // and the Stoch. The repeated requests and the refused ADX added none.
    EXPECT_EQ(study.GetSourceCount(), 5);
}

TEST_F(StudyProxyTest, NothingAForeignObjectOrAnOutputNamesNoSource) {
    Load(40);
    const ObjectRef foreign = enable::MakeObject<Foreign>();
    CScriptField& output = OutputWith("Out", {1, 2, 3});
    // An output belongs to the study and to no source, so as Src it is refused just like Nothing
    // and the foreign object.
    for (const Variant& src : {Variant::Nothing(), Of(foreign), Of(Face(output))}) {
        EXPECT_EQ(proxy.MA(5, 0, src).Get(), nullptr);
        EXPECT_EQ(proxy.QVS(5, src).Get(), nullptr);
        proxy.SetOutputField(src, Text("Copy"));
    }
    // The output may be found or made here. Either way it must have nothing to copy from.
    EXPECT_EQ(study.GetOrAddOutput("Copy", -1).GetCopySource(), nullptr);
    EXPECT_EQ(study.GetSourceCount(), 1);

    // The computing members give INVALID or -1 and read nothing.
    study.SetCurrentBar(30);
    const ObjectRef close = Face(Close());
    // An empty reference and an object of another class take the place of a field in turn.
    for (const ObjectRef& bad : {ObjectRef(), foreign}) {
        EXPECT_TRUE(IsNoValue(proxy.CalcMA(bad, close, 5, 0)));
        EXPECT_TRUE(IsNoValue(proxy.CalcWMA(Face(output), bad, 5, 0)));
        EXPECT_TRUE(IsNoValue(proxy.CalcAMA(bad, close, 5, 2, 30)));
        EXPECT_TRUE(IsNoValue(proxy.Sum(bad, 0, 3)));
        EXPECT_TRUE(IsNoValue(proxy.CalcStdDev(bad, 0, 3)));
        EXPECT_TRUE(IsNoValue(proxy.Max(bad, 0, 3)));
        EXPECT_TRUE(IsNoValue(proxy.Min(bad, 0, 3)));
        // For the crossings, -1 is also the answer when there is no cross, so a script cannot tell
        // the two apart.
        EXPECT_EQ(proxy.CrossedOver(bad, close, 0, 3), -1);
        EXPECT_EQ(proxy.CrossedUnder(close, bad, 0, 3), -1);
    }
    // A price field is no Dest.
    EXPECT_TRUE(IsNoValue(proxy.CalcMA(close, close, 5, 0)));
}

TEST_F(StudyProxyTest, TheAveragesWaitForTheirBarsAndStartWhereDestEnds) {
    Load(40);
    const ObjectRef close = Face(Close());
    CScriptField& dest = study.GetOrAddOutput("Avg", 40);
    for (int32_t bar = 0; bar < 40; ++bar) {
        study.SetCurrentBar(bar);
        const double value = proxy.CalcMA(Face(dest), close, 5, 2);
        // With length 5 and offset 2 the function does nothing until bar 7. On bar 7 it finds Dest
        // empty and starts from bar 0, which fills in the bars passed over.
        if (bar < 7) {
            EXPECT_TRUE(IsNoValue(value)) << bar;
            EXPECT_EQ(dest.GetSeries()->GetCount(), 0);
        } else {
            EXPECT_EQ(value, dest.GetSeries()->GetValue(bar)) << bar;
        }
    }
    // The series built call by call must equal one run over all bars, the bars before 7 included.
    ExpectMatchesMath(*dest.GetSeries(),
                      [&](CSeries& out) { CalcSMASeries(*Close().GetSeries(), out, 0, 5, 2); });
}

// The exponential average reads its field back for the last average: a value a script wrote
// there behind the average's back is what it goes on from, as the plain form over the same writes
// gives it, over a source the script writes with gaps and rewrites before the seed.
TEST_F(StudyProxyTest, TheExponentialAverageGoesOnFromWhatAScriptWroteIntoItsField) {
    // Two plain series get the same writes as the study's two outputs, and the plain calculation
    // is run over them on each bar beside the proxy's.
    constexpr int32_t kBars = 60;
    Load(kBars);
    CScriptField& gains = study.GetOrAddOutput("G", kBars);
    CScriptField& dest = study.GetOrAddOutput("E", kBars);
    CSeries plainGains;
    CSeries plainDest;
    for (CSeries* plain : {&plainGains, &plainDest}) {
        plain->Reserve(kBars, 64);
        plain->ClearTail();
    }
    // As a field's SetValue stores a value.
    const auto store = [](CSeries& series, int32_t bar, double value) {
        // A write before the first bar is dropped. That happens on bar 0, where the script's write
        // two bars back would land on bar -2.
        if (bar < 0) return;
        series.GetBuffer()[bar] = value;
        if (bar >= series.GetCount()) series.SetCount(bar + 1);
    };
    for (int32_t bar = 0; bar < kBars; ++bar) {
        study.SetCurrentBar(bar);
        // Bars 1, 5, 9 and so on hold no value, and the others go through 0 to 4 in steps of a
        // half.
        const double gain = bar % 4 == 1 ? kNoValue : 0.5 * (bar % 9);
        gains.SetValue(0, gain);
        store(plainGains, bar, gain);
        // Before the seed is complete, which the plain form gathers from bar 0 again.
        if (bar == 6) {
            // Four bars back from bar 6 is bar 2. Bars 1 and 5 are gaps, so the bars that hold a
            // value by now are 0, 2, 3, 4 and 6, just the five that the length asks for.
            gains.SetValue(4, 7.0);
            store(plainGains, 2, 7.0);
        }
        // The write comes before the average of the same bar, so that the average has to go on
        // from it.
        if (bar % 10 == 0) {
            dest.SetValue(2, 100.0);
            store(plainDest, bar - 2, 100.0);
        }
        proxy.CalcEMA(Face(dest), Face(gains), 5, 0);
        // The plain form starts at bar 5, the length plus the offset, as the proxy's averages wait
        // for that many bars.
        if (bar >= 5) {
            const int32_t written = plainDest.GetCount();
            // It starts again at the last bar written. On bar 10, with Dest filled up to bar 9, it
            // starts at 9 and goes on from the 100 just stored at bar 8, so bars 9 and 10 both
            // change.
            CalcEMASeries(plainGains, plainDest, written > 0 ? written - 1 : 0, 5, 0);
        }
    }
    ExpectSameSeries(plainDest, *dest.GetSeries());
}

TEST_F(StudyProxyTest, SumsDeviationsAndExtremesEndOffsetBarsBack) {
    Load(10);
    CScriptField& values = OutputWith("V", {4, kNoValue, -7, 2, 9, 1});
    const ObjectRef v = Face(values);
    study.SetCurrentBar(5);
    // From bar 5 back, three bars hold 2, 9 and 1.
    EXPECT_EQ(proxy.Max(v, 0, 3), 9);
    EXPECT_EQ(proxy.Min(v, 0, 3), 1);
    // One bar back, the five bars 0 to 4 include the gap at bar 1. The extremes pass over it and
    // still give 9 and -7.
    EXPECT_EQ(proxy.Max(v, 1, 5), 9);
    EXPECT_EQ(proxy.Min(v, 1, 5), -7);
    // The sum gathers three held values, not three bars: from bar 3 back it takes 2 and -7, skips
    // the gap and takes 4, which makes -1.
    EXPECT_EQ(proxy.Sum(v, 2, 3), -1);
    // From bar 3 back only three values are held, so a sum of five has no result, unlike the
    // extremes above.
    EXPECT_TRUE(IsNoValue(proxy.Sum(v, 2, 5)));
    // The last two values are 9 and 1 with a mean of 5, so the squares add up to 32. The divisor
    // is the length less one, here 1; dividing by 2 would give 4.
    EXPECT_DOUBLE_EQ(proxy.CalcStdDev(v, 0, 2), std::sqrt(32.0));
    // Before the first bar there is nothing to look back on.
    study.SetCurrentBar(-1);
    EXPECT_TRUE(IsNoValue(proxy.Max(v, 0, 3)));
}

TEST_F(StudyProxyTest, CrossingsCountBackToTheBarBeforeTheCross) {
    Load(10);
    struct Case {
        std::vector<double> a, b;
        int32_t bar, offset, length;
        int32_t over, under;
    };
    const double X = kNoValue;
    // The result counts from the bar where the search ends to the last bar before the cross. In
    // the first case a is below at bar 1 and above at bar 2, so from bar 3 the answer is 2. With
    // Offset 1 the count starts at bar 2. An equal bar can come before a cross, as bar 1 does in
    // the sixth case.
    const Case cases[] = {
        {{1, 1, 3, 4}, {2, 2, 2, 2}, 3, 0, 5, 2, -1},  // crossed two bars back
        {{1, 3, 4, 5}, {2, 2, 2, 2}, 3, 0, 5, 3, -1},
        {{1, 3, 4, 5}, {2, 2, 2, 2}, 3, 0, 2, -1, -1},  // the cross lies out of reach
        {{1, 3, 4, 5}, {2, 2, 2, 2}, 3, 1, 5, 2, -1},   // Offset moves the end back
        {{3, 3, 1, 1}, {2, 2, 2, 2}, 3, 0, 5, -1, 2},
        {{3, 2, 3, X}, {2, 2, 2, 2}, 3, 0, 5, 2, -1},   // above where both last hold
        {{2, 2, 2, 2}, {2, 2, 2, 2}, 3, 0, 5, -1, -1},  // equal is neither
        {{5, 6, 7, 8}, {2, 2, 2, 2}, 3, 0, 9, -1, -1},  // above all along
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        // Each case gets outputs of its own names, since asking for a name already used would give
        // back the field of an earlier case.
        const ObjectRef a = Face(OutputWith("A" + std::to_string(n), c.a));
        const ObjectRef b = Face(OutputWith("B" + std::to_string(n), c.b));
        ++n;
        study.SetCurrentBar(c.bar);
        EXPECT_EQ(proxy.CrossedOver(a, b, c.offset, static_cast<int16_t>(c.length)), c.over);
        EXPECT_EQ(proxy.CrossedUnder(a, b, c.offset, static_cast<int16_t>(c.length)), c.under);
    }
}

TEST_F(StudyProxyTest, FieldsByNameAmongOutputsAndSources) {
    Load(10);
    // A name that is not a text gives the study's main output.
    EXPECT_EQ(ScriptFieldFace::FieldOf(proxy.GetField(Variant::Long(3)).Get()),
              &study.GetOutputAt(0));
    EXPECT_EQ(ScriptFieldFace::FieldOf(proxy.GetField(Text("High")).Get()),
              study.GetPriceSource().FindScriptField("High"));
    // An output is made although the price source has a field of the same name, because
    // GetOutputField looks among the outputs only.
    const CScriptField* made = ScriptFieldFace::FieldOf(proxy.GetOutputField(Text("High")).Get());
    EXPECT_EQ(made, &study.GetOutputAt(1));
    // A new output has room for the ten bars and 64 more, so it can take new bars without growing
    // at once.
    EXPECT_EQ(study.GetOutputAt(1).GetSeries()->GetCapacity(), 10 + 64);
    EXPECT_EQ(ScriptFieldFace::FieldOf(proxy.GetOutputField(Variant::Nothing()).Get()),
              &study.GetOutputAt(0));

    const ObjectRef rsi = proxy.RSI(3, Variant::Missing());
    // The source's default field is found under the name RSI, in exactly these letters: "rsi"
    // below finds nothing.
    EXPECT_EQ(ScriptFieldFace::FieldOf(proxy.GetInputField(Text("RSI")).Get()),
              SourceOf(rsi)->GetDefaultScriptField());
    EXPECT_EQ(ScriptFieldFace::FieldOf(proxy.GetInputField(Text("Volume")).Get()),
              study.GetPriceSource().FindScriptField("Volume"));
    EXPECT_EQ(proxy.GetInputField(Text("rsi")).Get(), nullptr);
    // Unlike GetField, a name that is no text gives nothing here and does not fall back to the
    // main output.
    EXPECT_EQ(proxy.GetInputField(Variant::Long(0)).Get(), nullptr);

    // By now there is an output called High too, yet the Src text still means the price source's
    // field, and the new output Top copies from that.
    proxy.SetField(Text("High"), Text("Top"));
    EXPECT_EQ(study.GetOrAddOutput("Top", -1).GetCopySource(),
              study.GetPriceSource().FindScriptField("High"));
}

TEST_F(StudyProxyTest, QuenlorNamesADataTypeOfTheCatalogue) {
    FakeServerServices services;
    DataTypeEntry entry;
    entry.key = "PowerRank";
    entry.flags = 1;
    services.catalog.push_back(entry);
    Load(20);
    // The key must match the catalogue letter for letter, so the lower-case one makes no source.
    EXPECT_EQ(proxy.Quenlor("powerrank", Variant::Missing()).Get(), nullptr);
    const ObjectRef rank = proxy.Quenlor("PowerRank", Variant::Missing());
    auto* source = dynamic_cast<CScriptQuenlorSource*>(SourceOf(rank));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKey(), "PowerRank");
    // The source is handed out before any data has come for it, and says so until then.
    EXPECT_TRUE(source->IsStillLoading());
}

}  // namespace
