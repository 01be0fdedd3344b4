/*
 * Gives scripts their indicator sources and reuses them between calls. An indicator method writes
 * its name and parameters into a text key and hands OnField or OnSource a lambda that builds the
 * source. These resolve src to a field or a whole source, add its address to the key and pass both
 * to Join, which returns the source the host already holds under that key or makes, links, stores
 * and calculates a new one. A script asking for the same indicator on every bar therefore builds
 * it once. Data takes a separate path through PriceSourceFor.
 */
#include "plotmere/scripting/functions/script_indicator_functions.h"

#include <cstdio>
#include <utility>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/scripting/functions/script_source_host.h"
#include "plotmere/scripting/functions/script_sources.h"
#include "plotmere/scripting/functions/source_arguments.h"
#include "plotmere/scripting/functions/source_text.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/studies/sources/script_acc_bnd_source.h"
#include "plotmere/studies/sources/script_adx_source.h"
#include "plotmere/studies/sources/script_ama_source.h"
#include "plotmere/studies/sources/script_atr_source.h"
#include "plotmere/studies/sources/script_bol_bnd_source.h"
#include "plotmere/studies/sources/script_chop_source.h"
#include "plotmere/studies/sources/script_dma_osc_source.h"
#include "plotmere/studies/sources/script_donch_source.h"
#include "plotmere/studies/sources/script_dti_source.h"
#include "plotmere/studies/sources/script_eom_source.h"
#include "plotmere/studies/sources/script_erg_osc_source.h"
#include "plotmere/studies/sources/script_field.h"
#include "plotmere/studies/sources/script_hma_source.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_macd_source.h"
#include "plotmere/studies/sources/script_obv_source.h"
#include "plotmere/studies/sources/script_psar_source.h"
#include "plotmere/studies/sources/script_qfm_source.h"
#include "plotmere/studies/sources/script_qmf_source.h"
#include "plotmere/studies/sources/script_quenlor_source.h"
#include "plotmere/studies/sources/script_qvs_source.h"
#include "plotmere/studies/sources/script_roc_source.h"
#include "plotmere/studies/sources/script_rs_source.h"
#include "plotmere/studies/sources/script_rsi_source.h"
#include "plotmere/studies/sources/script_stoch_source.h"
#include "plotmere/studies/sources/script_trix_source.h"
#include "plotmere/studies/sources/script_tsi_source.h"
#include "plotmere/studies/sources/script_vfi_source.h"
#include "plotmere/studies/sources/script_wpr_source.h"

namespace {

// Catalogue records scripts may name, as the studies look them up.
constexpr uint32_t kScriptDataTypes = 3;

// A request's key: the function, its parameters and (added later) its input.
class Key {
public:
    // The function name comes first and keeps apart functions with equal parameters: MA and EMA
    // with 10 and 2 give "MA|10|2" and "EMA|10|2".
    explicit Key(const char* function) : m_text(function) {}
    Key& operator<<(int32_t value) { return Add(std::to_string(value)); }
    // A char pointer would land here as well, because pointer to bool is a standard conversion and
    // ranks before the one to std::string. Text must be passed as a std::string, or it would enter
    // the key as "1".
    Key& operator<<(bool value) { return Add(value ? "1" : "0"); }
    Key& operator<<(double value) {
        char text[32];
        // Seventeen significant digits tell any two different finite doubles apart, so unequal
        // parameters never share a key: 2.0 becomes "2" and 0.1 becomes "0.10000000000000001". The
        // longest such text, with sign, point and a three-digit exponent, has 24 characters and
        // fits the buffer.
        std::snprintf(text, sizeof text, "%.17g", value);
        return Add(text);
    }
    Key& operator<<(const std::string& text) { return Add(text); }
    std::string Text() const { return m_text; }

private:
    Key& Add(const std::string& part) {
        // The separator keeps neighbouring numbers from running together: 1 and 12 give "|1|12",
        // 11 and 2 give "|11|2", where both would otherwise read "112".
        m_text += '|';
        m_text += part;
        return *this;
    }
    std::string m_text;
};

// The input's identity in a key: the object itself, which lives as long as
// the key (the host forgets both together).
std::string InputKey(std::string key, const void* input) {
    char text[24];
    // The same function with the same parameters on two inputs needs two sources, and the address
    // is what separates their keys.
    std::snprintf(text, sizeof text, "|%p", input);
    return key + text;
}

}  // namespace

// The way both OnField and OnSource end. The lookup comes before make is called, so a repeated
// request constructs nothing, adds no second dependent and recalculates nothing. The key must
// therefore hold everything that make puts into the source.
template <class Make>
enable::ObjectRef ScriptIndicatorFunctions::Join(const std::string& key, CScriptSource& input,
                                                 Make make) {
    ScriptSources& sources = m_host.Sources();
    if (CScriptSource* made = sources.Find(key)) return ScriptSourceFace::Of(*made);
    std::unique_ptr<CScriptSource> source = make();
    // Linked while the unique_ptr still owns the source, since get() would give null after the
    // move below. The input receives a plain pointer; ownership goes to the host's sources.
    input.AddDependent(source.get());
    CScriptSource& added = sources.Append(std::move(source), key);
    // Done once, after the source is linked and stored, so that the script's first read finds
    // values. Later calls return the source as it stands.
    added.Recalculate();
    return ScriptSourceFace::Of(added);
}

// For indicators computed from one series. The key carries the field's address but the dependent
// is added to the field's source, so averages of two fields of one source are two entries that
// hang on the same input.
template <class Make>
enable::ObjectRef ScriptIndicatorFunctions::OnField(std::string key, const enable::Variant& src,
                                                    Make make) {
    const FieldArgument input = ResolveFieldArgument(m_host, src);
    // An argument that gives no field ends here with an empty reference, before anything is made
    // or stored.
    if (!input.field) return {};
    // A resolved field has to carry a series, which is dereferenced here.
    const CSeriesView& series = *input.field->GetSeries();
    // Capturing by reference is sound because Join calls make, if at all, before it returns and
    // does not keep it.
    return Join(InputKey(std::move(key), input.field), *input.source, [&] { return make(series); });
}

// The counterpart of OnField for indicators that take the whole source instead of one series, so
// here one address serves both the key and the link.
template <class Make>
enable::ObjectRef ScriptIndicatorFunctions::OnSource(std::string key, const enable::Variant& src,
                                                     Make make) {
    CScriptSource* input = ResolveSourceArgument(m_host, src);
    if (!input) return {};
    // Join needs the input writable to add the dependent, while the callers' lambdas receive it as
    // const.
    return Join(InputKey(std::move(key), input), *input, [&] { return make(*input); });
}

enable::ObjectRef ScriptIndicatorFunctions::Data(const std::string& symbol,
                                                 const std::string& period) {
    // "*" is turned into an empty symbol before the lookup, so Data("*", period) and Data("",
    // period) make the same request.
    const std::string own = symbol == "*" ? std::string() : symbol;
    CScriptSource* prices = PriceSourceFor(m_host, own, ParseScriptInterval(period));
    // No key and no dependent are involved here; a price source that cannot be had gives an empty
    // reference.
    return prices ? ScriptSourceFace::Of(*prices) : enable::ObjectRef();
}

enable::ObjectRef ScriptIndicatorFunctions::MA(std::int16_t length, std::int16_t offset,
                                               const enable::Variant& src) {
    // For a length of 20 and an offset of 0 the key is "MA|20|0", to which OnField adds the
    // field's address.
    return OnField((Key("MA") << int32_t{length} << int32_t{offset}).Text(), src,
                   [&](const CSeriesView& in) {
                       // The last argument picks the kind of average: 0 here, 1 in EMA and 2 in
                       // WMA, the numbers AverageType gives the simple, exponential and weighted
                       // ones.
                       return std::make_unique<CScriptMASource>(in, length, offset, 0);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::EMA(std::int16_t length, std::int16_t offset,
                                                const enable::Variant& src) {
    // The kind of average is not a part of the key; the name stands for it, so the three functions
    // sharing CScriptMASource must keep different names.
    return OnField((Key("EMA") << int32_t{length} << int32_t{offset}).Text(), src,
                   [&](const CSeriesView& in) {
                       return std::make_unique<CScriptMASource>(in, length, offset, 1);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::WMA(std::int16_t length, std::int16_t offset,
                                                const enable::Variant& src) {
    return OnField((Key("WMA") << int32_t{length} << int32_t{offset}).Text(), src,
                   [&](const CSeriesView& in) {
                       return std::make_unique<CScriptMASource>(in, length, offset, 2);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::AMA(std::int16_t length, std::int16_t fast,
                                                std::int16_t slow, const enable::Variant& src) {
    // All three lengths enter the key, so changing only fast or slow makes a new source beside the
    // old one.
    return OnField((Key("AMA") << int32_t{length} << int32_t{fast} << int32_t{slow}).Text(), src,
                   [&](const CSeriesView& in) {
                       return std::make_unique<CScriptAMASource>(in, length, fast, slow);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::BolBnd(std::int16_t length, double stdDev,
                                                   const enable::Variant& src) {
    // The deviation goes in as a double: 20 and 2.5 give "BolBnd|20|2.5", and the smallest change
    // of it is another request.
    return OnField((Key("BolBnd") << int32_t{length} << stdDev).Text(), src,
                   [&](const CSeriesView& in) {
                       return std::make_unique<CScriptBolBndSource>(in, length, stdDev);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::MACD(std::int16_t length1, std::int16_t length2,
                                                 std::int16_t smoothing,
                                                 const enable::Variant& src) {
    return OnField(
        (Key("MACD") << int32_t{length1} << int32_t{length2} << int32_t{smoothing}).Text(), src,
        [&](const CSeriesView& in) {
            return std::make_unique<CScriptMACDSource>(in, length1, length2, smoothing);
        });
}

enable::ObjectRef ScriptIndicatorFunctions::ROC(std::int16_t length, const enable::Variant& src) {
    return OnField((Key("ROC") << int32_t{length}).Text(), src, [&](const CSeriesView& in) {
        return std::make_unique<CScriptROCSource>(in, length, 0);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::MOM(std::int16_t length, const enable::Variant& src) {
    return OnField((Key("MOM") << int32_t{length}).Text(), src, [&](const CSeriesView& in) {
        // Shares its class with ROC, which passes 0 in this place. "MOM|10" and "ROC|10" keep the
        // two results apart for the same field.
        return std::make_unique<CScriptROCSource>(in, length, CScriptROCSource::kMomentum);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::RSI(std::int16_t length, const enable::Variant& src) {
    return OnField((Key("RSI") << int32_t{length}).Text(), src, [&](const CSeriesView& in) {
        return std::make_unique<CScriptRSISource>(in, length);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::TRIX(std::int16_t length, bool useLog,
                                                 std::int16_t smoothing, bool useOffset,
                                                 const enable::Variant& src) {
    return OnField(
        (Key("TRIX") << int32_t{length} << useLog << int32_t{smoothing} << useOffset).Text(), src,
        [&](const CSeriesView& in) {
            return std::make_unique<CScriptTRIXSource>(in, length, useLog, smoothing, useOffset);
        });
}

enable::ObjectRef ScriptIndicatorFunctions::TSI(std::int16_t length1, std::int16_t length2,
                                                std::int16_t smoothing,
                                                const enable::Variant& src) {
    return OnField(
        (Key("TSI") << int32_t{length1} << int32_t{length2} << int32_t{smoothing}).Text(), src,
        [&](const CSeriesView& in) {
            return std::make_unique<CScriptTSISource>(in, length1, length2, smoothing);
        });
}

enable::ObjectRef ScriptIndicatorFunctions::HMA(std::int16_t length, const enable::Variant& src) {
    return OnField((Key("HMA") << int32_t{length}).Text(), src, [&](const CSeriesView& in) {
        return std::make_unique<CScriptHMASource>(in, length);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::QFM(std::int16_t lengthQFM, std::int16_t length,
                                                const enable::Variant& src) {
    // Both lengths are of one type, so key and constructor must keep the same order, lengthQFM
    // first; the compiler would not notice a swap.
    return OnField((Key("QFM") << int32_t{lengthQFM} << int32_t{length}).Text(), src,
                   [&](const CSeriesView& in) {
                       return std::make_unique<CScriptQFMSource>(in, lengthQFM, length);
                   });
}

enable::ObjectRef ScriptIndicatorFunctions::AccBnd(std::int16_t length,
                                                   const enable::Variant& src) {
    // From here on the indicators take a whole source, so the constructor receives the source
    // itself and not a single series.
    return OnSource((Key("AccBnd") << int32_t{length}).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptAccBndSource>(in, length);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::Donch(std::int16_t length, std::int16_t offset,
                                                  const enable::Variant& src) {
    // The offset belongs to the key although the length is the same: 20 with 0 and 20 with 1 are
    // separate sources.
    return OnSource((Key("Donch") << int32_t{length} << int32_t{offset}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptDonchSource>(in, length, offset);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::PSAR(double start, double max, double inc,
                                                 const enable::Variant& src) {
    // The three doubles are written at full precision: 0.5, 2 and 0.25 give "PSAR|0.5|2|0.25".
    return OnSource((Key("PSAR") << start << max << inc).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptPSARSource>(in, start, max, inc);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::Quenlor(const std::string& name,
                                                    const enable::Variant& src) {
    const DataTypeEntry* type = GetServerServices().FindDataType(name, kScriptDataTypes);
    // A name missing from the catalogue, or an entry without a key, ends here before src is even
    // resolved.
    if (!type || !type->key) return {};
    // Copied into a std::string for two reasons: the key class would take a char pointer as a
    // bool, and the text no longer depends on the catalogue entry. Since this key and not the
    // script's name identifies the request, two names with one catalogue key share a source.
    const std::string key = type->key;
    return OnSource((Key("Quenlor") << key).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptQuenlorSource>(m_host.Subscriber(), in, key);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::ADX(std::int16_t length, std::int16_t smoothing,
                                                const enable::Variant& src) {
    return OnSource((Key("ADX") << int32_t{length} << int32_t{smoothing}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptADXSource>(in, length, smoothing);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::ATR(std::int16_t length, std::int16_t offset,
                                                std::int16_t type, const enable::Variant& src) {
    // The type is in the key because the same class serves them all: 14, 0 and 1 give
    // "ATR|14|0|1", apart from "ATR|14|0|0".
    return OnSource((Key("ATR") << int32_t{length} << int32_t{offset} << int32_t{type}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptATRSource>(in, length, offset, type);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::Chop(std::int16_t length, const enable::Variant& src) {
    return OnSource((Key("Chop") << int32_t{length}).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptChopSource>(in, length);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::DMAOsc(std::int16_t length, std::int16_t offset,
                                                   const enable::Variant& src) {
    return OnSource((Key("DMAOsc") << int32_t{length} << int32_t{offset}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptDMAOscSource>(in, length, offset);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::EOM(std::int16_t smoothing, std::int16_t type,
                                                const enable::Variant& src) {
    // Smoothing precedes type in key and constructor alike, so "EOM|3|1" and "EOM|1|3" are
    // different requests.
    return OnSource((Key("EOM") << int32_t{smoothing} << int32_t{type}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptEOMSource>(in, smoothing, type);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::DTI(std::int16_t ema1, std::int16_t ema2,
                                                std::int16_t ema3, const enable::Variant& src) {
    return OnSource((Key("DTI") << int32_t{ema1} << int32_t{ema2} << int32_t{ema3}).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptDTISource>(in, ema1, ema2, ema3);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::ErgOsc(std::int16_t length1, std::int16_t length2,
                                                   std::int16_t smoothing,
                                                   const enable::Variant& src) {
    return OnSource(
        (Key("ErgOsc") << int32_t{length1} << int32_t{length2} << int32_t{smoothing}).Text(), src,
        [&](const CScriptSource& in) {
            return std::make_unique<CScriptErgOscSource>(in, length1, length2, smoothing);
        });
}

enable::ObjectRef ScriptIndicatorFunctions::QMF(std::int16_t length, bool advanced,
                                                const enable::Variant& src) {
    return OnSource((Key("QMF") << int32_t{length} << advanced).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptQMFSource>(in, length, advanced);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::OBV(bool onlyExpanding, const enable::Variant& src) {
    // The flag is the only parameter, so one input has at most two of these sources, "OBV|0" and
    // "OBV|1".
    return OnSource((Key("OBV") << onlyExpanding).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptOBVSource>(in, onlyExpanding);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::Stoch(std::int16_t lengthK, std::int16_t speedK,
                                                  std::int16_t lengthD,
                                                  const enable::Variant& src) {
    return OnSource(
        (Key("Stoch") << int32_t{lengthK} << int32_t{speedK} << int32_t{lengthD}).Text(), src,
        [&](const CScriptSource& in) {
            return std::make_unique<CScriptStochSource>(in, lengthK, speedK, lengthD);
        });
}

enable::ObjectRef ScriptIndicatorFunctions::VFI(std::int16_t vfiPeriod, std::int16_t smoothing,
                                                std::int16_t stdDevPeriod, double minChngCutoff,
                                                double maxVolCutoff, bool useSimple,
                                                const enable::Variant& src) {
    // Filled by position: the first three values share a type, so exchanging two of them would
    // still compile and change the result.
    const CScriptVFISource::Parameters parameters{vfiPeriod,     smoothing,    stdDevPeriod,
                                                  minChngCutoff, maxVolCutoff, useSimple};
    // The key repeats all six members of parameters. A member added there must be added here as
    // well, or requests that differ only in it would get the same source.
    return OnSource((Key("VFI") << int32_t{vfiPeriod} << int32_t{smoothing} << int32_t{stdDevPeriod}
                                << minChngCutoff << maxVolCutoff << useSimple)
                        .Text(),
                    src, [&](const CScriptSource& in) {
                        return std::make_unique<CScriptVFISource>(in, parameters);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::WPR(std::int16_t length, bool invert,
                                                const enable::Variant& src) {
    // Inverted and plain values are two sources, "WPR|14|1" and "WPR|14|0", so a script can hold
    // both at once.
    return OnSource((Key("WPR") << int32_t{length} << invert).Text(), src,
                    [&](const CScriptSource& in) {
                        return std::make_unique<CScriptWPRSource>(in, length, invert);
                    });
}

enable::ObjectRef ScriptIndicatorFunctions::RS(const std::string& symbol,
                                               const enable::Variant& src) {
    // The symbol enters the key as the script wrote it, so the same symbol in other letter case
    // makes another key.
    return OnSource((Key("RS") << symbol).Text(), src, [&](const CScriptSource& in) {
        // Takes the host's subscriber besides the input, as only the Quenlor source does among the
        // others here.
        return std::make_unique<CScriptRSSource>(m_host.Subscriber(), in, symbol);
    });
}

enable::ObjectRef ScriptIndicatorFunctions::QVS(std::int16_t length, const enable::Variant& src) {
    // With a length of 14 the key is "QVS|14" plus the source's address; a second call with both
    // unchanged returns the stored source.
    return OnSource((Key("QVS") << int32_t{length}).Text(), src, [&](const CScriptSource& in) {
        return std::make_unique<CScriptQVSSource>(in, length);
    });
}
