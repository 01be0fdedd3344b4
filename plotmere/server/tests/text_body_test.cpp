/*
 * Checks how a comma-separated body is taken apart into five leading numbers and then the items
 * they announce. The parsers are called directly on literal text, so no server connection is
 * involved.
 */
#include <gtest/gtest.h>

#include "plotmere/server/protocol/text_body.h"

namespace {

TEST(TextBody, ListBodies) {
    // The fifth number, 3, ends the items after f, so the text behind it does not become a fourth.
    const std::optional<ListBody> body = ParseListBody("7,0,1,2,3,a/b,c_d/e,f,rest to the CR");
    // An ASSERT, because the lines below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->id, 7);
    EXPECT_TRUE(body->IsFinal());
    EXPECT_EQ(body->sub, 2);
    EXPECT_EQ(body->items, std::vector<std::string>({"a/b", "c_d/e", "f"}));
    EXPECT_EQ(SplitItem(body->items[1]), std::vector<std::string>({"c_d", "e"}));
    EXPECT_EQ(RestoreSlashes("A_B"), "A/B");
    EXPECT_EQ(SplitItem(""), std::vector<std::string>({""}));
}

TEST(TextBody, CountsAreBoundedByWhatIsThere) {
    // A count past the items, an unended last item, a negative count.
    EXPECT_EQ(ParseListBody("1,0,0,0,99,a,b,")->items.size(), 2u);
    EXPECT_EQ(ParseListBody("1,0,0,0,99,a,b")->items, std::vector<std::string>({"a"}));
    EXPECT_TRUE(ParseListBody("1,0,1,0,-4,a,")->items.empty());
    // XRND's items end with a line feed; commas stay inside them.
    EXPECT_EQ(ParseListBody("3,0,1,0,2,CAP/x,y\nEOR/\n", '\n')->items,
              std::vector<std::string>({"CAP/x,y", "EOR/"}));
}

TEST(TextBody, TheFiveNumbersMustBeNumbers) {
    for (const char* text :
         {"not,numbers,at,all", "1,0,1,0", "1,0,x,0,1,a,", "", "1,,1,0,1,a,", "1,0,1,0,1 ,a,"}) {
        EXPECT_FALSE(ParseListBody(text).has_value()) << text;
    }
    const std::optional<BodyHead> head = ParseBodyHead("0,0,1,0,1,a, message, with commas");
    ASSERT_TRUE(head.has_value());
    // Only the five numbers and their commas are consumed; later commas and spaces stay as they
    // are.
    EXPECT_EQ(head->rest, "a, message, with commas");
    EXPECT_EQ(ParseBodyHead("-1,+2,1,0,7,")->numbers.id, -1);
}

}  // namespace
