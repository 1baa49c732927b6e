#pragma once
// A short list of things made from a key and costly to make again (the
// measures of a font, say), the most recently used first: the first that
// `matches` is moved to the front, or a new one from `make` is put there,
// the last dropping off when the list is full. Held by shared pointers, so
// one a caller still uses stays alive when it drops off.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <class T, class Matches, class Make>
std::shared_ptr<T> RecentlyUsed(std::vector<std::shared_ptr<T>> &kept, std::size_t most, Matches matches, Make make)
{
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const std::shared_ptr<T> &k) { return matches(*k); });
    if (found != kept.end()) {
        std::rotate(kept.begin(), found, found + 1);
        return kept.front();
    }
    if (kept.size() >= most)
        kept.pop_back();
    kept.insert(kept.begin(), make());
    return kept.front();
}
