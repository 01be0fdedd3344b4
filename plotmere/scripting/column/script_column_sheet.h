#pragma once

#include <cstdint>
#include <string>

#include "plotmere/feed/quote.h"

class CQuoteItem;

// What the rows of a script column ask of the quote sheet they are in. A row
// of no sheet sees no other columns and makes no quotes.

// The row's value in the sheet's column at the position counted from 1; for
// a position the sheet hasn't (0, negative, past the last column), an empty
// slot or a cell without a value: what the sheet gives, no value.
double SheetColumnValue(const CQuoteItem& row, int64_t position);
// The same for the first column of that title.
double SheetColumnValue(const CQuoteItem& row, const std::string& title);
// A feed quote of the symbol whose notices reach the sheet as its rows'
// quotes' do (the quote callback with the sheet as its user); empty when the
// feed makes none or the row is in no sheet. The caller initialises it.
feed::Quote CreateSheetQuote(const CQuoteItem& row, const std::string& symbol);
