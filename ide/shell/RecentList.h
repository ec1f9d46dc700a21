// The rule both recent-use lists share (recent files, find and replace histories): newest first,
// at most `maximum` entries, keys compared byte for byte.
#pragma once

#include <cstddef>
#include <vector>

// Adds the item at the head (at the tail while loading). An equal entry further down is dropped
// and the oldest entries go until the item fits. False, and nothing changes, when the head already
// holds the item.
template <class Item, class KeyOf>
bool RecentList_Add(std::vector<Item> &items, Item item, bool at_tail, size_t maximum, KeyOf key_of)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (key_of(items[i]) == key_of(item)) {
            if (i == 0)
                return false;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    while (!items.empty() && items.size() >= maximum)
        items.pop_back();
    items.insert(at_tail ? items.end() : items.begin(), std::move(item));
    return true;
}
