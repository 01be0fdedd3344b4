#include "plotmere/server/classify_symbol.h"

#include <cctype>

#include "plotmere/core/series/symbol_kind.h"

int32_t ClassifySymbol(std::string_view symbol) {
    if (symbol.empty()) return kKindStock;
    if (symbol[0] == '#') return kKindPair;
    if (symbol[0] == '$') {
        // Only a future right after the sign makes a future index; a second '$'
        // can't start one, so a run of them is not walked one call per sign.
        const std::string_view rest = symbol.substr(1);
        const bool future = !rest.empty() && rest[0] != '$' && ClassifySymbol(rest) == kKindFuture;
        return future ? kKindFutureIndex : kKindIndex;
    }
    // The future test comes first: SIDX_12 is a future, not a sector index.
    if (symbol[0] == '/' || symbol.find(' ') != std::string_view::npos ||
        std::isdigit(static_cast<unsigned char>(symbol.back())))
        return kKindFuture;
    if (symbol.find("SIDX_") != std::string_view::npos) return kKindSectorIndex;
    if (symbol.find("GIDX_") != std::string_view::npos) return kKindGroupIndex;
    if (symbol.size() > 4 && symbol.back() == 'X') return kKindMutualFund;
    return kKindStock;
}
