#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataSeries;

// The DBR payloads that ask the server for a cached series' description and
// history, in the order they go: what the router sends for a new entry, and
// sends again after a logon for an entry not yet loaded. The symbol's kind
// comes from its spelling (ClassifySymbol); a close-only series (kind 7 or
// 8) asks for its close alone; sector and group indexes ask by the number
// the router set on the series. Nothing for what the server doesn't fill
// (futures, pairs, intraday indexes, sectors and groups without a number or
// below daily), and only the description for a series the data feed fills.
std::vector<std::string> SeriesRequestPayloads(const CDataSeries& series, int32_t key,
                                               int32_t barCount);
