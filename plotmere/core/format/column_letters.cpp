/*
 * Builds column letters from the last to the first, then reverses them.
 */
#include "plotmere/core/format/column_letters.h"

#include <algorithm>

void ColumnLetters(int32_t n, std::string& text) {
    text.clear();
    // The - 1 is there because no letter stands for zero: 27 gives B, then 27 / 26 - 1 = 0 gives
    // A, so "AB".
    for (int64_t i = n; i >= 0; i = i / 26 - 1) text.push_back(static_cast<char>('A' + i % 26));
    std::reverse(text.begin(), text.end());
}
