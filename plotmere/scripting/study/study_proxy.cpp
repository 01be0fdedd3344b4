/*
 * Carries out the calls a study script makes on its global object. AutomationClass ties the
 * script's member names to the methods, which turn field arguments into CScriptField objects, work
 * out the bar that is meant and hand the arithmetic to shared window and average functions.
 * Outputs and chart dates come from the study, while the current bar is kept here and must be set
 * before each run, since dates and averages are addressed by it. The averages write into a
 * destination field, whereas sums, deviations, extremes and crossings just return a number. An
 * argument that yields no usable field ends a computing call early with kNoValue or, for
 * crossings, -1.
 */
#include "plotmere/scripting/study/study_proxy.h"

#include <vector>

#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/scripting/functions/field_arguments.h"
#include "plotmere/scripting/functions/script_library_members.h"
#include "plotmere/scripting/functions/source_arguments.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_source.h"

namespace {

constexpr double kDaysFrom1899To1970 = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

const enable::ClassInfo& CStudyProxy::AutomationClass() {
    using enable::Optional;
    using P = CStudyProxy;
    // The table is built on the first call and kept in a function-local static, so the returned
    // reference stays valid and later calls cost nothing.
    static const enable::ClassInfo info = [] {
        enable::ClassBuilder<P> builder("Study", "IStudy");
        builder.Method<&P::BarDate>("BarDate", {"Offset"}, "BarDate(Offset)")
            .Method<&P::GetField>("GetField", {"Name"}, "GetField(\"Name\")");
        // The AddMembers helpers register a group of members and hand the builder back, which lets
        // the chain go on from their result.
        AddMembersCalcMAToSum(builder).Method<&P::SetField>("SetField", {"Src", "Name"},
                                                            "SetField Src,\"Name\"");
        AddMembersQuenlorToTSI(builder)
            .Method<&P::HMA>("HMA", {"Length", Optional("Src")}, "HMA(Length,[Src])")
            .Method<&P::CrossedOver>("CrossedOver", {"Src1", "Src2", "Offset", "Length"},
                                     "CrossedOver(Src1,Src2,Offset,Length)")
            .Method<&P::CrossedUnder>("CrossedUnder", {"Src1", "Src2", "Offset", "Length"},
                                      "CrossedUnder(Src1,Src2,Offset,Length)")
            .Method<&P::GetOutputField>("GetOutputField", {"Name"}, "GetOutputField(\"Name\")")
            .Method<&P::SetOutputField>("SetOutputField", {"Src", "Name"},
                                        "SetOutputField Src,\"Name\"")
            .Method<&P::GetInputField>("GetInputField", {"Name"}, "GetInputField(\"Name\")")
            .Method<&P::RS>("RS", {"Symbol", Optional("Src")}, "RS(\"Symbol\",[Src])")
            .Method<&P::Max>("Max", {"Src", "Offset", "Length"}, "Max(Src,Offset,Length)")
            .Method<&P::Min>("Min", {"Src", "Offset", "Length"}, "Min(Src,Offset,Length)")
            .Method<&P::QFM>("QFM", {"LengthQFM", "Length", Optional("Src")},
                             "QFM(LengthQFM,Length,[Src])")
            .Method<&P::QVS>("QVS", {"Length", Optional("Src")}, "QVS(Length,[Src])")
            .DetachedNumber(kNoValue);
        return builder.Build();
    }();
    return info;
}

CStudyProxy::CStudyProxy(CScriptStudy& study, ScriptSourceHost& sources)
    : ScriptIndicatorFunctions(sources), m_study(study) {}

// The chart's dates are seconds since 1970, while a script date counts days. Noon on 2 January
// 1970 is 129600 seconds, which gives 1.5 + 25569 = 25570.5.
enable::ScriptDate CStudyProxy::BarDate(std::int32_t offset) const {
    const std::vector<int32_t>& dates = m_study.GetChartDates();
    const int32_t bar = BarBack(m_currentBar, offset);
    // Checked at both ends: an offset larger than the current bar leads below 0, and a negative
    // one can lead past the last bar. Either gives the empty date.
    if (bar < 0 || bar >= static_cast<int32_t>(dates.size())) return {};
    return {dates[static_cast<size_t>(bar)] / kSecondsPerDay + kDaysFrom1899To1970};
}

enable::ObjectRef CStudyProxy::GetField(const enable::Variant& name) {
    // A script may pass a variable by reference, so the type is tested on the variant it refers
    // to.
    const enable::Variant& value = name.Deref();
    if (!value.IsString()) return ScriptFieldFace::Of(m_study.GetOutputAt(0));
    return ScriptFieldFace::Of(m_study.GetOrAddField(std::string(value.AsString()), BarCount()));
}

enable::ObjectRef CStudyProxy::GetOutputField(const enable::Variant& name) {
    return ScriptFieldFace::Of(OutputNamed(name));
}

// Unlike GetField and GetOutputField, this is a pure lookup: an unknown name creates nothing and
// gives an empty object.
enable::ObjectRef CStudyProxy::GetInputField(const enable::Variant& name) {
    const enable::Variant& value = name.Deref();
    if (!value.IsString()) return {};
    CScriptField* field = m_study.FindInputField(std::string(value.AsString()));
    return field ? ScriptFieldFace::Of(*field) : enable::ObjectRef();
}

void CStudyProxy::SetOutputField(const enable::Variant& src, const enable::Variant& name) {
    const FieldArgument copied = ResolveFieldArgument(SourceHost(), src);
    // Src is resolved before the output is looked up, because OutputNamed may add a new output; a
    // Src without a field thus leaves the study's outputs unchanged.
    if (!copied.field) return;
    OutputNamed(name).SetCopySource(copied.field);
}

// A name not yet in use creates an output sized for the chart's bars, so even a script that merely
// reads GetOutputField("X") brings X into being.
CScriptField& CStudyProxy::OutputNamed(const enable::Variant& name) {
    const enable::Variant& value = name.Deref();
    if (!value.IsString()) return m_study.GetOutputAt(0);
    return m_study.GetOrAddOutput(std::string(value.AsString()), BarCount());
}

int32_t CStudyProxy::BarCount() const {
    return static_cast<int32_t>(m_study.GetChartDates().size());
}

// Shared by the simple, exponential and weighted averages, which differ just in type. With Length
// 3 and Offset 2 the result is INVALID through bar 4, and from bar 5 on Dest is extended first and
// then read at the current bar.
double CStudyProxy::Average(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                            std::int16_t length, std::int16_t offset, int32_t type) {
    CScriptField* out = WritableFieldArgument(dest);
    const CScriptField* in = ReadableFieldArgument(src);
    if (!out || !in || m_currentBar < int32_t{length} + offset) return kNoValue;
    ExtendAverage(*out, *in, length, offset, type);
    return out->GetSeries()->GetValue(m_currentBar);
}

double CStudyProxy::CalcMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                           std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kSimpleAverage);
}

double CStudyProxy::CalcEMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                            std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kExponentialAverage);
}

double CStudyProxy::CalcWMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                            std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kWeightedAverage);
}

double CStudyProxy::CalcAMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                            std::int16_t length, std::int16_t fast, std::int16_t slow) {
    CScriptField* out = WritableFieldArgument(dest);
    const CScriptField* in = ReadableFieldArgument(src);
    // There is no forward offset here, so Length alone decides: with Length 10 the first value
    // comes at bar 10.
    if (!out || !in || m_currentBar < length) return kNoValue;
    ExtendAdaptiveAverage(*out, *in, length, fast, slow);
    return out->GetSeries()->GetValue(m_currentBar);
}

double CStudyProxy::CalcStdDev(const enable::ObjectRef& src, std::int32_t offset,
                               std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    // The window ends relative to the field's own current bar, not m_currentBar, because a field
    // of another source can stand at a different bar. At bar 9 with offset 1 it ends at bar 8.
    return SampleStdDev(*in->GetSeries(), BarBack(in->GetCurrentBar(), offset), length);
}

double CStudyProxy::Sum(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    return CalcSum(*in->GetSeries(), BarBack(in->GetCurrentBar(), offset), length);
}

double CStudyProxy::Max(const enable::ObjectRef& src, std::int16_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    // The offset serves twice, to find the bar the window ends at and as an argument of its own
    // for m_windows, which keeps state between calls.
    return m_windows.Highest(*in->GetSeries(), BarBack(in->GetCurrentBar(), offset), length,
                             offset);
}

double CStudyProxy::Min(const enable::ObjectRef& src, std::int16_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    return m_windows.Lowest(*in->GetSeries(), BarBack(in->GetCurrentBar(), offset), length, offset);
}

// Both series are read from the bar that Src1's position gives; Src2's own current bar plays no
// part. The result -1 stands for an unusable argument as well as for no crossing, so a script
// cannot tell the two apart.
std::int32_t CStudyProxy::CrossedOver(const enable::ObjectRef& src1, const enable::ObjectRef& src2,
                                      std::int32_t offset, std::int16_t length) {
    const CScriptField* a = ReadableFieldArgument(src1);
    const CScriptField* b = ReadableFieldArgument(src2);
    if (!a || !b) return -1;
    return m_windows.CrossOver(*a->GetSeries(), *b->GetSeries(),
                               BarBack(a->GetCurrentBar(), offset), length, offset);
}

std::int32_t CStudyProxy::CrossedUnder(const enable::ObjectRef& src1, const enable::ObjectRef& src2,
                                       std::int32_t offset, std::int16_t length) {
    const CScriptField* a = ReadableFieldArgument(src1);
    const CScriptField* b = ReadableFieldArgument(src2);
    if (!a || !b) return -1;
    return m_windows.CrossUnder(*a->GetSeries(), *b->GetSeries(),
                                BarBack(a->GetCurrentBar(), offset), length, offset);
}
