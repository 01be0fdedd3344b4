#!/usr/bin/env python3
"""Decodes our BER with pyasn1 and encodes the same values with it.

Each input line is "I <value> <tlv hex>" for an INTEGER or "R <IEEE-754 bits
hex> <tlv hex>" for a REAL. Each output line is what pyasn1 read from the TLV
(a decimal integer, or the bits of the double in hex, or "error <reason>"),
then pyasn1's own encoding of the value in hex.
"""

import math
import struct
import sys

from pyasn1.codec.ber import decoder, encoder
from pyasn1.type import univ


def bits_of(value):
    return struct.pack(">d", value).hex()


def double_of(bits):
    return struct.unpack(">d", bytes.fromhex(bits))[0]


def decoded_real(real):
    if real.isPlusInf:
        return bits_of(math.inf)
    if real.isMinusInf:
        return bits_of(-math.inf)
    mantissa, base, exponent = tuple(real)
    if mantissa == 0:
        return bits_of(0.0)
    if base != 2:
        return "error base %d" % base
    # ldexp is exact for every value a double holds.
    return bits_of(math.ldexp(mantissa, exponent))


def encoded_real(value):
    if math.isinf(value):
        return encoder.encode(univ.Real(value))
    mantissa, exponent = math.frexp(value)
    # Built from integers so pyasn1 writes the binary form, not decimal text.
    return encoder.encode(univ.Real((int(mantissa * 2**53), 2, exponent - 53)))


def line_for(kind, value, tlv):
    try:
        item, rest = decoder.decode(bytes.fromhex(tlv))
    except Exception as error:  # pyasn1 signals every malformed input this way
        return "error %s" % type(error).__name__
    if rest:
        return "error trailing"
    if kind == "I":
        return "%d %s" % (int(item), encoder.encode(univ.Integer(int(value))).hex())
    return "%s %s" % (decoded_real(item), encoded_real(double_of(value)).hex())


def main():
    for line in sys.stdin:
        kind, value, tlv = line.split()
        print(line_for(kind, value, tlv))


if __name__ == "__main__":
    main()
