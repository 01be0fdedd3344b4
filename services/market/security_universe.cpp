#include "services/market/security_universe.h"

namespace market {

const std::vector<SecurityInfo>& SecurityUniverse() {
    static const std::vector<SecurityInfo> universe = {
        {"ACME Stock", "ACME INDUSTRIES", 42.10, 3'200'000},
        {"BOLT Stock", "BOLT ELECTRIC", 18.75, 5'400'000},
        {"CRNX Stock", "CRANEX HOLDINGS", 96.40, 1'100'000},
        {"DLTA Stock", "DELTA LOGISTICS", 27.30, 2'700'000},
        {"EMBR Stock", "EMBER ENERGY", 61.05, 4'100'000},
        {"FJRD Stock", "FJORD SHIPPING", 12.60, 900'000},
        {"GLNT Stock", "GALENT PHARMA", 133.20, 1'800'000},
        {"HRBR Stock", "HARBOR BANCORP", 35.45, 6'300'000},
        {"IONQ Stock", "IONIQ SYSTEMS", 8.90, 12'000'000},
        {"JUNO Stock", "JUNO RETAIL", 54.70, 2'200'000},
        {"KSTR Stock", "KESTREL AEROSPACE", 210.35, 700'000},
        {"LMNA Stock", "LUMINA SOFTWARE", 77.80, 3'900'000},
        {"MRDN Stock", "MERIDIAN FOODS", 23.15, 1'500'000},
        {"NOVA Stock", "NOVA TELECOM", 15.25, 8'800'000},
        {"ORCA Stock", "ORCA MINING", 4.35, 15'000'000},
        {"PLMT Stock", "PLOTMERE LABS", 48.00, 2'000'000},
        {"PMX Index", "PLOTMERE COMPOSITE INDEX", 1450.00, 900'000'000},
        {"PMT Index", "PLOTMERE TECHNOLOGY INDEX", 980.00, 400'000'000},
        {"PMS Index", "PLOTMERE SMALL CAP INDEX", 520.00, 250'000'000},
        {"PMV Index", "PLOTMERE VOLATILITY INDEX", 18.00, 0},
    };
    return universe;
}

const SecurityInfo* FindSecurity(const std::string& security) {
    for (const SecurityInfo& info : SecurityUniverse())
        if (info.security == security) return &info;
    return nullptr;
}

}  // namespace market
