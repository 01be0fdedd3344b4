#pragma once

#include <ostream>

namespace OstraneLP {

// What drives the BER decoder: how deeply constructed elements may nest and
// whether members that a record does not know are stepped over.
class fndm_BerDecoderOptions {
public:
    enum { ATTRIBUTE_ID_MAX_DEPTH = 0, ATTRIBUTE_ID_SKIP_UNKNOWN_ELEMENTS = 1 };

    struct AttributeInfo {
        int id;
        const char* name;
        int nameLength;
    };

    // The values the reply decoders pass: enough nesting for every record
    // they know, and members added by newer peers ignored.
    static constexpr int DEFAULT_MAX_DEPTH = 32;
    static constexpr bool DEFAULT_SKIP_UNKNOWN_ELEMENTS = true;

    fndm_BerDecoderOptions() = default;
    fndm_BerDecoderOptions(int maxDepth, bool skipUnknownElements)
        : d_maxDepth(maxDepth), d_skipUnknownElements(skipUnknownElements) {}

    // The name compared without regard to case over exactly nameLength
    // characters; null for any other name.
    static const AttributeInfo* lookupAttribute(const char* name, int nameLength);
    static const AttributeInfo* lookupAttribute(int id);

    int maxDepth() const { return d_maxDepth; }
    bool skipUnknownElements() const { return d_skipUnknownElements; }
    void setMaxDepth(int value) { d_maxDepth = value; }
    void setSkipUnknownElements(bool value) { d_skipUnknownElements = value; }

    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    int d_maxDepth = DEFAULT_MAX_DEPTH;
    bool d_skipUnknownElements = DEFAULT_SKIP_UNKNOWN_ELEMENTS;
};

inline bool operator==(const fndm_BerDecoderOptions& lhs, const fndm_BerDecoderOptions& rhs) {
    return lhs.maxDepth() == rhs.maxDepth() &&
           lhs.skipUnknownElements() == rhs.skipUnknownElements();
}

}  // namespace OstraneLP
