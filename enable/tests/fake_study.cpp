/*
 * Implements small automation objects for test scripts to call: a study that hands out fields and
 * sources, made on first request and kept under a text key. The AutomationClass tables tie the
 * names a script uses to C++ members. Through Field and Source a test reaches the same objects
 * from C++, to set values before a run or to look at what the script changed. The log keeps some
 * of the calls in order.
 */
#include "enable/tests/fake_study.h"

namespace enable::testing {

// The table is built on the first call and shared by all fields afterwards, so the returned
// reference stays valid.
const ClassInfo& FakeField::AutomationClass() {
    static const ClassInfo info =
        ClassBuilder<FakeField>("FieldScript", "IField")
            .Method<&FakeField::GetValue>("GetValue", {"Offset"})
            .Method<&FakeField::SetValue>("SetValue", {"Offset", "Value"})
            .Property<&FakeField::PenColor, &FakeField::SetPenColor>("PenColor")
            .Property<&FakeField::DisplayType, &FakeField::SetDisplayType>("DisplayType")
            .Property<&FakeField::Decimal, &FakeField::SetDecimal>("Decimal")
            .Property<&FakeField::PenStyle, &FakeField::SetPenStyle>("PenStyle")
            .Property<&FakeField::UpBnd, &FakeField::SetUpBnd>("UpBnd")
            .Property<&FakeField::DnBnd, &FakeField::SetDnBnd>("DnBnd")
            .Property<&FakeField::Hidden, &FakeField::SetHidden>("Hidden")
            .Build();
    return info;
}

Result<double> FakeField::GetValue(std::int32_t offset) {
    // Tested before the cast below, which would turn a negative offset into a huge one and give
    // kInvalid in place of an error.
    if (offset < 0) return Status(ErrorCode::InvalidProcedureCall, "Offset must not be negative");
    if (static_cast<std::size_t>(offset) >= series.size()) return kInvalid;
    // Offsets count back from the newest value at the end: with 10, 20, 30 in series, offset 0
    // gives 30, offset 2 gives 10, and offset 3 has already returned kInvalid.
    return series[series.size() - 1 - static_cast<std::size_t>(offset)];
}

void FakeField::SetValue(std::int32_t offset, double value) {
    // Kept apart from series, so GetValue doesn't see it; a second value for the same offset
    // replaces the first.
    written[offset] = value;
}

const ClassInfo& FakeSource::AutomationClass() {
    static const ClassInfo info = ClassBuilder<FakeSource>("Source", "IScriptSource")
                                      .Method<&FakeSource::GetField>("GetField", {"Name"})
                                      .Method<&FakeSource::Value>("Value", {})
                                      .Build();
    return info;
}

ObjectRef FakeSource::GetField(const std::string& name) {
    // A reference into the container, so filling it below also stores the new field, and the same
    // name gives the same object next time.
    ObjectRef& field = fields[name];
    if (!field) field = MakeObject<FakeField>(name);
    return field;
}

double FakeSource::Value() {
    return value;
}

// These are the names a script can use without an object in front when the study is its global
// object. Src of MA is the one argument marked as optional.
const ClassInfo& FakeStudy::AutomationClass() {
    static const ClassInfo info =
        ClassBuilder<FakeStudy>("Study", "IStudy")
            .Method<&FakeStudy::GetOutputField>("GetOutputField", {"Name"})
            .Method<&FakeStudy::GetField>("GetField", {"Name"})
            .Method<&FakeStudy::MA>("MA", {"Length", "Offset", Optional("Src")})
            .Method<&FakeStudy::RSI>("RSI", {"Length", "Src"})
            .Method<&FakeStudy::Data>("Data", {"Symbol", "Interval"})
            .Method<&FakeStudy::CrossedOver>("CrossedOver", {"A", "B", "Offset", "Length"})
            .Method<&FakeStudy::CrossedUnder>("CrossedUnder", {"A", "B", "Offset", "Length"})
            .Method<&FakeStudy::SetOutputField>("SetOutputField", {"Field", "Name"})
            .Method<&FakeStudy::BarDate>("BarDate", {"Offset"})
            .Method<&FakeStudy::SetDecimal>("SetDecimal", {"Decimal"})
            .Method<&FakeStudy::QQuenlor>("QQuenlor", {"Name", "Extra"})
            .Method<&FakeStudy::SetValue>("SetValue", {"Value"})
            .Property<&FakeStudy::Bars, &FakeStudy::SetBars>("Bars")
            .Build();
    return info;
}

FakeField& FakeStudy::Field(const std::string& name) {
    ObjectRef& field = outputs[name];
    if (!field) field = MakeObject<FakeField>(name);
    // The cast is dereferenced directly, which relies on outputs holding FakeField objects and
    // nothing else.
    return *AutomationCast<FakeField>(field);
}

FakeSource& FakeStudy::Source(const std::string& key) {
    ObjectRef& source = sources[key];
    if (!source) source = MakeObject<FakeSource>();
    return *AutomationCast<FakeSource>(source);
}

ObjectRef FakeStudy::GetOutputField(const std::string& name) {
    // Creates the entry if needed; outputs[name] alone would return an empty reference for a new
    // name.
    Field(name);
    return outputs[name];
}

ObjectRef FakeStudy::MA(std::int16_t length, std::int16_t, const Variant&) {
    // The length alone makes the key, so calls with length 10 share the source "MA10" whatever
    // their other arguments.
    const std::string key = "MA" + std::to_string(length);
    Source(key);
    // Logged on each call, also when the source already exists; RSI and Data leave no such trace.
    log.push_back(key);
    return sources[key];
}

ObjectRef FakeStudy::RSI(std::int16_t length, const std::string&) {
    const std::string key = "RSI" + std::to_string(length);
    Source(key);
    return sources[key];
}

ObjectRef FakeStudy::Data(const std::string& symbol, const std::string& interval) {
    // The parts are joined without a separator: "ES" and "5" give "DataES5", the key a test must
    // pass to Source.
    const std::string key = "Data" + symbol + interval;
    Source(key);
    return sources[key];
}

std::int16_t FakeStudy::CrossedOver(const ObjectRef& a, const ObjectRef& b, std::int16_t,
                                    std::int16_t) {
    // Compares the current values and ignores offset and length: 5 against 3 gives 0, while 3
    // against 3 gives -1. Both objects must be FakeSource.
    return AutomationCast<FakeSource>(a)->value > AutomationCast<FakeSource>(b)->value ? 0 : -1;
}

std::int16_t FakeStudy::CrossedUnder(const ObjectRef& a, const ObjectRef& b, std::int16_t,
                                     std::int16_t) {
    // Equal values give -1 here as well as in CrossedOver.
    return AutomationCast<FakeSource>(a)->value < AutomationCast<FakeSource>(b)->value ? 0 : -1;
}

void FakeStudy::SetOutputField(const ObjectRef& field, const std::string& name) {
    const FakeField* f = AutomationCast<FakeField>(field);
    // The call is just logged and outputs stays unchanged; "?" stands for an object that isn't a
    // FakeField.
    log.push_back("SetOutputField " + (f ? f->name : std::string("?")) + " " + name);
}

ScriptDate FakeStudy::BarDate(std::int32_t offset) {
    // One bar is one day, so offset 1 gives 44999.
    return {45000.0 - offset};  // 2023-03-15
}

ObjectRef FakeStudy::QQuenlor(const std::string& name, const std::string&) {
    const std::string key = "Q" + name;
    Source(key);
    return sources[key];
}

}  // namespace enable::testing
