#pragma once
// A list of items addressed by their 1-based position. The list owns its
// items; a pointer lent by GetListItem stays valid until that item is deleted
// (appending and deleting other items do not move it).
#include <cstddef>
#include <iterator>
#include <list>
#include <utility>

namespace qv {

template <typename T> struct List_T { std::list<T> Items; };

inline constexpr int LIST_OK = 0;
inline constexpr int LIST_NO_SUCH_ITEM = 1;

namespace list_detail {
// The item at the 1-based position N, or end() when N is 0 or beyond the count.
template <typename L> auto At(L& Items, size_t N) {
    if (N == 0 || N > Items.size()) return Items.end();
    return std::next(Items.begin(), static_cast<std::ptrdiff_t>(N - 1));
}
} // namespace list_detail

// Empties the list (freeing every item) so that it can be used afresh.
template <typename T> void InitList(List_T<T>& List) {
    List.Items.clear();
}

// Adds Item at the end. Result LIST_OK.
template <typename T> int AppendToList(List_T<T>& List, T Item) {
    List.Items.push_back(std::move(Item));
    return LIST_OK;
}

// The item at position N (1..count); nullptr for 0 and beyond the count.
template <typename T> T* GetListItem(List_T<T>& List, size_t N) {
    auto It = list_detail::At(List.Items, N);
    return It == List.Items.end() ? nullptr : &*It;
}
template <typename T> const T* GetListItem(const List_T<T>& List, size_t N) {
    auto It = list_detail::At(List.Items, N);
    return It == List.Items.end() ? nullptr : &*It;
}

// Deletes the item at position N: LIST_OK; LIST_NO_SUCH_ITEM for 0 and
// beyond the count, and the list stays as it was.
template <typename T> int DeleteListItem(List_T<T>& List, size_t N) {
    auto It = list_detail::At(List.Items, N);
    if (It == List.Items.end()) return LIST_NO_SUCH_ITEM;
    List.Items.erase(It);
    return LIST_OK;
}

template <typename T> size_t GetListCount(const List_T<T>& List) {
    return List.Items.size();
}

template <typename T> void ClearList(List_T<T>& List) {
    List.Items.clear();
}

template <typename T> void DoneList(List_T<T>& List) {
    List.Items.clear();
}

} // namespace qv
