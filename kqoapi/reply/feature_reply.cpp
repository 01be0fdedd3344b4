/*
 * Walks the entries of an enable-feature reply and puts what they deliver into the shared state
 * behind GetTickFeatures and GetCcState, while the record only learns which feature numbers came.
 * DecodeFeatureReply checks the count and steps through the body; ReadEntry decodes one entry and
 * returns its length, from which the next one is found. What was stored before a failing entry
 * stays in force.
 */
#include "kqoapi/reply/feature_reply.h"

#include <utility>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/tagged_feature_data.h"
#include "kqoapi/reply/tick_features.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kFeatureKind = 22;
constexpr long kBadEntry = -1917;
// No entry is shorter: a count that claims more entries than the body could hold is refused.
constexpr std::int64_t kLeastEntryBytes = 19;
constexpr std::int32_t kCcStringsFeature = 1;
constexpr std::int32_t kCompanionFeature = 2;
constexpr std::int32_t kBlockForm = 0;
constexpr std::int32_t kListForm = 1;

// Reads one entry at `entry`; the bytes it took, or -1917.
long ReadEntry(const unsigned char* entry, long available, std::int32_t& feature) {
    if (available < 8) return kBadEntry;
    feature = ReadNetworkWord(entry);
    const std::int32_t form = ReadNetworkWord(entry + 4);
    if ((feature == kCcStringsFeature && form != kBlockForm) ||
        (feature == kCompanionFeature && form != kListForm))
        return kBadEntry;
    TickFeatures& features = GetTickFeatures();
    TaggedData data;
    // The tagged data begins with the form word checked above, so it is read from there and only
    // the 4 bytes of the feature number are added to the length at the end.
    const long taken = ReadTaggedData(entry + 4, available - 4, &features.companionListIndex, data);
    if (taken < 0) return taken;
    if (feature == kCcStringsFeature) {
        GetCcState().table = std::move(data.block);
        features.ccStrings = true;
    } else if (feature == kCompanionFeature) {
        features.companionTypes = std::move(data.values);
    }
    return 4 + taken;
}

}  // namespace

int DecodeFeatureReply(const unsigned char* message, long length, ReplyRecord& record) {
    if (record.Size() < 20) return -1931;
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = length - kMsgHeaderSize;
    const std::int32_t c = bodyLength >= 4 ? ReadNetworkWord(body) : 0;
    if (c == 0) return kFeatureKind;
    // Two entries need at least 2 * 19 + 4 = 42 body bytes. The product is 64-bit, so a huge count
    // cannot wrap and pass.
    if (c < 0 || bodyLength <= 22 || bodyLength < kLeastEntryBytes * c + 4) return -1917;
    std::int32_t enabled = 0;
    long at = 4;
    for (std::int32_t i = 0; i < c; ++i) {
        std::int32_t feature = 0;
        const long taken = ReadEntry(body + at, bodyLength - at, feature);
        if (taken < 0) {
            record.SetStatus(static_cast<std::int32_t>(taken));
            break;
        }
        // Only an entry read whole gets here; a number other than 1 or 2 stores nothing but still
        // joins the OR.
        enabled |= feature;
        at += taken;
    }
    record.SetWord(16, enabled);
    record.SetCount(1);
    return kFeatureKind;
}

}  // namespace kqoapi
