#include "plotmere/feed/quote.h"

#include <utility>

#include "plotmere/feed/model_port.h"
#include "zeb/zeb.h"

namespace feed {

Quote::Quote(uint32_t adopted) : id_(adopted) {
    if (id_ != 0) InstallModelPort();
}

Quote::~Quote() {
    Reset();
}

Quote::Quote(Quote&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Quote& Quote::operator=(Quote&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Quote Quote::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return Quote(ZEBQCreate(symbol.c_str(), callback, user));
}

void Quote::Init() const {
    if (id_ != 0) ZEBQInit(id_);
}

uint32_t Quote::Release() {
    return std::exchange(id_, 0);
}

void Quote::Reset() {
    if (const uint32_t id = std::exchange(id_, 0)) ZEBQRelease(id);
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

QuoteLock::QuoteLock(uint32_t id) : id_(id) {
    if (id_ != 0) ZEBQLock(id_);
}

QuoteLock::~QuoteLock() {
    if (id_ != 0) ZEBQUnlock(id_);
}

}  // namespace feed
