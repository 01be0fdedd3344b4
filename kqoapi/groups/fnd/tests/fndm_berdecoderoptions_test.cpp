/*
 * Checks the decoder options: finding attributes by name or id, the printed layout and the default
 * values. The name lookup gets an explicit length, and the cases vary name and length separately
 * to show that both count. Printing is compared character for character, so changes in spacing or
 * line breaks show up here.
 */
#include "kqoapi/groups/fnd/fndm_berdecoderoptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

using Options = fndm_BerDecoderOptions;

TEST(FndmBerDecoderOptions, LookupByNameIgnoresCaseButNotLength) {
    struct Case {
        const char* name;
        int length;
        int id;  // -1 for none
    };
    const Case cases[] = {
        {"MaxDepth", 8, Options::ATTRIBUTE_ID_MAX_DEPTH},
        {"maxdepth", 8, Options::ATTRIBUTE_ID_MAX_DEPTH},
        {"MaxDepth", 7, -1},
        {"MaxDepthX", 9, -1},
        {"SKIPUNKNOWNELEMENTS", 19, Options::ATTRIBUTE_ID_SKIP_UNKNOWN_ELEMENTS},
        {"SkipUnknownElement", 18, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        // The length decides where the name ends: "MaxDepth" with length 7 is looked up as
        // "MaxDept" and finds nothing.
        const Options::AttributeInfo* info = Options::lookupAttribute(c.name, c.length);
        EXPECT_EQ(c.id, info != nullptr ? info->id : -1) << c.name << " " << c.length;
    }
    EXPECT_STREQ("MaxDepth", Options::lookupAttribute(0)->name);
    EXPECT_STREQ("SkipUnknownElements", Options::lookupAttribute(1)->name);
    // Ids just outside 0 and 1 give null, not a neighbouring entry.
    EXPECT_EQ(nullptr, Options::lookupAttribute(2));
    EXPECT_EQ(nullptr, Options::lookupAttribute(-1));
}

std::string printed(const Options& options, int level, int spacesPerLevel) {
    std::ostringstream stream;
    options.print(stream, level, spacesPerLevel);
    return stream.str();
}

TEST(FndmBerDecoderOptions, Print) {
    const Options options(32, true);
    EXPECT_EQ("[ MaxDepth = 32 SkipUnknownElements = 1 ]", printed(options, 0, -1));
    // A negative spacesPerLevel, as above, puts everything on one line without a final newline.
    // Otherwise brackets are indented by level times spaces and attributes by one level more, so
    // level 1 with 2 spaces gives 2 and 4.
    EXPECT_EQ("[\n  MaxDepth = 32\n  SkipUnknownElements = 1\n]\n", printed(options, 0, 2));
    EXPECT_EQ("  [\n    MaxDepth = 32\n    SkipUnknownElements = 1\n  ]\n", printed(options, 1, 2));
    // A negative level leaves out only the first indentation.
    EXPECT_EQ("[\n    MaxDepth = 1\n    SkipUnknownElements = 0\n  ]\n",
              printed(Options(1, false), -1, 2));
}

TEST(FndmBerDecoderOptions, DefaultsAreTheRepliesValues) {
    // Decoder tests that pass no options rely on these values.
    EXPECT_EQ(Options(32, true), Options());
}

}  // namespace
}  // namespace OstraneLP
