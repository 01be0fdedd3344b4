#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "enable/values/object_ref.h"
#include "enable/values/variant.h"

class CScriptSource;
class CSeriesView;
class ScriptSourceHost;

// The functions of the script function library that make sources: the price
// data of a symbol (Data) and the indicators, each computed on the field or
// source its Src argument names (source_arguments.h; left out, the host's own
// prices). Both function objects scripts call unqualified, the study proxy and
// a script column row's runner, derive from this and declare these members to
// the engine.
//
// Each returns the source's face, or Nothing when Src names nothing the host
// has. A new source joins the host's sources as a dependent of the source it
// is built on and is computed at once, placed on its input's current bar; an
// identical request (the same function, parameters and input) returns the
// source the first one made, so a script may call these on every bar.
class ScriptIndicatorFunctions {
public:
    explicit ScriptIndicatorFunctions(ScriptSourceHost& host) : m_host(host) {}
    ScriptIndicatorFunctions(const ScriptIndicatorFunctions&) = delete;
    ScriptIndicatorFunctions& operator=(const ScriptIndicatorFunctions&) = delete;

    // A price source of Symbol ("*": the host's) at Period ("*": the host's
    // interval; letters as ParseScriptInterval reads them), with a
    // subscription of its own. Its data arrives later; the host does not run
    // the script's Calculate until it has.
    enable::ObjectRef Data(const std::string& symbol, const std::string& period);

    // On a field.
    enable::ObjectRef MA(std::int16_t length, std::int16_t offset, const enable::Variant& src);
    enable::ObjectRef EMA(std::int16_t length, std::int16_t offset, const enable::Variant& src);
    enable::ObjectRef WMA(std::int16_t length, std::int16_t offset, const enable::Variant& src);
    enable::ObjectRef AMA(std::int16_t length, std::int16_t fast, std::int16_t slow,
                          const enable::Variant& src);
    enable::ObjectRef BolBnd(std::int16_t length, double stdDev, const enable::Variant& src);
    enable::ObjectRef MACD(std::int16_t length1, std::int16_t length2, std::int16_t smoothing,
                           const enable::Variant& src);
    enable::ObjectRef ROC(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef MOM(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef RSI(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef TRIX(std::int16_t length, bool useLog, std::int16_t smoothing, bool useOffset,
                           const enable::Variant& src);
    enable::ObjectRef TSI(std::int16_t length1, std::int16_t length2, std::int16_t smoothing,
                          const enable::Variant& src);
    enable::ObjectRef HMA(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef QFM(std::int16_t lengthQFM, std::int16_t length, const enable::Variant& src);

    // On a source, reading its high, low, close, open or volume by name.
    enable::ObjectRef AccBnd(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef Donch(std::int16_t length, std::int16_t offset, const enable::Variant& src);
    enable::ObjectRef PSAR(double start, double max, double inc, const enable::Variant& src);
    // Nothing as well when the server's catalogue has no data type of that
    // key.
    enable::ObjectRef Quenlor(const std::string& name, const enable::Variant& src);
    enable::ObjectRef ADX(std::int16_t length, std::int16_t smoothing, const enable::Variant& src);
    enable::ObjectRef ATR(std::int16_t length, std::int16_t offset, std::int16_t type,
                          const enable::Variant& src);
    enable::ObjectRef Chop(std::int16_t length, const enable::Variant& src);
    enable::ObjectRef DMAOsc(std::int16_t length, std::int16_t offset, const enable::Variant& src);
    enable::ObjectRef EOM(std::int16_t smoothing, std::int16_t type, const enable::Variant& src);
    enable::ObjectRef DTI(std::int16_t ema1, std::int16_t ema2, std::int16_t ema3,
                          const enable::Variant& src);
    enable::ObjectRef ErgOsc(std::int16_t length1, std::int16_t length2, std::int16_t smoothing,
                             const enable::Variant& src);
    enable::ObjectRef QMF(std::int16_t length, bool advanced, const enable::Variant& src);
    enable::ObjectRef OBV(bool onlyExpanding, const enable::Variant& src);
    enable::ObjectRef Stoch(std::int16_t lengthK, std::int16_t speedK, std::int16_t lengthD,
                            const enable::Variant& src);
    enable::ObjectRef VFI(std::int16_t vfiPeriod, std::int16_t smoothing, std::int16_t stdDevPeriod,
                          double minChngCutoff, double maxVolCutoff, bool useSimple,
                          const enable::Variant& src);
    enable::ObjectRef WPR(std::int16_t length, bool invert, const enable::Variant& src);
    enable::ObjectRef RS(const std::string& symbol, const enable::Variant& src);
    enable::ObjectRef QVS(std::int16_t length, const enable::Variant& src);

protected:
    ScriptSourceHost& SourceHost() const { return m_host; }

private:
    template <class Make>
    enable::ObjectRef OnField(std::string key, const enable::Variant& src, Make make);
    template <class Make>
    enable::ObjectRef OnSource(std::string key, const enable::Variant& src, Make make);
    // The source of the key, or the one `make` builds on the input source.
    template <class Make>
    enable::ObjectRef Join(const std::string& key, CScriptSource& input, Make make);

    ScriptSourceHost& m_host;
};
