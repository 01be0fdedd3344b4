#pragma once

#include <cstdint>
#include <string>

class CScriptSource;
class CSeriesSubscriber;
class ScriptSources;

// What the script function library asks of the object whose sources the
// functions make: a script study (the chart's symbol and interval) or the
// runner of a script column's row (the row's symbol, daily).
class ScriptSourceHost {
public:
    virtual ~ScriptSourceHost() = default;

    virtual ScriptSources& Sources() = 0;
    // Through which price sources hold their series and indicator sources
    // request theirs.
    virtual CSeriesSubscriber& Subscriber() = 0;
    // The price source of the host's own symbol and interval, which an
    // argument naming nothing else means; null when the host has none.
    virtual CScriptSource* OwnPrices() = 0;
    virtual std::string OwnSymbol() const = 0;
    virtual int32_t OwnInterval() const = 0;
    // Asks for the symbol's series at the interval for the subscription of a
    // new price source, with the session window and bar count the host's
    // requests carry.
    virtual void RequestSeries(const std::string& symbol, int32_t interval,
                               int32_t subscriptionId) = 0;
};
