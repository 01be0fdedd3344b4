/*
 * Turns the Src argument of a script's call into a source, or into a field with its owner. Texts
 * go through ParseSourceText and PriceSourceFor, objects through their faces, and other values to
 * the host's own prices. A source or field that comes in as an object counts only if the host's
 * source list knows it.
 */
#include "plotmere/scripting/functions/source_arguments.h"

#include <memory>

#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/scripting/functions/script_source_host.h"
#include "plotmere/scripting/functions/script_sources.h"
#include "plotmere/scripting/functions/source_text.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_source_face.h"
#include "plotmere/studies/sources/script_price_source.h"

namespace {

// Symbol "SPY" at 60 gives "Data|SPY|60". Find and Append must use the same key, or each repeated
// request would make another subscription.
std::string PriceRequestKey(const std::string& symbol, int32_t interval) {
    return "Data|" + symbol + "|" + std::to_string(interval);
}

// Takes a null source and gives an empty result, so callers pass on what PriceSourceFor or
// HostSource returned without a test.
FieldArgument FieldOf(CScriptSource* source, const std::string& name) {
    if (!source) return {};
    CScriptField* field = name.empty() ? nullptr : source->FindScriptField(name);
    if (!field) field = source->GetDefaultScriptField();
    return field ? FieldArgument{source, field} : FieldArgument{};
}

CScriptSource* HostSource(ScriptSourceHost& host, CScriptSource* source) {
    return host.Sources().Contains(source) ? source : nullptr;
}

}  // namespace

CScriptSource* PriceSourceFor(ScriptSourceHost& host, const std::string& symbol, int32_t interval) {
    const std::string ownSymbol = host.OwnSymbol();
    const int32_t ownInterval = host.OwnInterval();
    // The own symbol and interval are filled in before the comparison, so a text that spells them
    // out reaches OwnPrices just as an empty one does.
    const std::string& wantedSymbol = symbol.empty() ? ownSymbol : symbol;
    const int32_t wantedInterval = interval == 0 ? ownInterval : interval;
    if (wantedSymbol == ownSymbol && wantedInterval == ownInterval) return host.OwnPrices();
    // A host without a symbol of its own (a blank row) has nothing to name.
    if (wantedSymbol.empty()) return nullptr;

    const std::string key = PriceRequestKey(wantedSymbol, wantedInterval);
    if (CScriptSource* made = host.Sources().Find(key)) return made;
    CSeriesSubscriber& subscriber = host.Subscriber();
    auto prices = std::make_unique<CScriptPriceSource>(subscriber, subscriber.Register(), true);
    // Read before the move below, which leaves prices empty.
    const int32_t subscriptionId = prices->GetSubscriptionId();
    CScriptSource& added = host.Sources().Append(std::move(prices), key);
    host.RequestSeries(wantedSymbol, wantedInterval, subscriptionId);
    return &added;
}

FieldArgument ResolveFieldArgument(ScriptSourceHost& host, const enable::Variant& src) {
    const enable::Variant& value = src.Deref();
    if (value.IsString()) {
        const SourceText text = ParseSourceText(value.AsString(), true);
        return FieldOf(PriceSourceFor(host, text.symbol, text.interval), text.field);
    }
    if (!value.IsObject()) return FieldOf(host.OwnPrices(), {});
    if (CScriptField* field = ScriptFieldFace::FieldOf(value)) {
        CScriptSource* owner = host.Sources().FindOwnerOf(*field);
        return owner ? FieldArgument{owner, field} : FieldArgument{};
    }
    // An object that is no source gives null here, and that null runs through HostSource and
    // FieldOf to an empty result.
    return FieldOf(HostSource(host, ScriptSourceFace::SourceOf(value)), {});
}

CScriptSource* ResolveSourceArgument(ScriptSourceHost& host, const enable::Variant& src) {
    const enable::Variant& value = src.Deref();
    if (value.IsString()) {
        const SourceText text = ParseSourceText(value.AsString(), false);
        return PriceSourceFor(host, text.symbol, text.interval);
    }
    if (!value.IsObject()) return host.OwnPrices();
    return HostSource(host, ScriptSourceFace::SourceOf(value));
}
