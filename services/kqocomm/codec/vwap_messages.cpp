/*
 * Decodes the requests that open and end VWAP subscriptions and encodes the replies to them. Both
 * parsers take the same path: ReadRecord turns the payload into an element tree, Member finds the
 * one list needed, and each item is checked and copied out. Parsing is all or nothing, so a single
 * item of the wrong type gives nullopt instead of a partial list. The writers nest their sequences
 * and members, and each one begun needs its own End.
 */
#include "services/kqocomm/codec/vwap_messages.h"

#include "services/kqocomm/codec/ber_reader.h"
#include "services/kqocomm/codec/ber_writer.h"

namespace kqocomm {
namespace {

constexpr uint32_t kSequence = 16;
constexpr uint32_t kInteger = 2;
constexpr uint32_t kUtf8String = 12;
constexpr uint32_t kTopicStringList = 3;
constexpr uint32_t kSubscriptionHandle = 0;

// The constructed member [id] of a record payload; null when the payload is not one record or
// has no such member.
const BerElement* Member(const BerElement& record, uint32_t id) {
    for (const BerElement& member : record.children) {
        // The search ends at the first match, so a member of another tag class spoils the record
        // only when it stands before the wanted one.
        if (member.tagClass != BerElement::kContext) return nullptr;
        if (member.tag == id) return member.constructed ? &member : nullptr;
    }
    return nullptr;
}

std::optional<BerElement> ReadRecord(std::span<const uint8_t> payload) {
    BerElement record;
    size_t used = 0;
    if (!ReadBerElement(payload, &record, &used) ||
        !record.Is(BerElement::kUniversal, true, kSequence))
        return std::nullopt;
    return record;
}

// The member tag takes the place of the nested record's own SEQUENCE, so none is begun here,
// unlike for the array items in the callers.
void WriteResultCode(BerWriter& writer, int id, const ResultCode& code) {
    writer.BeginMember(id);
    writer.IntegerMember(0, code.result);
    // An empty text leaves member [1] out altogether.
    if (!code.text.empty()) writer.TextMember(1, code.text);
    writer.End();
}

}  // namespace

std::optional<std::vector<std::string>> ParseSubscriptionTopics(std::span<const uint8_t> payload) {
    // Kept in a local until the topics are copied, because Member returns a pointer into its
    // children.
    const std::optional<BerElement> record = ReadRecord(payload);
    if (!record) return std::nullopt;
    const BerElement* list = Member(*record, kTopicStringList);
    if (list == nullptr) return std::nullopt;
    std::vector<std::string> topics;
    // A list without items gives an empty vector, which callers can tell from the nullopt of a bad
    // payload.
    for (const BerElement& element : list->children) {
        if (!element.Is(BerElement::kUniversal, false, kUtf8String)) return std::nullopt;
        topics.emplace_back(element.contents.begin(), element.contents.end());
    }
    return topics;
}

std::optional<std::vector<int64_t>> ParseDesubscriptionHandles(std::span<const uint8_t> payload) {
    const std::optional<BerElement> record = ReadRecord(payload);
    if (!record) return std::nullopt;
    const BerElement* list = Member(*record, kSubscriptionHandle);
    if (list == nullptr) return std::nullopt;
    std::vector<int64_t> handles;
    for (const BerElement& element : list->children) {
        // A wrong tag and an integer that Integer() can't deliver both end up as no handle, and
        // either one refuses the whole request.
        const std::optional<int64_t> handle =
            element.Is(BerElement::kUniversal, false, kInteger) ? element.Integer() : std::nullopt;
        if (!handle) return std::nullopt;
        handles.push_back(*handle);
    }
    return handles;
}

std::vector<uint8_t> SubscriptionResponsePayload(std::span<const SubscriptionOutcome> results) {
    BerWriter writer;
    writer.BeginSequence();
    // Begun outside the loop, so the reply has its member [0] even when there are no results.
    writer.BeginMember(0);
    for (const SubscriptionOutcome& result : results) {
        writer.BeginSequence();
        writer.TextMember(0, result.uts);
        WriteResultCode(writer, 1, result.code);
        writer.IntegerMember(2, result.streamId);
        writer.IntegerMember(3, result.handle);
        writer.End();
    }
    writer.End();
    writer.End();
    return writer.Bytes();
}

std::vector<uint8_t> DesubscriptionResponsePayload(std::span<const DesubscriptionOutcome> results) {
    BerWriter writer;
    writer.BeginSequence();
    writer.BeginMember(0);
    for (const DesubscriptionOutcome& result : results) {
        writer.BeginSequence();
        WriteResultCode(writer, 0, result.code);
        writer.IntegerMember(1, result.handle);
        writer.End();
    }
    writer.End();
    writer.End();
    return writer.Bytes();
}

}  // namespace kqocomm
