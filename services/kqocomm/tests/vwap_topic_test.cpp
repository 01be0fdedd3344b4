/*
 * Checks how a topic string turns into a VwapTopic and which trades that topic then lets count.
 * ParseVwapTopic takes the security and the options from the text and gives nothing when a part
 * doesn't read; Counts applies the resulting limits to a time, a price and a size. The refused
 * topics mostly differ from a good one in one place.
 */
#include <gtest/gtest.h>

#include "services/kqocomm/server/vwap_topic.h"

namespace kqocomm {
namespace {

TEST(VwapTopic, TopicsAsTheLibraryBuildsThem) {
    const auto example =
        ParseVwapTopic("\\KQO\\API.VWAP\\ABC US TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:30?");
    // MARKET gives field 108 and OSTRANE, below, 94. Limits that the topic doesn't name stay
    // unset, and without an end time the whole day counts.
    ASSERT_TRUE(example);
    EXPECT_EQ(example->security, "ABC US");
    EXPECT_EQ(example->vwapField, 108);
    EXPECT_EQ(example->startSeconds, 9 * 3600 + 30 * 60);
    EXPECT_EQ(example->endSeconds, VwapTopic::kWholeDay);
    EXPECT_FALSE(example->minPrice || example->maxPrice || example->minSize || example->maxSize);

    const auto all = ParseVwapTopic(
        "\\KQO\\API.VWAP\\ACME Stock\\KEYTYPE=700&VWAP_TYPE=OSTRANE&VWAP_END_TIME=16:00:30"
        "&VWAP_MIN_PX=10.5&VWAP_MAX_PX=12&VWAP_MIN_SIZE=100&VWAP_MAX_SIZE=5000?");
    // With KEYTYPE among the options no key type name follows the security, so "ACME Stock" is
    // taken whole.
    ASSERT_TRUE(all);
    EXPECT_EQ(all->security, "ACME Stock");
    EXPECT_EQ(all->vwapField, 94);
    EXPECT_EQ(all->endSeconds, 16 * 3600 + 30);
    EXPECT_EQ(all->minPrice, 10.5);
    EXPECT_EQ(all->maxPrice, 12.0);
    EXPECT_EQ(all->minSize, 100);
    EXPECT_EQ(all->maxSize, 5000);

    // Key type 743 has an empty name.
    const auto unnamed = ParseVwapTopic("\\KQO\\API.VWAP\\ACME Stock \\VWAP_TYPE=MARKET?");
    // The blank before the empty name is the separator and does not become part of the security.
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->security, "ACME Stock");
}

TEST(VwapTopic, TopicsThatDoNotRead) {
    // The closing question mark, a known VWAP_TYPE and a security are required, options may not
    // repeat, and times need two digits per part and may not pass 24:00:00.
    for (const char* text : {
             "",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET",
             "\\KQO\\API.TICK\\ACME Stock TICKER\\VWAP_TYPE=MARKET?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=OTHER?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&4d2=x?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_TYPE=MARKET?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=9:30?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_START_TIME=09:60?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_END_TIME=24:00:01?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_MIN_PX=ten?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_MIN_SIZE=-1?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE=MARKET&VWAP_MAX_SIZE=1.5?",
             "\\KQO\\API.VWAP\\ACME Stock TICKER\\VWAP_TYPE?",
             "\\KQO\\API.VWAP\\ACME\\VWAP_TYPE=MARKET?",
             "\\KQO\\API.VWAP\\ TICKER\\VWAP_TYPE=MARKET?",
             "\\KQO\\API.VWAP\\ACME Stock\\KEYTYPE=x&VWAP_TYPE=MARKET?",
             "\\KQO\\API.VWAP\\ACME Stock\\KEYTYPE=700?",
         }) {
        EXPECT_FALSE(ParseVwapTopic(text)) << text;
    }
}

TEST(VwapTopic, WhatCounts) {
    VwapTopic topic;
    topic.startSeconds = 100;
    topic.endSeconds = 200;
    topic.minPrice = 10;
    topic.maxPrice = 20;
    topic.minSize = 5;
    topic.maxSize = 50;
    // The start second counts and the end second doesn't, so 199 is the last of 100 to 200. Price
    // and size limits count at both ends.
    EXPECT_TRUE(topic.Counts(100, 10, 5));
    EXPECT_TRUE(topic.Counts(199, 20, 50));
    EXPECT_FALSE(topic.Counts(99, 15, 10));
    EXPECT_FALSE(topic.Counts(200, 15, 10));
    EXPECT_FALSE(topic.Counts(150, 9.99, 10));
    EXPECT_FALSE(topic.Counts(150, 20.01, 10));
    EXPECT_FALSE(topic.Counts(150, 15, 4));
    EXPECT_FALSE(topic.Counts(150, 15, 51));
}

}  // namespace
}  // namespace kqocomm
