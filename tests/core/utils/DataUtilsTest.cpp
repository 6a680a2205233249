/*
 * Checks how DataUtils keeps texts by key in whichever platform store is installed. The fixture
 * installs an in-memory store for each test, which lets the tests look beneath DataUtils, count
 * writes and make them fail. The last test runs with no store at all.
 */
#include "core/utils/DataUtils.h"

#include <gtest/gtest.h>

#include "core/utils/TraceCapture.h"
#include "platform/headless/MemoryStore.h"

namespace {

using core::utils::DataUtils;
using platform::headless::MemoryStore;

class DataUtilsTest : public ::testing::Test {
protected:
    // Installing returns the store that was in place. TearDown puts it back while store_ still
    // exists, so no pointer to a destroyed store remains installed.
    void SetUp() override { previous_ = platform::Store::install(&store_); }
    void TearDown() override { platform::Store::install(previous_); }

    MemoryStore store_;
    platform::Store* previous_ = nullptr;
};

TEST_F(DataUtilsTest, StoresTextsUnderTheProgramsStore) {
    EXPECT_FALSE(DataUtils::is("save"));
    EXPECT_EQ(DataUtils::get("save"), "");
    EXPECT_EQ(DataUtils::get("save", "none"), "none");

    DataUtils::set("save", "{\"v\":\"6\"}");
    DataUtils::set("statistics", "");
    // Read directly from the store to show the program name under which DataUtils files its keys.
    EXPECT_EQ(store_.read("tol_vane", "save"), "{\"v\":\"6\"}");
    EXPECT_EQ(DataUtils::get("save", "none"), "{\"v\":\"6\"}");
    // An empty text is a stored text.
    EXPECT_TRUE(DataUtils::is("statistics"));
    EXPECT_EQ(DataUtils::get("statistics", "none"), "");

    DataUtils::set("save", "second");
    EXPECT_EQ(DataUtils::get("save"), "second");
    EXPECT_EQ(store_.writeCount(), 3);

    // Keys are never removed.
    DataUtils::remove("save");
    EXPECT_EQ(DataUtils::get("save"), "second");
    // Still the three writes from the calls to set: remove does not touch the store.
    EXPECT_EQ(store_.writeCount(), 3);
}

TEST_F(DataUtilsTest, AFailedWriteKeepsTheEarlierText) {
    DataUtils::set("app_profile", "old");
    store_.failWrites(true);
    // The failure is not reported to the caller; it shows only in the old text being read back.
    DataUtils::set("app_profile", "new");
    EXPECT_EQ(DataUtils::get("app_profile"), "old");
    store_.failWrites(false);
    DataUtils::set("app_profile", "new");
    EXPECT_EQ(DataUtils::get("app_profile"), "new");
}

TEST_F(DataUtilsTest, RefusedKeysStoreNothing) {
    testing_support::TraceCapture trace;
    for (const char* key : {"", "a/b", "../save", "save.bak", "a b", "Д"}) {
        DataUtils::set(key, "x");
        EXPECT_FALSE(DataUtils::is(key)) << key;
    }
    // One line for each of the six keys, although each is passed to both set and is.
    EXPECT_EQ(trace.count("refused name"), 6u);
}

TEST(DataUtilsWithoutStore, FallsBackAndKeepsNothing) {
    auto* previous = platform::Store::install(nullptr);
    DataUtils::set("save", "x");
    EXPECT_FALSE(DataUtils::is("save"));
    EXPECT_EQ(DataUtils::get("save", "fallback"), "fallback");
    platform::Store::install(previous);
}

}  // namespace
