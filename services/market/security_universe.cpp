/*
 * Holds the generated market's fixed securities and finds them by their text. The universe is a
 * literal table, the industry indexes are made from the industry tables, and FindSecurity keeps
 * one map over both. Each of the three is a local static, built once at its first use and constant
 * from then on, so references and pointers to its entries stay valid while the program runs.
 */
#include "services/market/security_universe.h"

#include <unordered_map>

#include "industries/industry_tables.h"

namespace market {
namespace {

// Each index's typical level comes from its id, so the tables alone decide it.
SecurityInfo IndustryIndex(std::string_view code, std::string_view name, int32_t id) {
    SecurityInfo info;
    info.security = IndexSecurityText(code);
    info.name = std::string(name);
    // Levels run from 80 to 319 for ids from 0 up: id 26 gives 962, which leaves 2 after division
    // by 240, so 82. Daily volume and group stay 0.
    info.startPrice = 80.0 + (id * 37) % 240;
    info.kind = SecurityKind::Index;
    return info;
}

}  // namespace

const std::vector<SecurityInfo>& SecurityUniverse() {
    using enum SecurityKind;
    // The values are matched to SecurityInfo by position, so a field added or moved there shifts
    // every row here.
    static const std::vector<SecurityInfo> universe = {
        {"ACME Stock", "ACME INDUSTRIES", 42.10, 3'200'000, Stock, 26},
        {"BOLT Stock", "BOLT ELECTRIC", 18.75, 5'400'000, Stock, 23},
        {"CRNX Stock", "CRANEX HOLDINGS", 96.40, 1'100'000, Stock, 20},
        {"DLTA Stock", "DELTA LOGISTICS", 27.30, 2'700'000, Stock, 97},
        {"EMBR Stock", "EMBER ENERGY", 61.05, 4'100'000, Stock, 8},
        {"FJRD Stock", "FJORD SHIPPING", 12.60, 900'000, Stock, 99},
        {"GLNT Stock", "GALENT PHARMA", 133.20, 1'800'000, Stock, 54},
        {"HRBR Stock", "HARBOR BANCORP", 35.45, 6'300'000, Stock, 101},
        {"IONQ Stock", "IONIQ SYSTEMS", 8.90, 12'000'000, Stock, 43},
        {"JUNO Stock", "JUNO RETAIL", 54.70, 2'200'000, Stock, 132},
        {"KSTR Stock", "KESTREL AEROSPACE", 210.35, 700'000, Stock, 48},
        {"LMNA Stock", "LUMINA SOFTWARE", 77.80, 3'900'000, Stock, 61},
        {"MRDN Stock", "MERIDIAN FOODS", 23.15, 1'500'000, Stock, 77},
        {"NOVA Stock", "NOVA TELECOM", 15.25, 8'800'000, Stock, 125},
        {"ORCA Stock", "ORCA MINING", 4.35, 15'000'000, Stock, 4},
        {"PLMT Stock", "PLOTMERE LABS", 48.00, 2'000'000, Stock, 61},
        {"PLMGX Stock", "PLOTMERE GROWTH FUND", 24.80, 0, Fund, 139},
        {"PMX Index", "PLOTMERE COMPOSITE INDEX", 1450.00, 900'000'000, Index, 0},
        {"PMT Index", "PLOTMERE TECHNOLOGY INDEX", 980.00, 400'000'000, Index, 0},
        {"PMS Index", "PLOTMERE SMALL CAP INDEX", 520.00, 250'000'000, Index, 0},
        {"PMV Index", "PLOTMERE VOLATILITY INDEX", 18.00, 0, Index, 0},
    };
    return universe;
}

const std::vector<SecurityInfo>& IndustryIndexes() {
    static const std::vector<SecurityInfo> indexes = [] {
        std::vector<SecurityInfo> all;
        for (const industries::Sector& sector : industries::Sectors())
            all.push_back(IndustryIndex(sector.code, sector.name, sector.id));
        for (const industries::IndustryGroup& group : industries::IndustryGroups())
            all.push_back(IndustryIndex(group.code, group.name, group.id));
        return all;
    }();
    return indexes;
}

// The map points into the two static lists, which works because neither grows after it is built.
// Should a text occur twice, emplace keeps the first, so the universe wins over an industry index.
const SecurityInfo* FindSecurity(const std::string& security) {
    static const std::unordered_map<std::string, const SecurityInfo*> bySecurity = [] {
        std::unordered_map<std::string, const SecurityInfo*> map;
        for (const auto* list : {&SecurityUniverse(), &IndustryIndexes()})
            for (const SecurityInfo& info : *list) map.emplace(info.security, &info);
        return map;
    }();
    const auto found = bySecurity.find(security);
    return found == bySecurity.end() ? nullptr : found->second;
}

std::string StockSecurityText(std::string_view symbol) {
    return std::string(symbol) + " Stock";
}

std::string IndexSecurityText(std::string_view symbol) {
    // IndustryIndex builds its keys with this, and ScriptedMarket::Profile tests for the same
    // ending, so the suffix must change in all places together.
    return std::string(symbol) + " Index";
}

}  // namespace market
