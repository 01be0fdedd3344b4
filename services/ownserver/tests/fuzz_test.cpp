/*
 * Feeds randomly damaged request lines through the same steps a client's bytes take: line reader,
 * splitter, payload parsers and answerers. Mutate makes the damage, and the test checks the form
 * of whatever comes back, not its figures. Text replies must end in a carriage return, and other
 * data replies must decode with ReadDataBlock.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "services/market/generated_market.h"
#include "services/ownserver/protocol/line_reader.h"
#include "services/ownserver/protocol/request_line.h"
#include "services/ownserver/protocol/requests.h"
#include "services/ownserver/server/data_answers.h"
#include "services/ownserver/server/list_answers.h"
#include "services/ownserver/tests/block_reader.h"

namespace ownserver {
namespace {

// A fixed time handed to both answerers, so the outcome does not hang on when the test runs.
constexpr int64_t kNow = 1765544400;

// Real request lines, each then mutated at random.
const char* const kLines[] = {
    "LIN,0/,0/,demo,demo,1.0.0,2,QFeed",
    "DBR,0/,0/,7,SY,PLMT:D,5,open,high,low,close,volume,30",
    "DBR,0/,0/,7,SY,PLMGX:W,4,open,high,low,close,30",
    "DBR,0/,0/,7,RID,PMX:Q,1,close,30",
    "DBR,0/,0/,7,RSID,16:M,30",
    "DBR,0/,0/,7,RGID,61:Y,30",
    "DBR,0/,0/,7,SGS,$PMX",
    "DBR,0/,0/,7,RQD,PLMT,D,,30",
    "DBR,0/,0/,7001,RSEA,PLMT,,3/7/2025,12/31/2025",
    "DBR,0/,0/,7002,S2K,PLMT:D,2,PowerRank,Beta,30",
    "DBR,0/,0/,7003,C2K,9:W,1,SectorQCOS,30",
    "DBR,0/,0/,7004,G2K,61:D,1,GroupAD10Day,30",
    "DAR,0/,0/,12,RYL,12",
    "DAR,0/,0/,1,RRL",
};

// Fragments likely to upset a parser: separators, line ends, a number too large for 64 bits and a
// date that does not exist.
const char* const kPieces[] = {
    ",", "/", ":", "\r",   "\n", "-1", "0",          "99999999999999999999",
    "D", "H", "X", "open", "$",  "\"", "12/31/1899", "2/30/2011"};

std::string Mutate(std::string line, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < edits; ++i) {
        // The position may be one past the last character, so an insertion can also append.
        // Replacing and erasing skip that position, and an emptied line still gives a valid
        // modulus of 1.
        const size_t at = random() % (line.size() + 1);
        switch (random() % 4) {
            case 0:
                if (at < line.size()) line[at] = static_cast<char>(random());
                break;
            case 1:
                if (at < line.size()) line.erase(at, 1 + random() % 4);
                break;
            case 2:
                line.insert(at, kPieces[random() % std::size(kPieces)]);
                break;
            default:
                break;  // some lines stay as they are
        }
    }
    return line;
}

// Mutated request lines through the line reader, the line splitter, every
// payload parser and the answers: nothing crashes, and every block answer is
// one a reader can read.
TEST(RandomRequests, NeverBreakTheReaderParsersOrAnswers) {
    // The constant seed makes every run draw the same lines, so a failure can be repeated.
    std::mt19937 random(17);
    market::GeneratedMarket market({1});
    DataAnswers answers(market, 256);
    ListAnswers lists(market, true);
    size_t answered = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = Mutate(kLines[random() % std::size(kLines)], random) + "\r";
        LineReader reader(64);
        reader.Append({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        // A mutation can insert a carriage return, so one text may hold several lines.
        while (const auto line = reader.Next()) {
            const auto request = SplitRequestLine(*line);
            if (!request) continue;
            // The result is dropped on purpose: here the parser only has to survive the input.
            ParseLogonRequest(request->payload);
            if (const auto list = ParseListRequest(request->payload)) {
                for (const Reply& reply : lists.Answer(*list, kNow))
                    EXPECT_TRUE(reply.body.ends_with('\r')) << *line;
            }
            const auto data = ParseDataRequest(request->payload);
            if (!data) continue;
            // A mutated count may ask for everything: a few bars keep the run short.
            DataRequest small = *data;
            small.barCount = std::min(small.barCount, 30);
            // Seasonality is bounded by its dates, not by barCount. With a last year of 2025, a
            // first date of 20250307 moves up to 20251101, leaving the final two months at most.
            if (small.kind == DataKind::Seasonality)
                small.firstDate = std::max(small.firstDate, small.lastYear * 10000 + 1101);
            // Refused requests are still answered below, but only valid ones count.
            answered += small.valid;
            for (const Reply& reply : answers.Answer(small, kNow)) {
                EXPECT_EQ(reply.code, ReplyCode(data->kind));
                if (reply.body.ends_with('\r')) continue;
                // The first two bytes are the length word, which ReadDataBlock expects to be
                // removed; substr would throw on a shorter body.
                ASSERT_GE(reply.body.size(), 2u);
                EXPECT_TRUE(test::ReadDataBlock(reply.body.substr(2)).has_value()) << *line;
            }
        }
    }
    // Guards against a test that passes because nearly every line was refused before reaching the
    // block answers.
    EXPECT_GT(answered, 300u);
}

}  // namespace
}  // namespace ownserver
