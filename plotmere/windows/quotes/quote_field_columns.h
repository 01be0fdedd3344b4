#pragma once

#include "plotmere/windows/quotes/quote_column.h"

// The kinds that show one field of the row's live quote (type ids 1-4).
// Without a quote handle every read fails. Their record: a group holding the
// base group and the field id.
class CQuoteFieldColumn : public CQuoteColumn {
public:
    static constexpr int32_t kTagFieldId = 169;

    using CQuoteColumn::CQuoteColumn;

    // Layouts of older versions stored ids from 100 up for fields that now
    // have small ids: such an id is replaced by the id of the field table row
    // named like the column's title (-1 when none is).
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;
    int FieldChanged(const CQuoteItem& item) const override;
};

// 1: a text field; when the quote has no text for it, the row's data
// subscription may (symbol, name, exchange, sector, group).
class CQuoteColumnText : public CQuoteFieldColumn {
public:
    CQuoteColumnText();
    int GetText(const CQuoteItem& item, std::string& text) const override;
};

// 2: a price, formatted by the column's code.
class CQuoteColumnPrice : public CQuoteFieldColumn {
public:
    CQuoteColumnPrice();
    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;
};

// 3: a count (sizes, volume), as an unsigned number.
class CQuoteColumnInteger : public CQuoteFieldColumn {
public:
    CQuoteColumnInteger();
    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;
    int GetIntValue(const CQuoteItem& item, uint32_t& value) const override;
};

// 4: a percent, formatted by the column's code; its integer value is the
// value x 100 truncated, as a 32-bit pattern (none beyond the int range).
class CQuoteColumnPercent : public CQuoteFieldColumn {
public:
    CQuoteColumnPercent();
    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;
    int GetIntValue(const CQuoteItem& item, uint32_t& value) const override;
};
