#pragma once
// Objects a layout drops, kept for the next ones it makes: a trial builds
// and throws away thousands of parts, cut lines and free rectangles, and
// taking them from here instead of the heap keeps the layout loops free of
// allocations once the first trials have run.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T> class TRecycler {
public:
    // A new object from the arguments, in a kept one where there is one.
    template <class... TArgs> std::unique_ptr<T> Make(TArgs &&...args)
    {
        if (Spare.empty())
            return std::make_unique<T>(std::forward<TArgs>(args)...);
        std::unique_ptr<T> p = TakeSpare();
        *p = T(std::forward<TArgs>(args)...);
        return p;
    }
    // A copy of `from`, in a kept object where there is one.
    std::unique_ptr<T> Copy(const T &from)
    {
        if (Spare.empty())
            return std::make_unique<T>(from);
        std::unique_ptr<T> p = TakeSpare();
        *p = from;
        return p;
    }
    void Keep(std::unique_ptr<T> p)
    {
        if (p)
            Spare.push_back(std::move(p));
    }
    // Keeps the objects of `list` from position `from` on and shortens it.
    void KeepTail(std::vector<std::unique_ptr<T>> &list, size_t from = 0)
    {
        for (size_t i = from; i < list.size(); ++i)
            Keep(std::move(list[i]));
        if (from < list.size())
            list.resize(from);
    }

private:
    std::unique_ptr<T> TakeSpare()
    {
        std::unique_ptr<T> p = std::move(Spare.back());
        Spare.pop_back();
        return p;
    }

    std::vector<std::unique_ptr<T>> Spare;
};
