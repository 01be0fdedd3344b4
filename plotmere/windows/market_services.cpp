#include "plotmere/windows/market_services.h"

MarketServices& GetMarketServices() {
    static MarketServices services;
    return services;
}
