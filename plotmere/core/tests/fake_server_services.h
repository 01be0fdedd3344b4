#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"

// Server services for tests: sectors, groups, catalogue records and pairs
// that the test sets, and a record of the requests asked. Installed for its life.
class FakeServerServices final : public IServerServices {
public:
    struct Names {
        std::string code;
        std::string name;
        std::string secondName;
    };
    struct SeasonalityRequest {
        CDataSeries* series;
        int32_t firstArray;
    };

    // The registered pointer is this very object, which is why copying is deleted. The destructor
    // doesn't put back an earlier instance, so keep one alive at a time.
    FakeServerServices() { SetServerServices(this); }
    ~FakeServerServices() override { SetServerServices(nullptr); }
    FakeServerServices(const FakeServerServices&) = delete;
    FakeServerServices& operator=(const FakeServerServices&) = delete;

    std::string GetSectorCode(int32_t id) const override { return Find(sectors, id).code; }
    std::string GetGroupCode(int32_t id) const override { return Find(groups, id).code; }
    std::string GetSectorName(int32_t id, bool second) const override {
        const Names& names = Find(sectors, id);
        return second ? names.secondName : names.name;
    }
    std::string GetGroupName(int32_t id, bool second) const override {
        const Names& names = Find(groups, id);
        return second ? names.secondName : names.name;
    }
    const DataTypeEntry* FindDataType(std::string_view key, uint32_t mask) const override {
        // The first match in catalogue order wins. An entry needs at least one flag bit in common
        // with the mask, so a mask of 0 finds nothing. The null test must come before the
        // comparison, which would read through the key.
        for (const DataTypeEntry& entry : catalog) {
            if ((entry.flags & mask) != 0 && entry.key != nullptr && key == entry.key)
                return &entry;
        }
        return nullptr;
    }
    int32_t GetDataTypeCount() const override { return static_cast<int32_t>(catalog.size()); }
    const DataTypeEntry* GetDataType(int32_t index) const override {
        if (index < 0 || index >= GetDataTypeCount()) return nullptr;
        return &catalog[static_cast<size_t>(index)];
    }
    std::string GetDataTypeGroupName(int32_t group) const override {
        const auto it = groupNames.find(group);
        return it == groupNames.end() ? std::string() : it->second;
    }
    const CPairSeries* FindPair(const std::string& name) override {
        for (const CPairSeries& pair : pairs) {
            // The result points into the vector, so adding pairs afterwards can leave it dangling.
            if (pair.name == name) return &pair;
        }
        return nullptr;
    }
    // As the connection does for a cached series when cached is set.
    int32_t RequestSqueezeData(CDataSeries& series) override {
        // Noted before the cached test, so a request that returns 0 is recorded as well. Only the
        // address is kept, so the series must still exist when a test looks through it.
        squeezeRequests.push_back(&series);
        if (!cached) return 0;
        for (const char* name : {"SqzConf", "SqzRow"}) {
            // A repeated request for the same series adds no second copy of an array.
            if (series.FindArray(name) < 0) series.AddArrayByDates(name);
        }
        return 1;
    }
    CSeriesCacheEntry* RequestSeasonality(CDataSeries& series, int32_t firstArray) override {
        seasonalityRequests.push_back({&series, firstArray});
        // The cached flag plays no part here: the caller gets whatever entry the test set, null by
        // default.
        return seasonalityEntry;
    }

    std::map<int32_t, Names> sectors;
    std::map<int32_t, Names> groups;
    std::vector<DataTypeEntry> catalog;
    std::map<int32_t, std::string> groupNames;
    std::vector<CPairSeries> pairs;
    // Whether the requests find the series in the cache.
    bool cached = true;
    CSeriesCacheEntry* seasonalityEntry = nullptr;
    std::vector<CDataSeries*> squeezeRequests;
    std::vector<SeasonalityRequest> seasonalityRequests;

private:
    static const Names& Find(const std::map<int32_t, Names>& table, int32_t id) {
        // Static, because callers receive a reference that must outlive this call when the id is
        // unknown.
        static const Names kNone;
        const auto it = table.find(id);
        return it == table.end() ? kNone : it->second;
    }
};
