/*
 * Brackets the reading of one constructed element: the constructor raises the decoder's depth,
 * enter reads the length and narrows the input's limit to a definite one, and the destructor puts
 * both back. Callers run enter, loop on hasMoreElements while counting into consumed(), and finish
 * with end(). Nodes nest on the stack, so an inner one restores the limit before the outer one
 * reads on.
 */
#include "kqoapi/groups/fnd/fndm_berdecodernode.h"

#include "kqoapi/groups/fnd/fndm_berdecoder.h"
#include "kqoapi/groups/fnd/fndm_berutil.h"

namespace OstraneLP {

fndm_BerDecoderNode::fndm_BerDecoderNode(fndm_BerDecoder* decoder, int* parentConsumed)
    : d_decoder_p(decoder), d_parentConsumed_p(parentConsumed) {
    ++d_decoder_p->d_depth;
}

fndm_BerDecoderNode::~fndm_BerDecoderNode() {
    if (d_limited) {
        // The enclosing element loses what was read of this one.
        fndsb_LimitedInStreamBuf* input = d_decoder_p->d_input_p;
        // Entered with 100 octets left and a length of 30, of which 10 were read before a failure,
        // the limit becomes 100 - (30 - 20) = 90.
        input->setLimit(d_outerLimit - (d_length - input->limit()));
    }
    *d_parentConsumed_p += d_consumed;
    --d_decoder_p->d_depth;
}

int fndm_BerDecoderNode::enter(int constructed) {
    fndsb_LimitedInStreamBuf* input = d_decoder_p->d_input_p;
    if (input == nullptr) return -1;  // only while the decoder decodes
    if (d_decoder_p->d_depth > d_decoder_p->options().maxDepth() || constructed == 0) return -1;
    if (fndm_BerUtil::readLengthOctets(input, &d_length, d_parentConsumed_p) != 0) return -1;
    if (d_length == fndm_BerUtil::INDEFINITE_LENGTH) return 0;
    if (d_length > input->limit()) return -1;
    // Taken after the length octets, which count for the parent and not in d_consumed.
    d_outerLimit = input->limit();
    input->setLimit(d_length);
    d_limited = true;
    return 0;
}

bool fndm_BerDecoderNode::hasMoreElements() {
    if (d_length != fndm_BerUtil::INDEFINITE_LENGTH) return d_consumed < d_length;
    try {
        const auto next = d_decoder_p->d_input_p->sgetc();
        return !std::streambuf::traits_type::eq_int_type(next,
                                                         std::streambuf::traits_type::eof()) &&
               next != 0;
    } catch (...) {
        return false;
    }
}

int fndm_BerDecoderNode::end() {
    if (d_length != fndm_BerUtil::INDEFINITE_LENGTH) return d_consumed == d_length ? 0 : -1;
    return fndm_BerUtil::getEndOfContents(d_decoder_p->d_input_p, &d_consumed);
}

}  // namespace OstraneLP
