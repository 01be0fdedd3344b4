/*
 * Sample records that describe themselves: berMembers() returns a tuple that generic code walks in
 * order, so a field left out of it goes unvisited while the defaulted operator== still compares
 * it. Mixed holds an optional Inner, and Tree holds itself.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kqoapi/groups/fnd/fndat_formattingmode.h"
#include "kqoapi/groups/fnd/fndm_bermember.h"

// Records that use the member kinds the VWAP records leave out.
namespace OstraneLP::bertest {

struct Inner {
    std::optional<std::int64_t> count;
    std::vector<std::string> labels;

    static constexpr auto berMembers() {
        return std::tuple{fndm_berMember(0, &Inner::count),
                          fndm_berMember(1, &Inner::labels, fndat_FormattingMode::HEX)};
    }
    bool operator==(const Inner&) const = default;
};

struct Mixed {
    std::string note;
    // Shares its formatting mode with note, but only the optional can tell absent from empty.
    std::optional<std::string> nillableNote;
    std::vector<char> octets;
    std::vector<char> decimalOctets;
    std::optional<Inner> inner;
    bool flag = false;

    static constexpr auto berMembers() {
        using R = Mixed;
        // The ids leave a gap from 4 to 40, which is past 30, the last tag number BER fits in one
        // identifier octet.
        return std::tuple{
            fndm_berMember(0, &R::note,
                           fndat_FormattingMode::TEXT | fndat_FormattingMode::NILLABLE),
            fndm_berMember(1, &R::nillableNote,
                           fndat_FormattingMode::TEXT | fndat_FormattingMode::NILLABLE),
            fndm_berMember(2, &R::octets, fndat_FormattingMode::BASE64),
            fndm_berMember(3, &R::decimalOctets, fndat_FormattingMode::DEC),
            fndm_berMember(4, &R::inner),
            fndm_berMember(40, &R::flag)};
    }
    bool operator==(const Mixed&) const = default;
};

// Nests as deeply as its input: a record, its array, the array's records...
struct Tree {
    // fillRandom started at depth 0 sizes this at depths 1, 3, 5 and 7 and empties it at 9, so at
    // most four levels hang below the root.
    std::vector<Tree> children;

    static constexpr auto berMembers() { return std::tuple{fndm_berMember(0, &Tree::children)}; }
    bool operator==(const Tree&) const = default;
};

}  // namespace OstraneLP::bertest
