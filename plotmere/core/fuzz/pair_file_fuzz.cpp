// A pair's ".pmp" file and the import text of pairs. A file that decodes encodes to bytes that
// decode to the same pair; one that doesn't leaves the pair as it was. Every imported line gives
// a pair of one long and one short leg named after them, and a leg text reads to a leg.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "plotmere/core/pairs/pair_file.h"
#include "plotmere/core/pairs/pair_import.h"
#include "plotmere/core/pairs/pair_series.h"

namespace {

void DecodeFile(FuzzInput& input) {
    const std::vector<uint8_t> bytes = input.RestVector();
    CPairSeries pair;
    pair.name = "#UNTOUCHED";
    if (!DecodePairFile(bytes, pair)) {
        FUZZ_CHECK(pair.name == "#UNTOUCHED");
        return;
    }
    const std::vector<uint8_t> encoded = EncodePairFile(pair);
    FUZZ_CHECK(encoded.size() <= bytes.size());
    CPairSeries back;
    FUZZ_CHECK(DecodePairFile(encoded, back));
    // Compared as bytes: a weight may be NaN.
    FUZZ_CHECK(EncodePairFile(back) == encoded);
    const std::string fileName = PairFileName(pair.name);
    FUZZ_CHECK(fileName.find('/') == std::string::npos && fileName.find('\0') == std::string::npos);
}

void ImportText(FuzzInput& input) {
    const std::string text = input.RestText();
    for (const CPairSeries& pair : ParseImportedPairs(text, "Imported")) {
        FUZZ_CHECK(pair.longLegs.size() == 1 && pair.shortLegs.size() == 1);
        FUZZ_CHECK(!pair.longLegs[0].symbol.empty() && !pair.shortLegs[0].symbol.empty());
        FUZZ_CHECK(pair.name == "#" + pair.longLegs[0].symbol + "-" + pair.shortLegs[0].symbol);
        FUZZ_CHECK(pair.group == "Imported");
    }
    const CPairLeg leg = ParseLeg(text);
    FUZZ_CHECK(leg.weight != 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        ImportText(input);
    } else {
        DecodeFile(input);
    }
    return 0;
}
