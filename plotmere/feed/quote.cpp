/*
 * Forwards quote calls to the adapter: Quote owns a handle and returns it through ZEBQRelease,
 * while QuoteFields, QuoteLock and InitQuote work on a bare id that something else may own.
 */
#include "plotmere/feed/quote.h"

#include "plotmere/feed/model_port.h"
#include "zeb/zeb.h"

namespace feed {

Quote::Quote(uint32_t adopted) : handle_(adopted, ZEBQRelease) {
    // Runs for created and adopted handles alike, as Create also comes through this constructor.
    if (adopted != 0) InstallModelPort();
}

Quote Quote::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return Quote(ZEBQCreate(symbol.c_str(), callback, user));
}

void Quote::Init() const {
    InitQuote(Id());
}

void InitQuote(uint32_t id) {
    if (id != 0) ZEBQInit(id);
}

bool QuoteFields::Read(int32_t field, double& value) const {
    return ZEBQGetFieldDouble(id_, field, &value) != 0;
}

bool QuoteFields::Read(int32_t field, uint32_t& value) const {
    return ZEBQGetFieldDWORD(id_, field, &value) != 0;
}

bool QuoteFields::Read(int32_t field, char* buffer, int32_t length) const {
    return ZEBQGetFieldString(id_, field, buffer, length) != 0;
}

bool QuoteFields::Changed(int32_t field) const {
    return ZEBQFieldChanged(id_, field) != 0;
}

bool QuoteFields::IsComplete() const {
    return ZEBQIsComplete(id_) != 0;
}

QuoteLock::QuoteLock(uint32_t id) : lock_(id, ZEBQLock, ZEBQUnlock) {}

}  // namespace feed
