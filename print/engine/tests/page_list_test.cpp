/*
 * Tests that TPageList keeps added pages in memory until an add finds the store already past its
 * limit, then moves every page into a temporary file with the "prnt" prefix in the temp folder.
 * Pages still read back by index after the move, and the file is gone once the list is destroyed.
 */
#include "print/engine/page_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "lib/files.h"

namespace tw {
namespace {

QByteArray pageOf(char fill, int size) {
    return QByteArray(size, fill);
}

TEST(PageListTest, PagesStayInMemoryUpToTheLimit) {
    TPageList list;
    EXPECT_EQ(list.Count(), 0);
    list.Add(pageOf('a', 60000));
    list.Add(pageOf('b', 40001));  // the store now holds more than the limit
    EXPECT_TRUE(list.InMemory());
    EXPECT_TRUE(list.FileName().empty());
    EXPECT_EQ(list.GetPage(0), pageOf('a', 60000));
    EXPECT_EQ(list.GetPage(1), pageOf('b', 40001));
    // Indices outside 0..Count()-1 give an empty page rather than failing.
    EXPECT_TRUE(list.GetPage(2).isEmpty());
    EXPECT_TRUE(list.GetPage(-1).isEmpty());
}

TEST(PageListTest, ThePageThatFindsTheStoreFullMovesItToATemporaryFile) {
    std::string fileName;
    {
        TPageList list;
        list.Add(pageOf('a', 60000));
        list.Add(pageOf('b', 40001));
        // The first two pages already put the store over the limit, so this third add triggers the
        // move; the second add alone did not.
        list.Add(pageOf('c', 10));
        EXPECT_FALSE(list.InMemory());
        fileName = list.FileName();
        EXPECT_EQ(fileName.rfind(GetTempFolder() + "prnt", 0), 0u);
        EXPECT_EQ(access(fileName.c_str(), F_OK), 0);
        // Adding after the move still works, and all four pages read back in order.
        list.Add(pageOf('d', 5));
        ASSERT_EQ(list.Count(), 4);
        EXPECT_EQ(list.GetPage(0), pageOf('a', 60000));
        EXPECT_EQ(list.GetPage(1), pageOf('b', 40001));
        EXPECT_EQ(list.GetPage(2), pageOf('c', 10));
        EXPECT_EQ(list.GetPage(3), pageOf('d', 5));
    }
    // Leaving the scope destroyed the list, which deleted its temporary file.
    EXPECT_NE(access(fileName.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace tw
