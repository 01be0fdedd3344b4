#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/feed/owned_handle.h"

namespace feed {

// One quote of the feed, owned: released when the owner goes. Empty (id 0)
// when the feed refused the symbol or after the handle was handed on.
class Quote {
public:
    Quote() = default;
    // Takes over a handle the feed gave out; 0 is an empty quote.
    explicit Quote(uint32_t adopted);

    // The feed calls back on its own thread with (id, reason, user) once the
    // quote is initialised; empty when the feed has no such quote.
    static Quote Create(const std::string& symbol, DataCallback callback, uint32_t user);

    uint32_t Id() const { return handle_.Id(); }
    explicit operator bool() const { return Id() != 0; }
    // Starts the quote's requests; nothing for an empty quote.
    void Init() const;
    // Hands the handle to an owner that releases it otherwise (a series of
    // the model); the quote is empty afterwards.
    uint32_t Release() { return handle_.Take(); }
    void Reset() { handle_.Reset(); }

private:
    OwnedHandle handle_;
};

// Starts the requests of a quote whose owner is in place already for the
// callbacks that may come at once (a row holding it); nothing for id 0.
void InitQuote(uint32_t id);

// Reads a quote by its id, owned here or not (a callback's id, a row's).
// Every read of id 0 fails. Values read in one go belong together only under
// a QuoteLock.
class QuoteFields {
public:
    explicit QuoteFields(uint32_t id) : id_(id) {}

    // False, value untouched by this layer, when the field has no value.
    bool Read(int32_t field, double& value) const;
    bool Read(int32_t field, uint32_t& value) const;
    // Copies at most length bytes of the field's text.
    bool Read(int32_t field, char* buffer, int32_t length) const;
    bool Changed(int32_t field) const;
    bool IsComplete() const;

private:
    uint32_t id_;
};

// Holds a quote's lock for a scope, so that the fields read inside it belong
// to one update; id 0 takes none. Recursive.
class QuoteLock {
public:
    explicit QuoteLock(uint32_t id);

private:
    HandleLock lock_;
};

}  // namespace feed
