// The row runner's function library: the members column scripts call
// without a qualifier.
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/scripting/column/script_column_sheet.h"
#include "plotmere/scripting/column/script_context.h"
#include "plotmere/scripting/functions/field_arguments.h"
#include "plotmere/scripting/functions/script_library_members.h"
#include "plotmere/scripting/objects/script_quote.h"
#include "plotmere/studies/sources/script_field.h"

namespace {

// The value of a column's cell changes what it shows; so do its text,
// decimals and colours, which a sheet repainting only changed cells must
// hear of as well.
template <class T>
bool Store(T& stored, const T& value) {
    // A script that sets 12.5 on every run marks the cell the first time only: the next call finds
    // 12.5 stored and returns false.
    if (stored == value) return false;
    stored = value;
    return true;
}

// Src's last bar - offset.
int32_t EndBar(const CScriptField& src, std::int32_t offset) {
    // With 100 bars the count back starts at index 99; with an empty series it starts at -1.
    return BarBack(src.GetSeries()->GetCount() - 1, offset);
}

}  // namespace

// One description serves all rows. It is built on the first call and kept, and the language
// guarantees that this happens once even if several threads arrive together. The parameter names
// stand in the order of the C++ parameters, so changing a member's signature means changing its
// names and its help text here as well.
const enable::ClassInfo& CScriptContext::AutomationClass() {
    using enable::Optional;
    using P = CScriptContext;
    static const enable::ClassInfo info = [] {
        enable::ClassBuilder<P> builder("Quote", "IQuote");
        builder.Method<&P::SetValue>("SetValue", {"Value"}, "SetValue(Value)")
            .Method<&P::GetValue>("GetValue", {}, "GetValue()")
            .Method<&P::SetDecimal>("SetDecimal", {"Decimal"}, "SetDecimal(Decimal)")
            .Method<&P::GetDecimal>("GetDecimal", {}, "GetDecimal()")
            .Method<&P::SetTextColor>("SetTextColor", {"Color"}, "SetTextColor(Color)")
            .Method<&P::GetTextColor>("GetTextColor", {}, "GetTextColor()")
            .Method<&P::SetCellColor>("SetCellColor", {"Color"}, "SetCellColor(Color)")
            .Method<&P::GetCellColor>("GetCellColor", {}, "GetCellColor()");
        // Adds its members to the same builder; the call after it does so too and returns
        // something the chain can go on from with RS.
        AddMembersCalcMAToSum(builder);
        AddMembersQuenlorToTSI(builder)
            .Method<&P::RS>("RS", {"Symbol", Optional("Src")}, "RS(\"Symbol\",[Src])")
            .Method<&P::QFM>("QFM", {"LengthQFM", "Length", Optional("Src")},
                             "QFM(LengthQFM,Length,[Src])")
            .Method<&P::Quote>("Quote", {"Symbol"}, "Quote(\"Symbol\")")
            .Method<&P::QQuenlor>("QQuenlor", {"Name", "Symbol"}, "QQuenlor(\"Name\",\"Symbol\")")
            .Method<&P::GetCol>("GetCol", {"Col"}, "GetCol(Col)")
            .Method<&P::SetText>("SetText", {"NewText"}, "SetText(\"NewText\")")
            .Method<&P::Max>("Max", {"Src", "Offset", "Length"}, "Max(Src,Offset,Length)")
            .Method<&P::Min>("Min", {"Src", "Offset", "Length"}, "Min(Src,Offset,Length)")
            .DetachedNumber(kNoValue);
        return builder.Build();
    }();
    return info;
}

// The cell.

void CScriptContext::SetValue(double value) {
    // The flag records that a change happened, not that the end result differs: with 1 stored, a
    // script that sets 0 and then 1 again still marks the cell.
    if (Store(m_value, value)) MarkChanged();
}

void CScriptContext::SetDecimal(std::int16_t decimals) {
    // Marks the cell even while a text or "Err" hides the number, as the comparison looks at the
    // stored decimals alone.
    if (Store(m_decimals, decimals)) MarkChanged();
}

void CScriptContext::SetTextColor(enable::Color color) {
    // Stored signed, so the colour 0xFFFFFFFF becomes -1, the sheet's own colour.
    if (Store(m_textColor, static_cast<std::int32_t>(color.value))) MarkChanged();
}

void CScriptContext::SetCellColor(enable::Color color) {
    if (Store(m_cellColor, static_cast<std::int32_t>(color.value))) MarkChanged();
}

void CScriptContext::SetText(const std::string& text) {
    // Setting an empty text brings the value back into view, which is a change like any other.
    if (Store(m_text, text)) MarkChanged();
}

// Computations at the sources' last bars.

double CScriptContext::Average(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                               std::int16_t length, std::int16_t offset, int32_t type) {
    CScriptField* out = WritableFieldArgument(dest);
    const CScriptField* in = ReadableFieldArgument(src);
    // Both arguments are checked before anything is written, so a bad Src leaves Dest as it was.
    if (!out || !in) return kNoValue;
    ExtendAverage(*out, *in, length, offset, type);
    const CSeries& series = *out->GetSeries();
    // Looks back from the last bar, since that one may hold no value: if bar 49 is empty and bar
    // 48 holds 10.5, the result is 10.5.
    return series.GetLastValid(series.GetCount() - 1);
}

// This and the next two differ only in the type they hand to Average, which does the checks and
// the work for them.
double CScriptContext::CalcMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                              std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kSimpleAverage);
}

double CScriptContext::CalcEMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                               std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kExponentialAverage);
}

double CScriptContext::CalcWMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                               std::int16_t length, std::int16_t offset) {
    return Average(dest, src, length, offset, kWeightedAverage);
}

// Apart from Average because the adaptive kind takes a fast and a slow length where the others
// take an offset and a type. The checks and the way the result is read are the same, so a change
// to one belongs in the other.
double CScriptContext::CalcAMA(const enable::ObjectRef& dest, const enable::ObjectRef& src,
                               std::int16_t length, std::int16_t fast, std::int16_t slow) {
    CScriptField* out = WritableFieldArgument(dest);
    const CScriptField* in = ReadableFieldArgument(src);
    if (!out || !in) return kNoValue;
    ExtendAdaptiveAverage(*out, *in, length, fast, slow);
    const CSeries& series = *out->GetSeries();
    return series.GetLastValid(series.GetCount() - 1);
}

double CScriptContext::CalcStdDev(const enable::ObjectRef& src, std::int32_t offset,
                                  std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    // With 100 bars, an offset of 2 and a length of 5, the window ends at bar 97 and covers bars
    // 93 to 97.
    return SampleStdDev(*in->GetSeries(), EndBar(*in, offset), length);
}

// Worked out from Src on each call; unlike the averages it needs no Dest field and leaves nothing
// behind for the next run.
double CScriptContext::Sum(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    return CalcSum(*in->GetSeries(), EndBar(*in, offset), length);
}

double CScriptContext::Max(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    return CalcHighest(*in->GetSeries(), EndBar(*in, offset), length);
}

// Takes the same window as Max for the same arguments, so the difference of the two is the range
// over those bars.
double CScriptContext::Min(const enable::ObjectRef& src, std::int32_t offset, std::int16_t length) {
    const CScriptField* in = ReadableFieldArgument(src);
    if (!in) return kNoValue;
    return CalcLowest(*in->GetSeries(), EndBar(*in, offset), length);
}

// Quotes, catalogue values and the row's other columns.

enable::ObjectRef CScriptContext::Quote(const std::string& symbol) {
    // The front entry exists from construction on, so no test for an empty list is needed.
    if (symbol.empty() || symbol == "*") return m_quotes.front().object;
    // Scripts ask on every run: one feed quote a symbol, however often.
    for (size_t i = 1; i < m_quotes.size(); ++i) {
        // The comparison is exact: "abc" and "ABC" are two entries with a feed quote each.
        if (m_quotes[i].symbol == symbol) return m_quotes[i].object;
    }
    feed::Quote quote = CreateSheetQuote(*m_row, symbol);
    // Nothing is remembered about a failure, so the next run that asks for the symbol tries the
    // feed again.
    if (!quote) return {};
    // May call the sheet back at once, which only posts.
    quote.Init();
    // Release hands the handle over to the script object, which owns it (true), so Init has to
    // come before, while the local quote still has it. Once listed, the quote counts in IsWaiting
    // and is found by HoldsQuote.
    m_quotes.push_back({symbol, enable::MakeObject<CScriptQuote>(quote.Release(), true)});
    return m_quotes.back().object;
}

enable::ObjectRef CScriptContext::QQuenlor(const std::string& name, const std::string& symbol) {
    // The catalogue's values come with the symbol's second daily series, a
    // series of two bars: the source text "symbol,-6".
    const std::string of = symbol.empty() ? std::string("*") : symbol;
    // Symbol "ABC" asks for "ABC,-6" and an empty one for "*,-6".
    return Quenlor(name, enable::Variant::String(of + "," + std::to_string(kIntervalDaily2)));
}

double CScriptContext::GetCol(const enable::Variant& column) {
    // A script variable may arrive as a reference; the tests below need the value behind it.
    const enable::Variant& value = column.Deref();
    // Tested before the numbers and not converted: "3" means the column titled 3, not the third
    // one.
    if (value.IsString()) return SheetColumnValue(*m_row, std::string(value.AsString()));
    // Goes by the exact type, so a Double 2.0 isn't rounded to a position but ends in the default
    // case.
    switch (value.RawType()) {
        case enable::RawTypeOf(enable::VarType::Byte):
            return SheetColumnValue(*m_row, int64_t{value.AsByte()});
        case enable::RawTypeOf(enable::VarType::Integer):
            return SheetColumnValue(*m_row, int64_t{value.AsInteger()});
        case enable::RawTypeOf(enable::VarType::Long):
            // Widened without a range check; SheetColumnValue turns zero and negative positions
            // into a column the sheet hasn't.
            return SheetColumnValue(*m_row, int64_t{value.AsLong()});
        default:
            return kNoValue;
    }
}
