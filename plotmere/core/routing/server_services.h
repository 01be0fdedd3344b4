#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plotmere/core/format/colors.h"

class CDataSeries;
class CPairSeries;
class CSeriesCacheEntry;

// One record of the server's data-type catalogue: a named value array the
// maker's server delivers for a symbol, a group, a sector or the market, with
// how a study shows it. Texts may be null; callers fall back from the display
// name to the key.
struct DataTypeEntry {
    const char* key = nullptr;          // the server's name of the field
    const char* name = nullptr;         // the menu's name
    const char* titleFormat = nullptr;  // "%g" group or "%s" sector, e.g. "%g AD 10 Day"
    const char* displayName = nullptr;  // the study's title text
    // The catalogue's own: FindDataType matches a mask against the low bits
    // (0x1, 0x2, 0x8); kDataTypeHidden hides the record from menus. The
    // group names its menu popup.
    uint32_t flags = 0;
    int32_t group = 0;
    // How a study shows the values: value format code, display type, two
    // levels with their colours, the line, fixed scaling, the default level
    // set of its conditional colours (0 none).
    int32_t valueFormat = 0;
    int32_t displayType = 0;
    double upperLevel = 0.0;
    double lowerLevel = 0.0;
    ColorRef upperColor = 0;
    ColorRef lowerColor = 0;
    int32_t penStyle = 0;
    ColorRef penColor = 0;
    int32_t penWidth = 1;
    int32_t markerType = 0;
    ColorRef markerColor = 0;
    int32_t markerSize = 0;
    int32_t useFixedScale = 0;
    double fixedMax = 0.0;
    double fixedMin = 0.0;
    int32_t invertScale = 0;
    int32_t defaultLevelSet = 0;
};

// What studies ask of the maker's server beyond series: sector and group
// names and index symbols, the data-type catalogue, the pair definitions the
// connection keeps, and the two requests that fill arrays of a cached series. The server connection
// implements it and is installed at start-up; until then (and in tests that install nothing) a null
// service answers: no sectors or groups, an empty catalogue, nothing requested.
// Everything here runs on the interface thread.
class IServerServices {
public:
    virtual ~IServerServices() = default;

    // The sector's index symbol; empty when no sector has the id.
    virtual std::string GetSectorCode(int32_t sectorId) const = 0;
    // The group's index symbol; empty when no group has the id.
    virtual std::string GetGroupCode(int32_t groupId) const = 0;
    // The sector's name, or its second name when `second` is set; empty when
    // no sector has the id.
    virtual std::string GetSectorName(int32_t sectorId, bool second) const = 0;
    // The group's name or second name; empty when none.
    virtual std::string GetGroupName(int32_t groupId, bool second) const = 0;
    // The first catalogue record whose flag word shares a bit with the mask
    // and whose key equals the text exactly (same case); null when none.
    // Studies pass mask 3, or kAnyDataType when loading.
    virtual const DataTypeEntry* FindDataType(std::string_view key, uint32_t mask) const = 0;
    // The catalogue's records in their fixed order, which command ids name
    // (the chart's 40000 + index): the count, and the record at an index
    // (null outside 0..count - 1).
    virtual int32_t GetDataTypeCount() const = 0;
    virtual const DataTypeEntry* GetDataType(int32_t index) const = 0;
    // The title of a record group's menu popup; empty for a group the
    // catalogue doesn't name.
    virtual std::string GetDataTypeGroupName(int32_t group) const = 0;
    // The definition of the pair of that name among the user's pairs (a
    // typed "#A-B" name made into one); null when the name is no pair. The
    // definition stays while the connection keeps its pairs.
    virtual const CPairSeries* FindPair(const std::string& name) = 0;
    // For a series the cache holds: adds the empty arrays "SqzConf" and
    // "SqzRow", asks the server to fill them and returns 1; 0 (nothing done)
    // for a series not cached. The reply reloads the series.
    virtual int32_t RequestSqueezeData(CDataSeries& series) = 0;
    // For a series the cache holds: asks for the nine seasonality arrays from
    // firstArray on and returns its cache entry; null (nothing asked) for a
    // series not cached. The reply fills them and reloads the series.
    virtual CSeriesCacheEntry* RequestSeasonality(CDataSeries& series, int32_t firstArray) = 0;
};

// A mask that admits every catalogue record.
inline constexpr uint32_t kAnyDataType = 0xFFFFFFFFu;
// The flag of records that menus leave out unless asked for hidden ones.
inline constexpr uint32_t kDataTypeHidden = 0x4000000u;

// The installed services, or the null service when none is; never null.
IServerServices& GetServerServices();
// Not owned; null puts the null service back.
void SetServerServices(IServerServices* services);
