#include "foundation/linked_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qv {
namespace {

List_T<std::string> Abc() {
    List_T<std::string> L;
    AppendToList(L, std::string("A"));
    AppendToList(L, std::string("B"));
    AppendToList(L, std::string("C"));
    return L;
}

TEST(LinkedList, DeletingTheMiddleItemLinksItsNeighbours) {
    auto L = Abc();
    std::string* C = GetListItem(L, 3);
    EXPECT_EQ(DeleteListItem(L, 2), LIST_OK);
    EXPECT_EQ(GetListCount(L), 2u);
    EXPECT_EQ(*GetListItem(L, 1), "A");
    EXPECT_EQ(GetListItem(L, 2), C); // the lent pointer still holds C
    EXPECT_EQ(*GetListItem(L, 2), "C");
    EXPECT_EQ(GetListItem(L, 3), nullptr);
}

TEST(LinkedList, FirstAndLastItems) {
    auto L = Abc();
    EXPECT_EQ(DeleteListItem(L, 1), LIST_OK);
    EXPECT_EQ(*GetListItem(L, 1), "B");
    EXPECT_EQ(DeleteListItem(L, 2), LIST_OK);
    EXPECT_EQ(*GetListItem(L, 1), "B");
    EXPECT_EQ(DeleteListItem(L, 1), LIST_OK);
    EXPECT_EQ(GetListCount(L), 0u);
    EXPECT_EQ(GetListItem(L, 1), nullptr);
    AppendToList(L, std::string("D"));
    EXPECT_EQ(*GetListItem(L, 1), "D");
}

TEST(LinkedList, PositionZeroAndBeyondTheCountAreRefused) {
    auto L = Abc();
    EXPECT_EQ(DeleteListItem(L, 0), LIST_NO_SUCH_ITEM);
    EXPECT_EQ(DeleteListItem(L, 4), LIST_NO_SUCH_ITEM);
    EXPECT_EQ(GetListItem(L, 0), nullptr);
    EXPECT_EQ(GetListItem(L, 4), nullptr);
    EXPECT_EQ(GetListCount(L), 3u);
    EXPECT_EQ(*GetListItem(L, 1), "A");
    List_T<int> Empty;
    EXPECT_EQ(DeleteListItem(Empty, 1), LIST_NO_SUCH_ITEM);
    EXPECT_EQ(GetListItem(Empty, 1), nullptr);
}

TEST(LinkedList, InitAndClearFreeEveryItem) {
    auto Tracker = std::make_shared<int>(0);
    List_T<std::shared_ptr<int>> L;
    for (int I = 0; I < 5; ++I)
        AppendToList(L, Tracker);
    EXPECT_EQ(Tracker.use_count(), 6);
    InitList(L);
    EXPECT_EQ(Tracker.use_count(), 1);
    EXPECT_EQ(GetListCount(L), 0u);
    AppendToList(L, Tracker);
    ClearList(L);
    EXPECT_EQ(Tracker.use_count(), 1);
    AppendToList(L, Tracker);
    DoneList(L);
    EXPECT_EQ(Tracker.use_count(), 1);
}

} // namespace
} // namespace qv
