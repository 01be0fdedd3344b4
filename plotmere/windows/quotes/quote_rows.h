#pragma once

#include <cstdint>

class CQuoteItem;

// The rows of a grid in their shown order, as its columns see them: the user
// value column numbers its entries by row when it saves them and maps the
// numbers back to rows after a layout load. The quote sheet implements it.
class IQuoteRows {
public:
    virtual ~IQuoteRows() = default;

    virtual int32_t GetRowCount() const = 0;
    // Null outside 0..count-1.
    virtual CQuoteItem* GetRowItem(int32_t row) const = 0;
};
