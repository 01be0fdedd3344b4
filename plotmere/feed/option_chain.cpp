#include "plotmere/feed/option_chain.h"

#include <utility>

#include "zeb/zeb.h"

namespace feed {

namespace {

std::optional<OptionEntry> ChainEntryOf(const OPTION_DATA* data) {
    if (data == nullptr) return std::nullopt;
    return OptionEntry{data->symbol ? data->symbol : "",
                       data->description ? data->description : ""};
}

}  // namespace

OptionChain::~OptionChain() {
    Reset();
}

OptionChain::OptionChain(OptionChain&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

OptionChain& OptionChain::operator=(OptionChain&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

OptionChain OptionChain::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return OptionChain(ZEBOCCreate(symbol.c_str(), callback, user));
}

void OptionChain::Init() const {
    if (id_ != 0) ZEBOCInit(id_);
}

void OptionChain::Reset() {
    if (const uint32_t id = std::exchange(id_, 0)) ZEBOCRelease(id);
}

int32_t OptionChain::CallCount() const {
    return ZEBOCCallCount(id_);
}

int32_t OptionChain::PutCount() const {
    return ZEBOCPutCount(id_);
}

std::optional<OptionEntry> OptionChain::Call(int32_t index) const {
    return ChainEntryOf(ZEBOCCall(id_, index));
}

std::optional<OptionEntry> OptionChain::Put(int32_t index) const {
    return ChainEntryOf(ZEBOCPut(id_, index));
}

OptionChainLock::OptionChainLock(const OptionChain& chain) : id_(chain.Id()) {
    if (id_ != 0) ZEBOCLock(id_);
}

OptionChainLock::~OptionChainLock() {
    if (id_ != 0) ZEBOCUnlock(id_);
}

}  // namespace feed
