/*
 * Carries the program's quote calls to CZebQuote objects found by handle. The order of use is
 * ZEBQCreate for a handle, ZEBQInit with it, then the field getters until ZEBQRelease. Field reads
 * hold the quote's mutex, so each sees one consistent field, but two calls in a row may see
 * different updates unless the program holds ZEBQLock around them.
 */
#include <mutex>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_registry.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/zeb.h"

namespace {

using zeb::CZebQuote;

zeb::FoundClient<CZebQuote> FindQuote(uint32_t handle) {
    return zeb::FindClient<CZebQuote>(zeb::TheAdapter().ClientHandles(), handle);
}

}  // namespace

extern "C" {

uint32_t ZEBQCreate(const char* symbol, ZEBDataCallback callback, uint32_t user) {
    if (symbol == nullptr) return 0;
    const auto handle = zeb::AddQuoteClient(
        zeb::TheAdapter(), symbol, zeb::CZebClientHandle::ProgramCallback(callback, user), true);
    return handle ? handle->Id() : 0;
}

int32_t ZEBQInit(uint32_t handle) {
    const auto found = FindQuote(handle);
    return found ? zeb::InitQuoteClient(zeb::TheAdapter(), *found.owner, *found.handle) : 0;
}

void ZEBQRelease(uint32_t handle) {
    const auto found = zeb::TakeClient<CZebQuote>(zeb::TheAdapter().ClientHandles(), handle);
    if (found) zeb::DetachQuoteClient(zeb::TheAdapter(), *found.owner, *found.handle);
}

int32_t ZEBQIsComplete(uint32_t handle) {
    const auto found = FindQuote(handle);
    // The && binds before the ?:, so an unknown handle gives 0 without found.owner being touched.
    return found && found.owner->IsComplete() ? 1 : 0;
}

int32_t ZEBQGetFieldDouble(uint32_t handle, int32_t field, double* value) {
    const auto found = FindQuote(handle);
    // Checked before the lock is taken, because GetFieldDouble gets *value by reference and a null
    // pointer can't be turned into one.
    if (!found || value == nullptr) return 0;
    std::lock_guard lock(found.owner->Mutex());
    return found.owner->GetFieldDouble(field, *value);
}

int32_t ZEBQGetFieldDWORD(uint32_t handle, int32_t field, uint32_t* value) {
    const auto found = FindQuote(handle);
    if (!found || value == nullptr) return 0;
    std::lock_guard lock(found.owner->Mutex());
    return found.owner->GetFieldDword(field, *value);
}

int32_t ZEBQGetFieldString(uint32_t handle, int32_t field, char* buffer, int32_t length) {
    const auto found = FindQuote(handle);
    // Unlike the numeric getters, this one doesn't test its output pointer: buffer and length go
    // to GetFieldString as given.
    if (!found) return 0;
    std::lock_guard lock(found.owner->Mutex());
    return found.owner->GetFieldString(field, buffer, length);
}

int32_t ZEBQFieldChanged(uint32_t handle, int32_t field) {
    const auto found = FindQuote(handle);
    if (!found) return 0;
    std::lock_guard lock(found.owner->Mutex());
    return found.owner->FieldChanged(field) ? 1 : 0;
}

}  // extern "C"
