/*
 * Converts a column's stored format code and alignment to list indexes for a dialog, and back.
 * Several codes can share one index, so the way back writes a value only when the picked index
 * differs from the one the stored value shows as.
 */
#include "plotmere/windows/quotes/column_format_choice.h"

#include "plotmere/core/format/value_format.h"

namespace {

constexpr int32_t kCountIndex = 11;
constexpr int32_t kFirstPercentIndex = 6;
// The shift is 94: code 102 shows as index 8, and index 8 gives 102 again.
constexpr int32_t kIndexToCodeShift = kFormatPercent - kFirstPercentIndex;

int32_t FormatIndexOf(int32_t code) {
    // Tested first, because 3000 also passes the test below and would become 2906.
    if (code == kFormatCount) return kCountIndex;
    return code >= kFormatPercent ? code - kIndexToCodeShift : code;
}

int32_t FormatCodeOf(int32_t index) {
    if (index == kCountIndex) return kFormatCount;
    return index >= kFirstPercentIndex ? index + kIndexToCodeShift : index;
}

int32_t AlignmentIndexOf(int32_t alignment) {
    switch (alignment) {
        case kAlignRight:
            return 1;
        case kAlignCenter:
            return 2;
        default:
            return 0;
    }
}

int32_t AlignmentOf(int32_t index) {
    switch (index) {
        case 1:
            return kAlignRight;
        case 2:
            return kAlignCenter;
        default:
            return kAlignLeft;
    }
}

}  // namespace

ColumnFormatChoice ColumnFormatToChoice(int32_t formatCode, int32_t alignment) {
    return {FormatIndexOf(formatCode), AlignmentIndexOf(alignment)};
}

void ColumnFormatFromChoice(const ColumnFormatChoice& choice, int32_t& formatCode,
                            int32_t& alignment) {
    // Code 7 shows as index 7, as 101 does; mapping an untouched 7 back would turn it into 101.
    if (choice.formatIndex != FormatIndexOf(formatCode))
        formatCode = FormatCodeOf(choice.formatIndex);
    if (choice.alignmentIndex != AlignmentIndexOf(alignment))
        alignment = AlignmentOf(choice.alignmentIndex);
}
