#pragma once

#include <map>
#include <string>
#include <vector>

#include "enable/automation/class_builder.h"

namespace enable::testing {

inline constexpr double kInvalid = 2.2250738585072014e-308;

// The part of the program's prelude the sample scripts name, with the two host functions.
inline constexpr std::string_view kTestPrelude =
    "Declare Function OldUpdate App (ByVal Field$, ByVal Offset&, ByVal Value#) As Boolean\n"
    "Declare Function OldGetField App (ByVal Field$) As FieldScript\n"
    "Const HOURLY = 60\nConst DAILY = -1\nConst WEEKLY = -2\n"
    "Const INVALID = 2.2250738585072014e-308\nConst RED=255\nConst GREEN=65280\n"
    "Const COLOR_IGNORE=4294967295\nConst PEN_DASH=1\nConst DISPLAY_HISTOGRAM=1\n"
    "Dim CURRENTBAR As Long\nDim INTERVAL As Long\n";

// An output or input field of a fake study: values by bar offset and the style members.
class FakeField : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    explicit FakeField(std::string name) : Dispatch(AutomationClass()), name(std::move(name)) {}

    Result<double> GetValue(std::int32_t offset);
    void SetValue(std::int32_t offset, double value);
    Color PenColor() const { return penColor; }
    void SetPenColor(Color c) { penColor = c; }
    std::int16_t DisplayType() const { return displayType; }
    void SetDisplayType(std::int16_t v) { displayType = v; }
    std::int16_t Decimal() const { return decimal; }
    void SetDecimal(std::int16_t v) { decimal = v; }
    std::int16_t PenStyle() const { return penStyle; }
    void SetPenStyle(std::int16_t v) { penStyle = v; }
    double UpBnd() const { return upBound; }
    void SetUpBnd(double v) { upBound = v; }
    double DnBnd() const { return downBound; }
    void SetDnBnd(double v) { downBound = v; }
    bool Hidden() const { return hidden; }
    void SetHidden(bool v) { hidden = v; }

    std::string name;
    std::vector<double> series;     // newest last; GetValue(0) is the last
    std::map<int, double> written;  // SetValue by offset
    Color penColor{0};
    std::int16_t displayType = 0;
    std::int16_t decimal = 4;
    std::int16_t penStyle = 0;
    double upBound = 0;
    double downBound = 0;
    bool hidden = false;
};

// A study source (MA, RSI, Data, QQuenlor): its fields by name, and Value of its first.
class FakeSource : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    FakeSource() : Dispatch(AutomationClass()) {}

    ObjectRef GetField(const std::string& name);
    double Value();

    std::map<std::string, ObjectRef> fields;
    double value = 0;
};

// The study proxy (and script-column runner) as the sample scripts call it unqualified.
class FakeStudy : public Dispatch {
public:
    static const ClassInfo& AutomationClass();
    FakeStudy() : Dispatch(AutomationClass()) {}

    ObjectRef GetOutputField(const std::string& name);
    ObjectRef GetField(const std::string& name) { return GetOutputField(name); }
    ObjectRef MA(std::int16_t length, std::int16_t offset, const Variant& source);
    ObjectRef RSI(std::int16_t length, const std::string& source);
    ObjectRef Data(const std::string& symbol, const std::string& interval);
    std::int16_t CrossedOver(const ObjectRef& a, const ObjectRef& b, std::int16_t, std::int16_t);
    std::int16_t CrossedUnder(const ObjectRef& a, const ObjectRef& b, std::int16_t, std::int16_t);
    void SetOutputField(const ObjectRef& field, const std::string& name);
    ScriptDate BarDate(std::int32_t offset);
    void SetDecimal(std::int16_t decimal) { columnDecimal = decimal; }
    ObjectRef QQuenlor(const std::string& name, const std::string& extra);
    void SetValue(double value) { columnValues.push_back(value); }
    std::int32_t Bars() const { return bars; }
    void SetBars(std::int32_t n) { bars = n; }

    FakeField& Field(const std::string& name);
    FakeSource& Source(const std::string& key);

    std::map<std::string, ObjectRef> outputs;
    std::map<std::string, ObjectRef> sources;  // by "MA10", "RSI14", "DataSPY", "QShortRatio"
    std::vector<std::string> log;
    std::int16_t columnDecimal = -1;
    std::vector<double> columnValues;
    std::int32_t bars = 0;
};

}  // namespace enable::testing
