#!/usr/bin/env python3
"""Decodes our BER records with pyasn1 and encodes them again with it.

Each input line is "<record> <hex>", the record being one of the custom VWAP
request and reply records. Each output line is the decoded record as
canonical text (members in order in parentheses, arrays in brackets, texts in
lowercase hex, booleans 1 or 0, integers in decimal, absent optional members
"-"), then pyasn1's own encoding of it, with definite lengths, in hex; or
"error <reason>".
"""

import sys

from pyasn1.codec.ber import decoder, encoder
from pyasn1.type import char, namedtype, tag, univ


def context(number):
    return tag.Tag(tag.tagClassContext, tag.tagFormatSimple, number)


def member(name, asn1_type, number):
    return namedtype.NamedType(name, asn1_type.subtype(implicitTag=context(number)))


def optional(name, asn1_type, number):
    return namedtype.OptionalNamedType(name, asn1_type.subtype(implicitTag=context(number)))


def array_of(asn1_type):
    return univ.SequenceOf(componentType=asn1_type)


class SubscriptionRequest(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("availableDataDictionaryList", array_of(char.UTF8String()), 0),
        member("downloadDataDictionary", univ.Boolean(), 1),
        member("resolveRequired", univ.Boolean(), 2),
        member("topicStringList", array_of(char.UTF8String()), 3),
    )


class DesubscriptionRequest(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("subscriptionHandle", array_of(univ.Integer()), 0),
    )


class ResultCode(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("result", univ.Integer(), 0),
        optional("resultText", char.UTF8String(), 1),
        optional("sourceId", char.UTF8String(), 2),
    )


class SubscriptionResult(univ.Sequence):
    # A record inside a record: its context tag replaces the SEQUENCE tag.
    componentType = namedtype.NamedTypes(
        member("uts", char.UTF8String(), 0),
        member("resultCode", ResultCode(), 1),
        member("subscriptionStreamId", univ.Integer(), 2),
        member("subscriptionHandle", univ.Integer(), 3),
    )


class SubscriptionResponse(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("subscriptionResult", array_of(SubscriptionResult()), 0),
    )


class DesubscriptionResult(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("resultCode", ResultCode(), 0),
        member("subscriptionHandle", univ.Integer(), 1),
    )


class DesubscriptionResponse(univ.Sequence):
    componentType = namedtype.NamedTypes(
        member("desubscriptionResult", array_of(DesubscriptionResult()), 0),
    )


RECORDS = {
    "SubscriptionRequest": SubscriptionRequest,
    "DesubscriptionRequest": DesubscriptionRequest,
    "SubscriptionResponse": SubscriptionResponse,
    "DesubscriptionResponse": DesubscriptionResponse,
}


def canonical(value):
    if isinstance(value, univ.Sequence):
        parts = []
        for position, named in enumerate(value.componentType.namedTypes):
            component = value.getComponentByPosition(position)
            absent = named.isOptional and not component.isValue
            parts.append("-" if absent else canonical(component))
        return "(" + ",".join(parts) + ")"
    if isinstance(value, univ.SequenceOf):
        return "[" + ",".join(canonical(element) for element in value) + "]"
    if isinstance(value, univ.Boolean):  # before Integer: Boolean derives from it
        return "1" if value else "0"
    if isinstance(value, univ.Integer):
        return str(int(value))
    return bytes(value).hex()


def line_for(name, hex_text):
    try:
        value, rest = decoder.decode(bytes.fromhex(hex_text), asn1Spec=RECORDS[name]())
    except Exception as error:  # pyasn1 signals every malformed input this way
        return "error %s" % type(error).__name__
    if rest:
        return "error trailing"
    return "%s %s" % (canonical(value), encoder.encode(value).hex())


def main():
    for line in sys.stdin:
        name, hex_text = line.split()
        print(line_for(name, hex_text))


if __name__ == "__main__":
    main()
