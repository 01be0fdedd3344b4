#pragma once

#include "plotmere/windows/quotes/quote_column.h"

// The kinds that show the row's position (type ids 5, 6, 7, 12). Their
// record: a group holding the base group.
class CPositionColumn : public CQuoteColumn {
public:
    using CQuoteColumn::CQuoteColumn;

    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;
};

// 5: the number of shares, "%g", a short position as "(%g)" of its size.
class CQuoteColumnPositionSize : public CPositionColumn {
public:
    CQuoteColumnPositionSize();
    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;
};

// 6, 7, 12: a value of the row's position formatted by the column's code;
// no text and no value while it has none.
class CPositionValueColumn : public CPositionColumn {
public:
    using CPositionColumn::CPositionColumn;

    int GetText(const CQuoteItem& item, std::string& text) const override;
    int GetValue(const CQuoteItem& item, double& value) const override;

protected:
    virtual double ValueOf(const CQuoteItem& item) const = 0;
};

// 6
class CQuoteColumnEntryPrice : public CPositionValueColumn {
public:
    CQuoteColumnEntryPrice();

protected:
    double ValueOf(const CQuoteItem& item) const override;
};

// 7: changes with the last trade.
class CQuoteColumnProfit : public CPositionValueColumn {
public:
    CQuoteColumnProfit();
    int FieldChanged(const CQuoteItem& item) const override;

protected:
    double ValueOf(const CQuoteItem& item) const override;
};

// 12: changes with the last trade.
class CQuoteColumnPercentProfit : public CPositionValueColumn {
public:
    CQuoteColumnPercentProfit();
    int FieldChanged(const CQuoteItem& item) const override;

protected:
    double ValueOf(const CQuoteItem& item) const override;
};
