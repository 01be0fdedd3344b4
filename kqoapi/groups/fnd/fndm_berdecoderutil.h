#pragma once

#include <streambuf>
#include <vector>

namespace OstraneLP {

class fndm_BerDecoder;

// Decoding of octet arrays, whose form depends on the formatting mode.
struct fndm_BerDecoderUtil {
    // A member whose identifier (constructed or not) has been read: DEFAULT,
    // HEX, BASE64 and TEXT arrays are primitive, the other modes a
    // constructed element holding one universal INTEGER of one octet per
    // entry. Called by the decoder's member readers while it decodes.
    static int getOctetArray(fndm_BerDecoder* decoder, std::vector<char>* array, int formattingMode,
                             int constructed, int* accumNumBytesConsumed);

    // Length and octets of the primitive form; only for the modes above.
    static int getPrimitiveOctetArray(std::streambuf* stream, std::vector<char>* array,
                                      int formattingMode, int* accumNumBytesConsumed);
};

}  // namespace OstraneLP
