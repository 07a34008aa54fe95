/*
 * Checks the table of running requests by itself, without network: a URL is refused while it has a
 * record and free again once that is taken.
 */
#include "keltra/services/InFlightRequests.h"

#include <gtest/gtest.h>

namespace {

struct Listener {};
struct Info {
    int tag = 0;
    Listener* listener = nullptr;
};

TEST(InFlightRequestsTest, OneRecordPerUrlUntilItIsTaken) {
    Keltra::InFlightRequests<Info> table;
    Listener a, b;
    EXPECT_FALSE(table.canSend(""));
    ASSERT_TRUE(table.canSend("https://h/x"));
    table.add("https://h/x", {1, &a});
    table.add("https://h/y", {2, &b});
    EXPECT_FALSE(table.canSend("https://h/x"));
    // The whole URL is compared, so another query makes another request.
    EXPECT_TRUE(table.canSend("https://h/x?other"));

    table.forgetListener(&a);
    ASSERT_TRUE(table.find("https://h/x"));
    // Forgetting a listener clears the pointer but keeps the record, so the URL stays taken.
    EXPECT_EQ(table.find("https://h/x")->listener, nullptr);
    EXPECT_EQ(table.find("https://h/y")->listener, &b);

    const auto taken = table.take("https://h/y");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->tag, 2);
    EXPECT_TRUE(table.canSend("https://h/y"));
    EXPECT_FALSE(table.take("https://h/y"));
    EXPECT_FALSE(table.find("https://h/none"));

    table.clear();
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
