/*
 * Checks the topic text built from a field number, a key type, a security and a list of overrides
 * given as ids with 32-octet values. Build packs plain strings into those fixed fields and returns
 * the result code with the text, so each test compares complete topics. Refused arguments must
 * give -1996 and leave the output string as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kqoapi/vwap/vwap_topic.h"

namespace kqoapi {
namespace {

// 32-octet text fields as callers pass them: the text, NUL-padded, or filling the field whole.
std::vector<char> Fields(std::initializer_list<std::string> texts) {
    std::vector<char> fields;
    for (const std::string& text : texts) {
        std::string field = text;
        // Cuts as well as pads: a text of exactly 32 characters leaves no NUL in its field, and a
        // longer one loses its end.
        field.resize(32, '\0');
        fields.insert(fields.end(), field.begin(), field.end());
    }
    return fields;
}

struct Topic {
    int result;
    std::string text;
};

// The count passed on is that of ids, so values must hold one text for each id.
Topic Build(int field, int keyType, const std::string& security, std::vector<int> ids = {},
            std::initializer_list<std::string> values = {}) {
    const std::vector<char> securityField = Fields({security});
    const std::vector<char> valueFields = Fields(values);
    // The starting text shows whether a refused call has written to the output.
    Topic topic{0, "untouched"};
    topic.result =
        buildVwapTopicString(&topic.text, field, keyType, securityField.data(),
                             static_cast<int>(ids.size()), ids.data(), valueFields.data());
    return topic;
}

TEST(VwapTopic, TheExampleTopic) {
    const Topic topic = Build(108, 733, "ABC US", {5821}, {"09:30"});
    ASSERT_EQ(topic.result, 0);
    EXPECT_EQ(topic.text,
              "\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:30?");
}

TEST(VwapTopic, Forms) {
    // 26 letters, a blank and the 5 letters of "Stock" fill the field exactly.
    const std::string thirtyTwo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ Stock";
    ASSERT_EQ(thirtyTwo.size(), 32u);
    struct Case {
        Topic topic;
        std::string expected;
    };
    // Key type 743 adds no word but keeps the blank after the security, while 700, 744 and -3 move
    // into a KEYTYPE parameter. White space around securities and values is dropped. An override
    // id without a name of its own is written in hexadecimal: 1234 is 4d2.
    const Case cases[] = {
        {Build(94, 733, "ACME Stock"), "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=OSTRANE?"},
        {Build(108, 701, " \t\nACME Stock\r\v\f "),
         "\\KQO\\API.VWAP\\ACME Stock TCM\\VWAP_TYPE=MARKET?"},
        {Build(108, 742, "A"), "\\KQO\\API.VWAP\\A APIR\\VWAP_TYPE=MARKET?"},
        {Build(108, 743, "A"), "\\KQO\\API.VWAP\\A \\VWAP_TYPE=MARKET?"},
        {Build(108, 750, "A"), "\\KQO\\API.VWAP\\A KQOUNIQUE\\VWAP_TYPE=MARKET?"},
        {Build(108, 700, "A"), "\\KQO\\API.VWAP\\A\\KEYTYPE=700&VWAP_TYPE=MARKET?"},
        {Build(108, 744, "A"), "\\KQO\\API.VWAP\\A\\KEYTYPE=744&VWAP_TYPE=MARKET?"},
        {Build(108, -3, "A"), "\\KQO\\API.VWAP\\A\\KEYTYPE=-3&VWAP_TYPE=MARKET?"},
        // Fields that fill their 32 octets without a terminator are taken whole.
        {Build(108, 733, thirtyTwo, {22358}, {thirtyTwo}),
         "\\KQO\\API.VWAP\\" + thirtyTwo + " TICKER\\VWAP_TYPE=MARKET&VWAP_MIN_PX=" + thirtyTwo +
             "?"},
        {Build(94, 733, "A", {5821, 5822, 22358, 22359, 22360, 22361, 1234},
               {"09:30", " 16:00 ", "1", "2", "3", "4", "x"}),
         "\\KQO\\API.VWAP\\A TICKER\\VWAP_TYPE=OSTRANE&VWAP_START_TIME=09:30&VWAP_END_TIME=16:00"
         "&VWAP_MIN_PX=1&VWAP_MAX_PX=2&VWAP_MIN_SIZE=3&VWAP_MAX_SIZE=4&4d2=x?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.topic.result, 0) << c.expected;
        EXPECT_EQ(c.topic.text, c.expected);
    }
}

TEST(VwapTopic, RefusedArguments) {
    // The direct neighbours of the accepted fields 94 and 108, and 0.
    for (const int field : {0, 93, 95, 107, 109}) {
        const Topic topic = Build(field, 733, "ACME Stock");
        EXPECT_EQ(topic.result, -1996) << field;
        EXPECT_EQ(topic.text, "untouched");
    }
    std::string text;
    // Each call here breaks one rule: no security, a negative count, then a count of 1 without ids
    // and without values.
    EXPECT_EQ(buildVwapTopicString(&text, 94, 733, nullptr, 0, nullptr, nullptr), -1996);
    const std::vector<char> security = Fields({"A"});
    EXPECT_EQ(buildVwapTopicString(&text, 94, 733, security.data(), -1, nullptr, nullptr), -1996);
    EXPECT_EQ(buildVwapTopicString(&text, 94, 733, security.data(), 1, nullptr, security.data()),
              -1996);
    const int id = 5821;
    EXPECT_EQ(buildVwapTopicString(&text, 94, 733, security.data(), 1, &id, nullptr), -1996);
    // Holds for all four calls above, which share this string.
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace kqoapi
