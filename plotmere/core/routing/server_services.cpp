/*
 * Holds the pointer through which callers reach the server's services, and the stand-by object
 * that answers when none are installed. Callers can therefore use the reference without a null
 * test, but must expect empty strings and null records.
 */
#include "plotmere/core/routing/server_services.h"

namespace {

class NullServerServices final : public IServerServices {
public:
    std::string GetSectorCode(int32_t) const override { return {}; }
    std::string GetGroupCode(int32_t) const override { return {}; }
    std::string GetSectorName(int32_t, bool) const override { return {}; }
    std::string GetGroupName(int32_t, bool) const override { return {}; }
    const DataTypeEntry* FindDataType(std::string_view, uint32_t) const override { return nullptr; }
    int32_t GetDataTypeCount() const override { return 0; }
    const DataTypeEntry* GetDataType(int32_t) const override { return nullptr; }
    std::string GetDataTypeGroupName(int32_t) const override { return {}; }
    const CPairSeries* FindPair(const std::string&) override { return nullptr; }
    int32_t RequestSqueezeData(CDataSeries&) override { return 0; }
    CSeriesCacheEntry* RequestSeasonality(CDataSeries&, int32_t) override { return nullptr; }
};

NullServerServices g_null;
// Set before any code runs, as its initialiser is a static object's address.
IServerServices* g_services = &g_null;

}  // namespace

IServerServices& GetServerServices() {
    return *g_services;
}

void SetServerServices(IServerServices* services) {
    // An installed object must outlive its use here; pass null before destroying it.
    g_services = services ? services : &g_null;
}
