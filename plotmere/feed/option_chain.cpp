/*
 * Wraps the adapter's option chain calls: OwnedHandle gives the chain back through ZEBOCRelease,
 * and Call and Put copy an entry's texts into strings that can outlive the lock they were read
 * under.
 */
#include "plotmere/feed/option_chain.h"

#include "zeb/zeb.h"

namespace feed {

namespace {

// A null text becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::optional<OptionEntry> ChainEntryOf(const OPTION_DATA* data) {
    if (data == nullptr) return std::nullopt;
    return OptionEntry{data->symbol ? data->symbol : "",
                       data->description ? data->description : ""};
}

}  // namespace

OptionChain::OptionChain(uint32_t id) : handle_(id, ZEBOCRelease) {}

OptionChain OptionChain::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return OptionChain(ZEBOCCreate(symbol.c_str(), callback, user));
}

void OptionChain::Init() const {
    if (Id() != 0) ZEBOCInit(Id());
}

int32_t OptionChain::CallCount() const {
    return ZEBOCCallCount(Id());
}

int32_t OptionChain::PutCount() const {
    return ZEBOCPutCount(Id());
}

std::optional<OptionEntry> OptionChain::Call(int32_t index) const {
    return ChainEntryOf(ZEBOCCall(Id(), index));
}

std::optional<OptionEntry> OptionChain::Put(int32_t index) const {
    return ChainEntryOf(ZEBOCPut(Id(), index));
}

OptionChainLock::OptionChainLock(const OptionChain& chain)
    : lock_(chain.Id(), ZEBOCLock, ZEBOCUnlock) {}

}  // namespace feed
