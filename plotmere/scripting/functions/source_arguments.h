#pragma once

#include <string>

#include "enable/values/variant.h"

class CScriptField;
class CScriptSource;
class ScriptSourceHost;

// A script's Src argument resolved: the field an indicator reads and the
// source that owns it, which the new indicator joins as a dependent.
struct FieldArgument {
    CScriptSource* source = nullptr;
    CScriptField* field = nullptr;
};

// The price source of the symbol (empty: the host's own) at the interval (0:
// the host's own): the host's own price source (OwnPrices, null when it has
// none) when both are its own, else the one an earlier identical request
// made, else a new one with a subscription of its own, appended to the
// host's sources and its series requested. Null when no symbol is named at
// all. The host's own prices are asked for only when they are meant, so a
// host that makes them on demand makes them only then.
CScriptSource* PriceSourceFor(ScriptSourceHost& host, const std::string& symbol, int32_t interval);

// The Src argument of the indicator functions that read one field (MA, RSI
// ...), read through a reference:
//   - a text: "symbol,interval,field" (see ParseSourceText) names the field
//     of a price source (PriceSourceFor); a text without a comma names a
//     field of the host's own prices; a field that isn't there, or none, is
//     the source's default field;
//   - a field: itself, with the host's source that owns it;
//   - a source of the host: its default field;
//   - missing, or any other value that is no object: the host's own prices'
//     default field.
// Fails (null source and field) for an object that is none of those:
// Nothing, a foreign object, a study's output (no source owns it), or
// anything of a source the host no longer has.
FieldArgument ResolveFieldArgument(ScriptSourceHost& host, const enable::Variant& src);

// The Src argument of the functions that read a whole source (AccBnd, ADX
// ...): a text's first two parts (symbol and interval) name a price source;
// a source of the host is itself; missing, or any other value that is no
// object, is the host's own prices. Null for Nothing, a field or a foreign
// object.
CScriptSource* ResolveSourceArgument(ScriptSourceHost& host, const enable::Variant& src);
