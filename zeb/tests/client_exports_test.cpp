#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/zeb.h"

// The exports of quotes, level-2 books and option chains on the process's adapter, with no
// connection: handles, their families and the locks.
namespace zeb {
namespace {

TEST(ClientExports, HandlesWorkWithoutAConnectionAndEachFamilyReadsOnlyItsOwn) {
    EXPECT_EQ(ZEBQCreate(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(ZEBL2Create(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(ZEBOCCreate(nullptr, nullptr, 0), 0u);
    const uint32_t quote = ZEBQCreate("ACME", nullptr, 0);
    const uint32_t book = ZEBL2Create("ACME", nullptr, 0);
    const uint32_t chain = ZEBOCCreate("ACME", nullptr, 0);
    ASSERT_TRUE(quote && book && chain);

    // Nothing can be sent: the quote stays incomplete, its symbol readable.
    EXPECT_EQ(ZEBQInit(quote), 0);
    EXPECT_EQ(ZEBL2Init(book), 0);
    EXPECT_EQ(ZEBQIsComplete(quote), 0);
    char text[8] = {};
    EXPECT_EQ(ZEBQGetFieldString(quote, ZEB_QF_SYMBOL, text, sizeof text), 1);
    EXPECT_STREQ(text, "ACME");
    EXPECT_EQ(ZEBQGetFieldString(quote, ZEB_QF_NAME, text, sizeof text), 0);

    // A handle of another family, or none, reads nothing.
    double value = 0;
    uint32_t count = 0;
    for (uint32_t other : {book, chain, 0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ZEBQGetFieldString(other, ZEB_QF_SYMBOL, text, sizeof text), 0);
        EXPECT_EQ(ZEBQGetFieldDouble(other, ZEB_QF_BID, &value), 0);
        EXPECT_EQ(ZEBQGetFieldDWORD(other, ZEB_QF_VOLUME, &count), 0);
        EXPECT_EQ(ZEBQFieldChanged(other, ZEB_QF_BID), 0);
        EXPECT_EQ(ZEBQInit(other), 0);
    }
    EXPECT_EQ(ZEBL2BidCount(quote), 0);
    EXPECT_EQ(ZEBL2Bid(chain, 0), nullptr);
    EXPECT_EQ(ZEBOCCallCount(book), 0);
    // Releasing with another family's function leaves the handle as it is.
    ZEBQRelease(book);
    ZEBL2Release(chain);
    ZEBOCRelease(quote);
    EXPECT_EQ(ZEBQGetFieldString(quote, ZEB_QF_SYMBOL, text, sizeof text), 1);

    // Books have nothing before their quote does; chains never have anything.
    EXPECT_EQ(ZEBL2BidCount(book), 0);
    EXPECT_EQ(ZEBL2AskCount(book), 0);
    EXPECT_EQ(ZEBL2Bid(book, 0), nullptr);
    EXPECT_EQ(ZEBL2Ask(book, -1), nullptr);
    EXPECT_EQ(ZEBOCInit(chain), 0);
    EXPECT_EQ(ZEBOCCallCount(chain), 0);
    EXPECT_EQ(ZEBOCPutCount(chain), 0);
    EXPECT_EQ(ZEBOCCall(chain, 0), nullptr);
    EXPECT_EQ(ZEBOCPut(chain, -1), nullptr);

    ZEBQRelease(quote);
    ZEBL2Release(book);
    ZEBOCRelease(chain);
    EXPECT_EQ(ZEBQGetFieldString(quote, ZEB_QF_SYMBOL, text, sizeof text), 0);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
    EXPECT_EQ(TheAdapter().Level2Books().Size(), 0u);
    EXPECT_EQ(TheAdapter().OptionChains().Size(), 0u);
    EXPECT_EQ(TheAdapter().ClientHandles().Size(), 0u);
}

// Every family's lock is the owner's one recursive lock, and unlocking reaches it even after
// the handle was released in between.
TEST(ClientExports, UnlockAfterReleaseLetsGoOfTheLock) {
    const uint32_t quote = ZEBQCreate("ACME", nullptr, 0);
    const uint32_t other = ZEBQCreate("ACME", nullptr, 0);
    const uint32_t chain = ZEBOCCreate("ACME", nullptr, 0);
    ZEBQLock(quote);
    ZEBL2Lock(other);  // the quote's lock, through a quote handle: one operation for all
    ZEBQRelease(quote);
    ZEBOCLock(chain);
    ZEBOCUnlock(chain);
    ZEBL2Unlock(other);
    ZEBQUnlock(quote);
    ZEBQUnlock(quote);  // holds nothing more: ignored
    std::atomic<bool> entered{false};
    std::thread reader([&] {
        ZEBQLock(other);
        entered = true;
        ZEBQUnlock(other);
    });
    reader.join();
    EXPECT_TRUE(entered.load());
    ZEBQRelease(other);
    ZEBOCRelease(chain);
}

}  // namespace
}  // namespace zeb
