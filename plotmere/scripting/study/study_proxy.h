#pragma once

#include <cstdint>
#include <string>

#include "enable/automation/automation_types.h"
#include "enable/automation/face.h"
#include "plotmere/scripting/functions/script_indicator_functions.h"
#include "plotmere/scripting/functions/script_windows.h"

class CScriptField;
class CScriptStudy;
class CSeriesView;
class ScriptSourceHost;

// The script function library of a script study (interface IStudy, coclass
// Study): the object whose members a study script calls without a qualifier.
// The study embeds it and registers its face as the script's global object.
// Besides the indicator functions it inherits, it hands out the study's
// output fields, reads the chart's dates and computes averages, sums and
// crossings of fields at the current bar.
//
// Arguments that name fields (Dest, Src, Src1, Src2) take a field object, or
// a source object for its default field; Dest must be a field a script may
// write. Nothing, a foreign object, or a field whose owner has gone makes a
// computing member give INVALID (CrossedOver and CrossedUnder -1); nothing is
// ever read through it. Every call belongs to the interface thread.
class CStudyProxy final : public ScriptIndicatorFunctions {
public:
    static const enable::ClassInfo& AutomationClass();

    // sources: the study, as the indicator functions see it.
    CStudyProxy(CScriptStudy& study, ScriptSourceHost& sources);
    CStudyProxy(const CStudyProxy&) = delete;
    CStudyProxy& operator=(const CStudyProxy&) = delete;

    // The face the script session holds; the same object every time,
    // detached when the proxy goes.
    enable::ObjectRef Face() { return m_face.Get(); }

    // CURRENTBAR's value, which the study sets for each run (-1 before the
    // first bar).
    int32_t GetCurrentBar() const { return m_currentBar; }
    void SetCurrentBar(int32_t bar) { m_currentBar = bar; }
    // Where the study's output fields read their current bar, which is this one.
    const int32_t& CurrentBarCell() const { return m_currentBar; }
    // Forgets the windows Max, Min and the crossings go on from: the study
    // calls this before a series they read goes or is taken anew.
    void ForgetWindows() { m_windows.Forget(); }

    // The date (days since 1899-12-30, the time of day as the fraction) of
    // the chart's bar current bar - offset; 0 outside the chart's bars.
    enable::ScriptDate BarDate(std::int32_t offset) const;

    // Name a text: the study's GetOrAddField (a price field of the chart
    // before an output), sized for the chart's bars; any other Name: output 0.
    enable::ObjectRef GetField(const enable::Variant& name);
    // The same among the outputs only.
    enable::ObjectRef GetOutputField(const enable::Variant& name);
    // Name a text: the first source field of that name, in the study's
    // source order; Nothing for any other Name or when no source has one.
    enable::ObjectRef GetInputField(const enable::Variant& name);
    // The output GetOutputField(Name) gives copies Src's value at offset 0
    // before every run of Calculate (Src resolved as the indicator functions
    // resolve a field); nothing happens when Src names no field of the
    // study's sources.
    void SetOutputField(const enable::Variant& src, const enable::Variant& name);
    void SetField(const enable::Variant& src, const enable::Variant& name) {
        SetOutputField(src, name);
    }

    // Src's average over Length bars into Dest, written Offset bars forward:
    // INVALID while the current bar is below Length + Offset; else computed
    // from Dest's last bar - Offset (from the start while Dest holds no more
    // than Offset values) to Src's end, and Dest's value at the current bar.
    double CalcMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                  std::int16_t offset);
    double CalcEMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset);
    double CalcWMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset);
    // The adaptive average: INVALID while the current bar is below Length;
    // else computed from Dest's last bar (the start when empty), and Dest's
    // value at the current bar.
    double CalcAMA(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t fast, std::int16_t slow);

    // Over the Length present values of Src ending Offset bars before the bar
    // Src's offset 0 addresses (the current bar for the chart's own fields):
    // the sample standard deviation, the sum, the largest and the smallest;
    // INVALID with fewer values than they need. The sum and the deviation add
    // their window in one fixed order, newest first, so they read it on every
    // call (no running sum gives those bits); the extremes go on from their
    // call's last bar (ScriptWindows).
    double CalcStdDev(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    double Sum(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length);
    double Max(const enable::ObjectRef& src, std::int16_t offset, std::int16_t length);
    double Min(const enable::ObjectRef& src, std::int16_t offset, std::int16_t length);

    // When Src1 is above (below) Src2 at the latest bar both hold values, at
    // or before Offset bars back from the bar Src1's offset 0 addresses: the
    // bars back from there to the most recent bar within Length where it was
    // not; -1 otherwise. Each call goes on from its last bar (ScriptWindows).
    std::int32_t CrossedOver(const enable::ObjectRef& src1, const enable::ObjectRef& src2,
                             std::int32_t offset, std::int16_t length);
    std::int32_t CrossedUnder(const enable::ObjectRef& src1, const enable::ObjectRef& src2,
                              std::int32_t offset, std::int16_t length);

private:
    // The output GetOutputField(name) gives.
    CScriptField& OutputNamed(const enable::Variant& name);
    // The chart's bars, which new outputs are sized for.
    int32_t BarCount() const;
    double Average(const enable::ObjectRef& dest, const enable::ObjectRef& src, std::int16_t length,
                   std::int16_t offset, int32_t type);

    CScriptStudy& m_study;
    int32_t m_currentBar = -1;
    ScriptWindows m_windows;
    // Last, so the face detaches before anything else of the proxy goes.
    enable::FaceHolder<CStudyProxy> m_face{*this};
};
