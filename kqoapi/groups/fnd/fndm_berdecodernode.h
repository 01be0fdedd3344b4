#pragma once

namespace OstraneLP {

class fndm_BerDecoder;

// One constructed element being read, from its length octets (its
// identifier has been read) to its end. The node counts one level of depth
// for as long as it lives and, when it goes, adds the octets it consumed to
// its parent's count, on every path.
class fndm_BerDecoderNode {
public:
    fndm_BerDecoderNode(fndm_BerDecoder* decoder, int* parentConsumed);
    ~fndm_BerDecoderNode();
    fndm_BerDecoderNode(const fndm_BerDecoderNode&) = delete;
    fndm_BerDecoderNode& operator=(const fndm_BerDecoderNode&) = delete;

    // Fails beyond the decoder's depth limit, for a primitive element, and
    // for a definite length that passes the end of the enclosing element.
    int enter(int constructed);
    // With a definite length, while octets of it are left; with the
    // indefinite length, until the end-of-contents octets (or the end of the
    // input) come next.
    bool hasMoreElements();
    // A definite length must have been consumed exactly; an indefinite one
    // must be closed by end-of-contents.
    int end();

    int* consumed() { return &d_consumed; }

private:
    fndm_BerDecoder* d_decoder_p;
    int* d_parentConsumed_p;
    int d_length = 0;
    int d_consumed = 0;
    int d_outerLimit = 0;
    bool d_limited = false;
};

}  // namespace OstraneLP
