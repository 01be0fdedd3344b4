/*
 * Reads octet arrays in either of their two BER forms. The formatting mode picks the form, not the
 * input, and an element whose constructed flag disagrees is refused. The primitive form is one run
 * of octets and replaces the array's contents; the constructed form walks its entries under a
 * decoder node, so it counts as a level of depth, and appends them.
 */
#include "kqoapi/groups/fnd/fndm_berdecoderutil.h"

#include "kqoapi/groups/fnd/fndat_formattingmode.h"
#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berutil.h"
#include "kqoapi/groups/fnd/fnds_assert.h"

namespace OstraneLP {
namespace {

// Has to agree with the encoder's choice of form, or arrays it writes are refused for their
// constructed flag.
bool isPrimitiveForm(int type) {
    return fndat_FormattingMode::DEFAULT == type || fndat_FormattingMode::HEX == type ||
           fndat_FormattingMode::BASE64 == type || fndat_FormattingMode::TEXT == type;
}

// One entry of the constructed form: a universal primitive INTEGER of one
// octet.
int getOctetEntry(std::streambuf* stream, char* octet, int* consumed) {
    int tagClass = 0;
    int constructed = 0;
    int tag = 0;
    int length = 0;
    // The octets 02 01 41 give the char 0x41 and add 3 to the count; 02 02 00 FF fails, as an
    // entry has exactly one content octet.
    if (fndm_BerUtil::readIdentifier(stream, &tagClass, &constructed, &tag, consumed) != 0 ||
        tagClass != fndm_BerUtil::UNIVERSAL || constructed != 0 || tag != fndm_BerUtil::TAG_INTEGER ||
        fndm_BerUtil::readLengthOctets(stream, &length, consumed) != 0 || length != 1) {
        return -1;
    }
    const auto value = stream->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(value, std::streambuf::traits_type::eof())) {
        return -1;
    }
    ++*consumed;
    *octet = static_cast<char>(value);
    return 0;
}

}  // namespace

int fndm_BerDecoderUtil::getOctetArray(fndm_BerDecoder* decoder, std::vector<char>* array,
                                       int formattingMode, int constructed,
                                       int* accumNumBytesConsumed) {
    if (decoder->input() == nullptr) return -1;  // only while the decoder decodes
    const int type = fndat_FormattingMode::type(formattingMode);
    if (isPrimitiveForm(type)) {
        if (constructed != 0) return -1;
        return getPrimitiveOctetArray(decoder->input(), array, formattingMode,
                                      accumNumBytesConsumed);
    }
    fndm_BerDecoderNode node(decoder, accumNumBytesConsumed);
    if (node.enter(constructed) != 0) return -1;
    // push_back can run out of memory and a stream buffer can throw; either becomes -1, and the
    // node still puts depth and limit back.
    try {
        while (node.hasMoreElements()) {
            char octet = 0;
            if (getOctetEntry(decoder->input(), &octet, node.consumed()) != 0) return -1;
            array->push_back(octet);
        }
    } catch (...) {
        return -1;
    }
    return node.end();
}

int fndm_BerDecoderUtil::getPrimitiveOctetArray(std::streambuf* stream, std::vector<char>* array,
                                                int formattingMode, int* accumNumBytesConsumed) {
    const int type = fndat_FormattingMode::type(formattingMode);
    FNDS_ASSERT(fndat_FormattingMode::DEFAULT == type || fndat_FormattingMode::HEX == type ||
                fndat_FormattingMode::BASE64 == type || fndat_FormattingMode::TEXT == type);
    int length = 0;
    // BER allows the indefinite length only for constructed elements, so it is an error here.
    if (fndm_BerUtil::readLengthOctets(stream, &length, accumNumBytesConsumed) != 0 ||
        length == fndm_BerUtil::INDEFINITE_LENGTH) {
        return -1;
    }
    try {
        // The length is within the input left, so the array is never larger
        // than the input.
        array->resize(static_cast<std::size_t>(length));
        // An empty vector's data() may be null, so a zero length skips the read.
        const std::streamsize got = length == 0 ? 0 : stream->sgetn(array->data(), length);
        *accumNumBytesConsumed += static_cast<int>(got);
        // After a short read the array keeps its new size, so its contents count only when 0 is
        // returned.
        return got == length ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

}  // namespace OstraneLP
