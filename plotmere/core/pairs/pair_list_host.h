#pragma once

#include <string>

// What the pair list asks of the server connection that owns it: the "Pairs"
// folder of the list panel shown again, and the cached series of a pair
// asked for again (updated) or let go (reloaded) after its definition
// changed.
class IPairListHost {
public:
    virtual ~IPairListHost() = default;
    virtual void RebuildPairsFolder() = 0;
    virtual void NotifySymbolUpdated(const std::string& symbol) = 0;
    virtual void NotifySymbolReloaded(const std::string& symbol) = 0;
};
