/*
 * Builds and parses the header area as one contiguous block of wire octets. Each change loads the
 * header from the front of the block, moves or adds octets, then stores the header with matching
 * counts, so the block can be sent as it stands between calls. Options, segments and payload
 * length may be set in whatever order, since each step keeps what the others put into the totals.
 * read replaces the contents from a stream and stops in front of the payload.
 */
#include "kqoapi/newformat/new_format_message.h"

#include <cstring>

#include "kqoapi/groups/fnd/fndma_default.h"

namespace kqoapi {
namespace {

constexpr int kMostOptionWords = 0x3F;
constexpr std::uint32_t kMostWords = 0xFFFF;
constexpr std::uint64_t kMostTotalLength = 0xFFFFFFFF;

void StoreWord(unsigned char* p, std::uint32_t value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

std::uint32_t LoadWord(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

int RoundedCapacity(int length) {
    // Rounds up to whole blocks: 1025 gives (1025 + 1023) / 1024 = 2 blocks, so 2048 octets.
    const int blocks =
        (length + NewFormatMessage::k_INLINE_CAPACITY - 1) / NewFormatMessage::k_INLINE_CAPACITY;
    return blocks * NewFormatMessage::k_INLINE_CAPACITY;
}

}  // namespace

NewFormatMessage::NewFormatMessage(int version, int secondOctet, int messageType,
                                   std::uint32_t serviceCode, OstraneLP::fndma_Allocator* allocator)
    : d_allocator_p(OstraneLP::fndma_Default::allocator(allocator)) {
    NewFormatHeader header;
    header.version = static_cast<std::uint8_t>(version);
    header.secondOctet = static_cast<std::uint8_t>(secondOctet);
    header.messageType = static_cast<std::uint16_t>(messageType);
    header.serviceCode = serviceCode;
    header.wordCount = NewFormatHeader::k_WORDS;
    header.totalLength = NewFormatHeader::k_SIZE;
    // Length and header must describe a bare 20-octet area before setOptionWords runs, because it
    // derives the insertion point and the octets to move from them.
    d_length = NewFormatHeader::k_SIZE;
    setHeader(header);
    const std::uint32_t requestId = 0;
    setOptionWords(&requestId, 1);
}

NewFormatMessage::NewFormatMessage(OstraneLP::fndma_Allocator* allocator)
    : NewFormatMessage(1, 0, 0, 0, allocator) {}

NewFormatMessage::~NewFormatMessage() {
    if (d_external_p != nullptr) d_allocator_p->deallocate(d_external_p);
}

void NewFormatMessage::resize(int length) {
    // Capacity only grows; a shorter length keeps the buffer it has.
    if (length > d_capacity) {
        const int capacity = RoundedCapacity(length);
        auto* grown = static_cast<unsigned char*>(d_allocator_p->allocate(capacity));
        // d_length is still the old length here, so just the octets in use are copied, and the old
        // buffer is freed only afterwards. Octets past the old length are unset until the caller
        // fills them.
        std::memcpy(grown, area(), static_cast<std::size_t>(d_length));
        if (d_external_p != nullptr) d_allocator_p->deallocate(d_external_p);
        d_external_p = grown;
        d_capacity = capacity;
    }
    d_length = length;
}

void NewFormatMessage::insertOctets(int position, int count) {
    // The tail is measured before resize changes d_length, and the area is fetched after it,
    // because growing may move the octets to another buffer.
    const int tail = d_length - position;
    resize(d_length + count);
    unsigned char* octets = area();
    std::memmove(octets + position + count, octets + position, static_cast<std::size_t>(tail));
}

void NewFormatMessage::removeOctets(int position, int count) {
    unsigned char* octets = area();
    std::memmove(octets + position, octets + position + count,
                 static_cast<std::size_t>(d_length - position - count));
    d_length -= count;
}

int NewFormatMessage::setOptionWords(const std::uint32_t* words, int n) {
    if (n == 0) return 0;
    if (n < 0 || n > kMostOptionWords || words == nullptr) return -1;
    NewFormatHeader h = header();
    const int current = h.optionCount();
    // Going from 1 option word to 3 gives 2: 8 octets open up at octet 24, the word count rises
    // from 6 to 8 and, without a payload, the total length from 24 to 32. A negative value closes
    // octets up instead.
    const int added = n - current;
    // Both limits are checked before an octet moves, which is what leaves the message unchanged on
    // -1.
    if (h.wordCount + added > static_cast<int>(kMostWords) ||
        h.totalLength + static_cast<std::int64_t>(4) * added >
            static_cast<std::int64_t>(kMostTotalLength))
        return -1;
    const int at = 4 * h.headerWords;
    if (added > 0) insertOctets(at + 4 * current, 4 * added);
    if (added < 0) removeOctets(at + 4 * n, -4 * added);
    for (int i = 0; i < n; ++i) StoreWord(area() + at + 4 * i, words[i]);
    // The upper two bits hold the payload's padding and must survive a new option count.
    h.paddingAndOptions = static_cast<std::uint8_t>((h.paddingAndOptions & 0xC0) | n);
    h.wordCount = static_cast<std::uint16_t>(h.wordCount + added);
    h.totalLength = static_cast<std::uint32_t>(h.totalLength + 4 * added);
    setHeader(h);
    return 0;
}

int NewFormatMessage::appendSegment(int type, const std::uint32_t* data, int nWords) {
    NewFormatHeader h = header();
    if (type < 0 || type > 0xFFFF || nWords < 0 || (nWords > 0 && data == nullptr) ||
        static_cast<std::uint32_t>(nWords) + 1 > kMostWords ||
        h.wordCount + static_cast<std::uint32_t>(nWords) + 1 > kMostWords ||
        h.totalLength + 4 * (static_cast<std::uint64_t>(nWords) + 1) > kMostTotalLength)
        return -1;
    // Type 1 with 4 data words gives the head 0x00010005 and 20 more octets at the end of the
    // area. Word count and total length rise together, by 5 and 20, so a payload length set
    // earlier stays as it was.
    const int at = d_length;
    resize(d_length + 4 + 4 * nWords);
    unsigned char* segment = area() + at;
    StoreWord(segment,
              static_cast<std::uint32_t>(type) << 16 | static_cast<std::uint32_t>(nWords + 1));
    for (int i = 0; i < nWords; ++i) StoreWord(segment + 4 + 4 * i, data[i]);
    h.wordCount = static_cast<std::uint16_t>(h.wordCount + nWords + 1);
    h.totalLength = static_cast<std::uint32_t>(h.totalLength + 4 * (nWords + 1));
    setHeader(h);
    ++d_numSegments;
    return 0;
}

int NewFormatMessage::setPayloadLength(int length) {
    if (length < 0) return -1;
    NewFormatHeader h = header();
    // The outer remainder turns 4 into 0 for whole words: length 8 gives 0, length 5 gives 3. With
    // 6 words in front, length 5 makes the total 24 + 5 + 3 = 32 and, with one option word, octet
    // 10 becomes 0xC1.
    const int padding = (4 - length % 4) % 4;
    const std::uint64_t total = std::uint64_t{h.wordCount} * 4 +
                                static_cast<std::uint64_t>(length) +
                                static_cast<std::uint64_t>(padding);
    if (total > kMostTotalLength) return -1;
    h.totalLength = static_cast<std::uint32_t>(total);
    h.paddingAndOptions = static_cast<std::uint8_t>(padding << 6 | h.optionCount());
    setHeader(h);
    return 0;
}

void NewFormatMessage::setPayloadFormat(int format) {
    NewFormatHeader h = header();
    h.payloadFormat = static_cast<std::uint8_t>((h.payloadFormat & 0xF0) | (format & 0x0F));
    setHeader(h);
}

std::int64_t NewFormatMessage::payloadLength() const {
    const NewFormatHeader h = header();
    return static_cast<std::int64_t>(h.totalLength) - std::int64_t{h.wordCount} * 4 - h.padding();
}

std::uint32_t NewFormatMessage::optionWord(int i) const {
    // An index out of range reads as 0, which a caller can't tell from an option word that is 0.
    if (i < 0 || i >= optionCount()) return 0;
    return LoadWord(area() + 4 * header().headerWords + 4 * i);
}

int NewFormatMessage::readInto(std::streambuf* input, int position, int count) {
    // An empty part counts as read without touching the stream; a header without extension and a
    // segment without data rely on this.
    if (count == 0) return 1;
    const std::streamsize got = input->sgetn(reinterpret_cast<char*>(area() + position),
                                             static_cast<std::streamsize>(count));
    return got == count ? 1 : 0;
}

int NewFormatMessage::read(std::streambuf* input) {
    d_numSegments = 0;
    unsigned char octets[NewFormatHeader::k_SIZE];
    if (input == nullptr || input->sgetn(reinterpret_cast<char*>(octets),
                                         NewFormatHeader::k_SIZE) != NewFormatHeader::k_SIZE)
        return 0;
    const NewFormatHeader h = NewFormatHeader::load(octets);
    if (!h.isValid()) return 0;
    // The area gets its full size before the parts are read, because readInto writes into it
    // without a bounds check. The 16-bit word count limits it to 262140 octets.
    resize(4 * h.wordCount);
    std::memcpy(area(), octets, NewFormatHeader::k_SIZE);
    int position = NewFormatHeader::k_SIZE;
    const int extension = 4 * h.headerWords - NewFormatHeader::k_SIZE;
    if (readInto(input, position, extension) == 0) return 0;
    position += extension;
    if (readInto(input, position, 4 * h.optionCount()) == 0) return 0;
    position += 4 * h.optionCount();
    // A segment never runs past the word count: the header's own count bounds the walk.
    int remaining = 4 * (h.wordCount - h.optionCount() - h.headerWords);
    // isValid keeps the starting value at 0 or more, and it is a multiple of 4, so a complete walk
    // ends exactly at 0. Word count 12 with 5 header words and 1 option word starts at 24; a
    // 5-word segment leaves 4, room for one head without data.
    while (remaining >= 4) {
        if (readInto(input, position, 4) == 0) return 0;
        const int words = static_cast<int>(LoadWord(area() + position) & 0xFFFF);
        // A length of 0 would never advance the walk, and one above the rest would write past the
        // end of the resized area.
        if (words == 0 || 4 * words > remaining) return 0;
        if (readInto(input, position + 4, 4 * words - 4) == 0) return 0;
        position += 4 * words;
        remaining -= 4 * words;
        ++d_numSegments;
    }
    return 1;
}

}  // namespace kqoapi
