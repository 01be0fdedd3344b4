#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSeriesCacheEntry;

// The pair-leg record of a pair series: the definition the pair entry was
// made from, with each leg's cache entry in place of its symbol. The pair
// entry is a dependent of every leg entry, which keeps the legs cached for as
// long as the record holds them.
class CPairLegs {
public:
    struct Leg {
        CSeriesCacheEntry* entry = nullptr;
        double weight = 1.0;
    };

    CPairLegs() = default;
    CPairLegs(std::string name, std::string group, std::vector<Leg> longLegs, double longMultiplier,
              std::vector<Leg> shortLegs, double shortMultiplier);
    // Must not touch the legs: when the whole cache goes, they may be gone
    // already.
    virtual ~CPairLegs() = default;
    CPairLegs(const CPairLegs&) = delete;
    CPairLegs& operator=(const CPairLegs&) = delete;

    const std::string& GetName() const { return name_; }
    const std::string& GetGroup() const { return group_; }
    const std::vector<Leg>& GetLongLegs() const { return longLegs_; }
    double GetLongMultiplier() const { return longMultiplier_; }
    const std::vector<Leg>& GetShortLegs() const { return shortLegs_; }
    double GetShortMultiplier() const { return shortMultiplier_; }

    bool AllLegsLoaded() const;
    bool AnyLegFailed() const;
    // Leaves the dependents of every leg entry (RemoveDependent of the pair),
    // under the cache's lock.
    virtual void Detach(CSeriesCacheEntry& pair);

private:
    template <typename Visit>
    bool AnyLeg(Visit visit) const;

    std::string name_;
    std::string group_;
    std::vector<Leg> longLegs_;
    double longMultiplier_ = 1.0;
    std::vector<Leg> shortLegs_;
    double shortMultiplier_ = 1.0;
};

// Brings the pair series `pair`, which uses `leg` as a leg, up to date before
// the leg's clients hear of a change (notice: 1 loaded, 6 last bar changed,
// 7 new bar). Runs under the cache's lock, on the feed's thread for feed
// changes.
using PairUpdateHook = void (*)(CSeriesCacheEntry& pair, CSeriesCacheEntry& leg, uint32_t notice);

// Set once at start-up by the pair code; none means pairs are not kept up.
void SetPairUpdateHook(PairUpdateHook hook);
PairUpdateHook GetPairUpdateHook();
