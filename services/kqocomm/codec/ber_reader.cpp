#include "services/kqocomm/codec/ber_reader.h"

namespace kqocomm {
namespace {

constexpr int kMostDepth = 32;
constexpr size_t kMostElements = 4096;
constexpr size_t kMostTagOctets = 4;
constexpr size_t kMostLengthOctets = 4;

class Reader {
public:
    bool Element(std::span<const uint8_t> bytes, int depth, BerElement* element, size_t* used) {
        if (depth >= kMostDepth || ++m_elements > kMostElements) return false;
        size_t at = 0;
        if (!Identifier(bytes, &at, element)) return false;
        if (at >= bytes.size()) return false;
        const uint8_t first = bytes[at++];
        if (first == 0x80) {
            if (!element->constructed) return false;
            return Indefinite(bytes, at, depth, element, used);
        }
        size_t length = first;
        if ((first & 0x80) != 0) {
            const size_t octets = first & 0x7F;
            if (octets > kMostLengthOctets || octets > bytes.size() - at) return false;
            length = 0;
            for (size_t i = 0; i < octets; ++i) length = length << 8 | bytes[at++];
        }
        if (length > bytes.size() - at) return false;
        const std::span<const uint8_t> contents = bytes.subspan(at, length);
        *used = at + length;
        if (!element->constructed) {
            element->contents = contents;
            return true;
        }
        for (size_t inner = 0; inner < contents.size();) {
            BerElement child;
            size_t taken = 0;
            if (!Element(contents.subspan(inner), depth + 1, &child, &taken)) return false;
            element->children.push_back(std::move(child));
            inner += taken;
        }
        return true;
    }

private:
    static bool Identifier(std::span<const uint8_t> bytes, size_t* at, BerElement* element) {
        if (bytes.empty()) return false;
        const uint8_t first = bytes[(*at)++];
        element->tagClass = first & 0xC0;
        element->constructed = (first & 0x20) != 0;
        element->tag = first & 0x1F;
        if (element->tag != 0x1F) return true;
        element->tag = 0;
        for (size_t octets = 0;; ++octets) {
            if (octets == kMostTagOctets || *at >= bytes.size()) return false;
            const uint8_t next = bytes[(*at)++];
            element->tag = element->tag << 7 | (next & 0x7F);
            if ((next & 0x80) == 0) return true;
        }
    }

    bool Indefinite(std::span<const uint8_t> bytes, size_t at, int depth, BerElement* element,
                    size_t* used) {
        for (;;) {
            if (bytes.size() - at >= 2 && bytes[at] == 0 && bytes[at + 1] == 0) {
                *used = at + 2;
                return true;
            }
            BerElement child;
            size_t taken = 0;
            if (!Element(bytes.subspan(at), depth + 1, &child, &taken)) return false;
            element->children.push_back(std::move(child));
            at += taken;
        }
    }

    size_t m_elements = 0;
};

}  // namespace

std::optional<int64_t> BerElement::Integer() const {
    if (constructed || contents.empty() || contents.size() > 8) return std::nullopt;
    uint64_t value = (contents[0] & 0x80) != 0 ? ~uint64_t{0} : 0;
    for (uint8_t octet : contents) value = value << 8 | octet;
    return static_cast<int64_t>(value);
}

bool ReadBerElement(std::span<const uint8_t> bytes, BerElement* element, size_t* used) {
    Reader reader;
    *element = BerElement{};
    return reader.Element(bytes, 0, element, used);
}

}  // namespace kqocomm
