/*
 * Reads the leaf values of BER records (strings, integers, booleans) and steps over elements a
 * record does not know. The record templates in the header read an identifier first and pass its
 * constructed flag to these methods, which start at the length octets. The value readers take
 * their input from d_input_p, which decode sets for the duration of a record. They return 0 or -1
 * and add the octets they take to the caller's count, which the enclosing nodes compare with their
 * definite lengths.
 */
#include "kqoapi/groups/fnd/fndm_berdecoder.h"

#include "kqoapi/groups/fnd/fndm_berutil.h"

namespace OstraneLP {
namespace {

constexpr int kSkipChunk = 256;

// Moves over length octets by reading them, so that a length beyond the
// input fails on any stream buffer, seekable or not.
int skipOctets(std::streambuf* stream, int length, int* accumNumBytesConsumed) {
    // Goes through a scratch buffer in pieces: a length of 600 is read as 256, 256 and 88, and a
    // length of zero reads nothing.
    char scratch[kSkipChunk];
    while (length > 0) {
        const int wanted = length < kSkipChunk ? length : kSkipChunk;
        std::streamsize got = 0;
        try {
            got = stream->sgetn(scratch, wanted);
        } catch (...) {
            return -1;
        }
        *accumNumBytesConsumed += static_cast<int>(got);
        // A short read means the input ended inside the element; the octets that did arrive are
        // already counted.
        if (got != wanted) return -1;
        length -= wanted;
    }
    return 0;
}

// Puts the decoder's depth back however the skipping ends.
class DepthRestorer {
public:
    explicit DepthRestorer(int* depth) : d_depth_p(depth), d_saved(*depth) {}
    // A walk that succeeds has already counted its levels back down, so this matters for the
    // returns from the middle of one.
    ~DepthRestorer() { *d_depth_p = d_saved; }
    DepthRestorer(const DepthRestorer&) = delete;
    DepthRestorer& operator=(const DepthRestorer&) = delete;

private:
    int* d_depth_p;
    int d_saved;
};

}  // namespace

const fndm_BerDecoderOptions fndm_BerDecoder::s_defaultOptions;

int fndm_BerDecoder::peekOctet(std::streambuf* stream) {
    using Traits = std::streambuf::traits_type;
    try {
        const Traits::int_type octet = stream->sgetc();
        // Octets come back as 0 to 255, so a zero octet stays distinct from the -1 for the end or
        // an exception.
        return Traits::eq_int_type(octet, Traits::eof()) ? -1 : static_cast<int>(octet);
    } catch (...) {
        return -1;
    }
}

fndm_BerDecoder::fndm_BerDecoder(const fndm_BerDecoderOptions* options)
    : d_options_p(options != nullptr ? options : &s_defaultOptions) {}

int fndm_BerDecoder::skipField(std::streambuf* stream, int* accumNumBytesConsumed,
                               int constructed) {
    if (!d_options_p->skipUnknownElements()) return -1;
    int length = 0;
    if (fndm_BerUtil::readLengthOctets(stream, &length, accumNumBytesConsumed) != 0) return -1;
    if (length != fndm_BerUtil::INDEFINITE_LENGTH) {
        // The contents are passed over unparsed, so elements nested in them count nothing against
        // MaxDepth.
        return skipOctets(stream, length, accumNumBytesConsumed);
    }
    // Nested indefinite elements are walked with a count of the open ones
    // rather than by recursion, so no input can run the stack out whatever
    // MaxDepth a caller allows.
    DepthRestorer restorer(&d_depth);
    int open = 0;
    do {
        // Each pass opens one indefinite element, and constructed belongs to that one: the
        // caller's at first, then that of the inner element whose identifier was just read. With
        // MaxDepth 2 and a depth of 1, two levels open, taking the depth to 3, and a third is
        // refused.
        if (d_depth > d_options_p->maxDepth() || constructed == 0) return -1;
        ++d_depth;
        ++open;
        while (open > 0) {
            const int next = peekOctet(stream);
            if (next < 0) return -1;
            // A zero identifier starts the two end-of-contents octets, which close the innermost
            // open element.
            if (next == 0) {
                if (fndm_BerUtil::getEndOfContents(stream, accumNumBytesConsumed) != 0) return -1;
                --d_depth;
                --open;
                continue;
            }
            int tagClass = 0;
            int tag = 0;
            if (fndm_BerUtil::readIdentifier(stream, &tagClass, &constructed, &tag,
                                             accumNumBytesConsumed) != 0 ||
                fndm_BerUtil::readLengthOctets(stream, &length, accumNumBytesConsumed) != 0) {
                return -1;
            }
            // Leaves the inner loop with open still above zero, so the outer loop checks and opens
            // the nested element.
            if (length == fndm_BerUtil::INDEFINITE_LENGTH) break;
            if (skipOctets(stream, length, accumNumBytesConsumed) != 0) return -1;
        }
    } while (open > 0);
    return 0;
}

int fndm_BerDecoder::readElementIdentifier(int* tagClass, int* constructed, int* tag,
                                           int* consumed) {
    return fndm_BerUtil::readIdentifier(d_input_p, tagClass, constructed, tag, consumed);
}

int fndm_BerDecoder::expectUniversal(int tag, int constructed, int* consumed) {
    int readClass = 0;
    int readConstructed = 0;
    int readTag = 0;
    if (readElementIdentifier(&readClass, &readConstructed, &readTag, consumed) != 0) return -1;
    // The constructed flags are compared as truth values, so any nonzero value counts as
    // constructed.
    const bool match =
        readClass == fndm_BerUtil::UNIVERSAL && (readConstructed != 0) == (constructed != 0) && readTag == tag;
    return match ? 0 : -1;
}

int fndm_BerDecoder::decodeBoolean(bool* value, int constructed, int* consumed) {
    if (constructed != 0) return -1;
    return fndm_BerUtil::getBoolean(d_input_p, value, consumed);
}

int fndm_BerDecoder::decodeInt64(std::int64_t* value, int constructed, int* consumed) {
    if (constructed != 0) return -1;
    return fndm_BerUtil::getInteger64(d_input_p, value, consumed);
}

int fndm_BerDecoder::decodeInteger(int* value, int constructed, int* consumed) {
    if (constructed != 0) return -1;
    return fndm_BerUtil::getInteger(d_input_p, value, consumed);
}

int fndm_BerDecoder::decodeString(std::string* value, int formattingMode, int constructed,
                                  int* consumed) {
    if (fndat_FormattingMode::isNillable(formattingMode)) {
        bool held = false;
        // A null value succeeds and leaves *value as it was, since held is not passed on.
        return decodeNillableString(value, &held, constructed, consumed);
    }
    if (constructed != 0) return -1;
    return fndm_BerUtil::readString(d_input_p, value, consumed);
}

int fndm_BerDecoder::decodeNillableString(std::string* value, bool* held, int constructed,
                                          int* consumed) {
    fndm_BerDecoderNode node(this, consumed);
    if (node.enter(constructed) != 0) return -1;
    // An empty wrapper leaves both *held and *value untouched, so the caller has to set held to
    // false beforehand.
    if (node.hasMoreElements()) {
        int tagClass = 0;
        int elementConstructed = 0;
        int tag = 0;
        if (readElementIdentifier(&tagClass, &elementConstructed, &tag, node.consumed()) != 0 ||
            tagClass != fndm_BerUtil::CONTEXT_SPECIFIC || elementConstructed != 0 ||
            fndm_BerUtil::readString(d_input_p, value, node.consumed()) != 0) {
            return -1;
        }
        *held = true;
    }
    // One element at most is read, so a second one inside the wrapper makes this fail; *held may
    // then already be true.
    return node.end();
}

int fndm_BerDecoder::decodeStringElement(std::string* value, int* consumed) {
    int tagClass = 0;
    int constructed = 0;
    int tag = 0;
    if (readElementIdentifier(&tagClass, &constructed, &tag, consumed) != 0) return -1;
    // Either string form: the encoder picks one by formatting mode, and the
    // octets read the same.
    if (tagClass != fndm_BerUtil::UNIVERSAL || constructed != 0 ||
        (tag != fndm_BerUtil::TAG_UTF8_STRING && tag != fndm_BerUtil::TAG_OCTET_STRING)) {
        return -1;
    }
    return fndm_BerUtil::readString(d_input_p, value, consumed);
}

}  // namespace OstraneLP
