/*
 * Looks up the decoder options' attributes by name or id in one constant table, and prints the
 * options on one line or several. Both lookups return pointers into that table, or null when
 * nothing matches. A negative spacesPerLevel selects the one-line form.
 */
#include "kqoapi/groups/fnd/fndm_berdecoderoptions.h"

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

// Each nameLength must equal the length of its name, since it is compared before the characters
// are.
constexpr fndm_BerDecoderOptions::AttributeInfo kAttributes[] = {
    {fndm_BerDecoderOptions::ATTRIBUTE_ID_MAX_DEPTH, "MaxDepth", 8},
    {fndm_BerDecoderOptions::ATTRIBUTE_ID_SKIP_UNKNOWN_ELEMENTS, "SkipUnknownElements", 19},
};

char foldCase(char character) {
    // Folds ASCII letters only, whatever the locale: 'D' becomes 'd', other characters pass
    // unchanged.
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

bool sameNameIgnoringCase(const char* name, const char* attributeName, int length) {
    for (int i = 0; i < length; ++i) {
        if (foldCase(name[i]) != foldCase(attributeName[i])) return false;
    }
    return true;
}

template <class Value>
void printAttribute(std::ostream& stream, const char* label, Value value, int level,
                    int spacesPerLevel) {
    if (spacesPerLevel < 0) {
        stream << ' ' << label << value;
        return;
    }
    fndu_Print::indent(stream, level, spacesPerLevel);
    stream << label << value << '\n';
}

}  // namespace

const fndm_BerDecoderOptions::AttributeInfo* fndm_BerDecoderOptions::lookupAttribute(
    const char* name, int nameLength) {
    if (name == nullptr) return nullptr;
    for (const AttributeInfo& attribute : kAttributes) {
        // Equal lengths keep the comparison within both names, so name needs no terminator:
        // "maxdepth" with 8 finds MaxDepth, with 7 nothing.
        if (attribute.nameLength == nameLength &&
            sameNameIgnoringCase(name, attribute.name, nameLength)) {
            return &attribute;
        }
    }
    return nullptr;
}

const fndm_BerDecoderOptions::AttributeInfo* fndm_BerDecoderOptions::lookupAttribute(int id) {
    for (const AttributeInfo& attribute : kAttributes) {
        if (attribute.id == id) return &attribute;
    }
    return nullptr;
}

std::ostream& fndm_BerDecoderOptions::print(std::ostream& stream, int level,
                                            int spacesPerLevel) const {
    // A negative level only drops the indent before the opening bracket; its absolute value still
    // indents the rest.
    if (level < 0) {
        level = -level;
    } else {
        fndu_Print::indent(stream, level, spacesPerLevel);
    }
    stream << '[';
    if (spacesPerLevel >= 0) stream << '\n';
    printAttribute(stream, "MaxDepth = ", d_maxDepth, level + 1, spacesPerLevel);
    printAttribute(stream, "SkipUnknownElements = ", d_skipUnknownElements, level + 1,
                   spacesPerLevel);
    // With level and spacesPerLevel both -1, default options print as "[ MaxDepth = 32
    // SkipUnknownElements = 1 ]" unless the stream has boolalpha set.
    if (spacesPerLevel < 0) {
        stream << " ]";
    } else {
        fndu_Print::indent(stream, level, spacesPerLevel);
        stream << "]\n";
    }
    return stream << std::flush;
}

}  // namespace OstraneLP
