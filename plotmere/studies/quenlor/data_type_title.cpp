/*
 * Works out the title of a data-type study and the catalogue key to request for a series. A "%g"
 * or "%s" in the format is filled with the group or sector name, and a series lacking one falls
 * back to a market-wide key if the catalogue has it. The group mark is tested first and returns,
 * so a format with both marks has only "%g" replaced.
 */
#include "plotmere/studies/quenlor/data_type_title.h"

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"

namespace {

constexpr std::string_view kGroupMark = "%g";
constexpr std::string_view kSectorMark = "%s";
constexpr std::string_view kMarket = "Mkt";
// The catalogue records studies may ask for.
constexpr uint32_t kStudyDataTypes = 3;

// The key for the whole market in place of a group or sector the series
// lacks; nullopt when the catalogue has no such record.
std::optional<std::string> MarketKey(const std::string& key, std::string_view part) {
    // A key such as "GroupX" becomes "MktX". A key without the part stays unchanged and is itself
    // looked up.
    std::string market = ReplaceFirst(key, part, kMarket);
    if (!GetServerServices().FindDataType(market, kStudyDataTypes)) return std::nullopt;
    return market;
}

}  // namespace

std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with) {
    // Searching for an empty text would match at position 0 and insert `with` there, so that case
    // is treated as not found.
    const size_t at = what.empty() ? std::string_view::npos : text.find(what);
    std::string result(text);
    if (at != std::string_view::npos) result.replace(at, what.size(), with);
    return result;
}

std::optional<DataTypeTitle> MakeDataTypeTitle(const std::string& key, const std::string& format,
                                               const CDataSeries& series, bool overrideSymbol,
                                               bool firstNames, const std::string& previousTitle) {
    const IServerServices& server = GetServerServices();
    const bool second = !firstNames;
    // These defaults are what a sector index without a group returns: neither branch below touches
    // them.
    DataTypeTitle made{previousTitle, key};
    if (format.find(kGroupMark) != std::string::npos) {
        if (series.GetGroupNumber() > 0) {
            made.title = ReplaceFirst(format, kGroupMark,
                                      server.GetGroupName(series.GetGroupNumber(), second));
        } else if (series.GetKind() != kKindSectorIndex) {
            std::optional<std::string> market = MarketKey(key, "Group");
            if (!market) return std::nullopt;
            // The key is replaced only once the catalogue is known to hold the market record.
            // Title and key then change together.
            made.requestKey = std::move(*market);
            made.title = ReplaceFirst(format, kGroupMark, kMarket);
        }
        return made;
    }
    if (format.find(kSectorMark) != std::string::npos) {
        if (series.GetSectorNumber() > 0) {
            made.title = ReplaceFirst(format, kSectorMark,
                                      server.GetSectorName(series.GetSectorNumber(), second));
        } else {
            std::optional<std::string> market = MarketKey(key, "Sector");
            if (!market) return std::nullopt;
            made.requestKey = std::move(*market);
            made.title = ReplaceFirst(format, kSectorMark, kMarket);
        }
        return made;
    }
    // For symbol "ABC" and format "Rank" this gives "ABC - Rank" when the symbol is an override,
    // otherwise just "Rank".
    made.title = overrideSymbol ? series.GetSymbol() + " - " + format : format;
    return made;
}
