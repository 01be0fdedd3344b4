#pragma once

namespace market {

// A price rounded to whole cents, never below one cent.
double Cents(double price);

// The distance of a quote's bid and ask from its last price: 0.04 % of it, at least a cent.
double QuoteSpread(double price);

}  // namespace market
