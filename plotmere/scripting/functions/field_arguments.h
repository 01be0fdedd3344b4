#pragma once

#include <cstdint>

#include "enable/values/object_ref.h"

class CScriptField;

// The field arguments of the computing members both function libraries
// share (CalcMA, Sum, Max ...), told apart by class, never by a cast of what
// a script passed.

// Dest of the averages: a field with a series that a script may write (an
// output, never a source's price field); null for anything else.
CScriptField* WritableFieldArgument(const enable::ObjectRef& object);
// A Src that is read: a field with a series, or a source's default field;
// null for anything else (Nothing, a foreign object, a detached face).
const CScriptField* ReadableFieldArgument(const enable::ObjectRef& object);

enum AverageType : std::int32_t {
    kSimpleAverage = 0,
    kExponentialAverage = 1,
    kWeightedAverage = 2,
};

// Src's moving average over Length bars of the type written into Dest Offset bars forward, computed
// from Dest's last bar - Offset (from the start while Dest holds no more than Offset values) to
// Src's end.
void ExtendAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                   std::int16_t offset, std::int32_t type);
// The adaptive average, computed from Dest's last bar (the start when empty).
void ExtendAdaptiveAverage(CScriptField& dest, const CScriptField& src, std::int16_t length,
                           std::int16_t fast, std::int16_t slow);

// The bar `offset` bars back from `bar`, clamped to 32 bits; it may lie
// outside any series.
std::int32_t BarBack(std::int32_t bar, std::int32_t offset);
