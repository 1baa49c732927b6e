/*
 * Indexes a list of requests so that the ones fitting a rectangle and still having quantity left
 * come out as bit rows, where bit i stands for request i. Prepare reuses the index while the list
 * holds the same items with the same sizes and turn flags, rereading only their quantities;
 * otherwise it rebuilds the index with Build. Left marks the requests with quantity left. ByLength
 * and ByWidth give, for each distinct size, the requests of at most that size. Note changes a
 * quantity and logs the old value, and Rewind undoes the log back to a mark.
 */
#include "RequestIndex.h"

#include <algorithm>
#include <numeric>

namespace {

// The precondition is that at / 64 lies within bits. Request 70, for example, is bit 6 of word 1.
void SetBit(std::vector<uint64_t> &bits, size_t at, bool on)
{
    const uint64_t bit = uint64_t(1) << (at % 64);
    if (on)
        bits[at / 64] |= bit;
    else
        bits[at / 64] &= ~bit;
}

} // namespace

void TRequestIndex::TBySize::Buckets()
{
    // Sizes are positive. A few buckets for each distinct size, so that a
    // look-up walks past about one size and the index is made in time
    // linear in the requests (it is made for every trial maker of a step).
    const int32_t largest = Sizes.empty() ? 0 : Sizes.back();
    // The bucket count is clamped to 64 through 4096: 10 distinct sizes give 64 buckets, and 2000
    // give 4096.
    const size_t buckets = std::min<size_t>(4096, std::max<size_t>(64, 4 * Sizes.size()));
    Shift = 0;
    // Finds the smallest shift that brings the largest size below the bucket count. With a largest
    // size of 250000 and 64 buckets, 250000 >> 11 is 122 and 250000 >> 12 is 61, so Shift is 12
    // and Start gets 62 entries.
    while (static_cast<size_t>(largest >> Shift) >= buckets)
        ++Shift;
    Start.assign(static_cast<size_t>(largest >> Shift) + 1, 0);
    size_t r = 0;
    for (size_t b = 0; b < Start.size(); ++b) {
        // Start[b] is the first size whose bucket is at least b. Every size before it lies in a
        // lower bucket and so is below any size in bucket b. Because Sizes is ascending, one pass
        // is enough.
        while (r < Sizes.size() && (Sizes[r] >> Shift) < static_cast<int32_t>(b))
            ++r;
        Start[b] = static_cast<uint32_t>(r);
    }
}

// Rows holds one row of none.size() words per distinct size. The result is the row of the largest
// size not above `size`, or the all-zero `none` when every size is larger.
const uint64_t *TRequestIndex::TBySize::AtMost(int32_t size, const std::vector<uint64_t> &none) const
{
    // r: how many sizes are at most `size`.
    size_t r = Sizes.size();
    if (r == 0 || size < Sizes.front())
        return none.data();
    // When size is at or above the largest, r stays Sizes.size(), which selects the row holding
    // every request.
    if (size < Sizes.back()) {
        r = Start[static_cast<size_t>(size >> Shift)];
        // The loop stops before the end because size < Sizes.back(), and r ends at least 1 because
        // size >= Sizes.front().
        while (Sizes[r] <= size)
            ++r;
    }
    return Rows.data() + (r - 1) * none.size();
}

bool TRequestIndex::Describes(const TQueryList &requests)
{
    if (requests.size() != Count)
        return false;
    // The quantities are read on the way (one pass over the requests).
    return ReadQuantities(requests, [this](const TQueryItem &q, size_t i) {
        const TRequest &r = Flat[i];
        // Items are compared by address as well as by value, so a list of equal but different
        // items still rebuilds. The quantity is not compared; it is what gets reread.
        return Items[i] == &q && r.Length == q.Length && r.Width == q.Width && r.AllowTurn == q.AllowTurn;
    });
}

template <class TSame> bool TRequestIndex::ReadQuantities(const TQueryList &requests, const TSame &same)
{
    for (size_t w = 0; w < WordCount; ++w) {
        uint64_t left = 0;
        // The last word may be partial: 70 requests give words for 0 to 63 and 64 to 69.
        const size_t end = std::min(Count, (w + 1) * 64);
        for (size_t i = w * 64; i < end; ++i) {
            const TQueryItem &q = *requests[i];
            if (!same(q, i))
                return false;
            Flat[i].Quantity = q.Quantity;
            left |= uint64_t(q.Quantity >= 1) << (i % 64);
        }
        // Left is sized only by an indexed Build, so it is written only then.
        if (Indexed)
            Left[w] = left;
    }
    // The quantities now come from the requests, so the log restarts from here.
    Log.clear();
    return true;
}

void TRequestIndex::Build(const TQueryList &requests)
{
    Count = requests.size();
    WordCount = (Count + 63) / 64;
    Items.resize(Count);
    Flat.resize(Count);
    Log.clear();
    // The cap bounds the Rows tables at distinct sizes times WordCount words each. For example,
    // 1000 requests of distinct sizes make 1000 × 16 words, 128 KB, for each of the two tables.
    Indexed = Count <= MaxRequests;
    for (size_t i = 0; i < Count; ++i) {
        const TQueryItem &q = *requests[i];
        Items[i] = &q;
        Flat[i] = {q.Length, q.Width, q.Quantity, q.AllowTurn};
        // Buckets and AtMost rely on sizes being positive.
        Indexed = Indexed && q.Length > 0 && q.Width > 0;
    }
    if (!Indexed)
        return;

    None.assign(WordCount, 0);
    Turnable.assign(WordCount, 0);
    Left.assign(WordCount, 0);
    for (size_t i = 0; i < Count; ++i)
        SetBit(Turnable, i, Flat[i].AllowTurn);

    std::vector<uint32_t> order(Count);
    auto bySize = [&](TBySize &index, int32_t TRequest::*size) {
        auto sizes = [&](uint32_t i) { return Flat[i].*size; };
        std::iota(order.begin(), order.end(), 0u);
        // The stable sort keeps equal sizes in request order. Because `row` accumulates, the row
        // kept for each size holds every request up to that size.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return sizes(a) < sizes(b); });
        index.Sizes.clear();
        index.Rows.clear();
        std::vector<uint64_t> row(WordCount, 0);
        for (size_t j = 0; j < Count; ++j) {
            SetBit(row, order[j], true);
            // Sizes 300, 300 and 500 give two rows: the two 300s, then all three.
            if (j + 1 == Count || sizes(order[j + 1]) != sizes(order[j])) {
                index.Sizes.push_back(sizes(order[j]));
                index.Rows.insert(index.Rows.end(), row.begin(), row.end());
            }
        }
    };
    bySize(ByLength, &TRequest::Length);
    bySize(ByWidth, &TRequest::Width);
    ByLength.Buckets();
    ByWidth.Buckets();

    // Gives each request the smallest length, or width, it can be placed with. A turnable 300 ×
    // 200 request gives 200 for both; a fixed one gives 300 and 200.
    auto smallest = [&](std::vector<uint32_t> &by, std::vector<int32_t> &values, bool lengths) {
        values.resize(Count);
        for (size_t i = 0; i < Count; ++i) {
            const TRequest &r = Flat[i];
            int32_t size = lengths ? r.Length : r.Width;
            if (r.AllowTurn)
                size = std::min(size, lengths ? r.Width : r.Length);
            values[i] = size;
        }
        by.resize(Count);
        std::iota(by.begin(), by.end(), 0u);
        std::stable_sort(by.begin(), by.end(), [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
    };
    smallest(SmallestLengthOrder, SmallestLength, true);
    smallest(SmallestWidthOrder, SmallestWidth, false);
}

bool TRequestIndex::Prepare(const TQueryList &requests)
{
    if (!Describes(requests)) {
        Build(requests);
        if (Indexed)
            ReadQuantities(requests, [](const TQueryItem &, size_t) { return true; });
    }
    return Indexed;
}

void TRequestIndex::Note(size_t at, int32_t quantity)
{
    // Only Flat and Left change; the request's own quantity is left for the caller.
    Log.push_back({static_cast<uint32_t>(at), Flat[at].Quantity});
    Flat[at].Quantity = quantity;
    SetBit(Left, at, quantity >= 1);
}

void TRequestIndex::Rewind(const TQueryList &requests, size_t mark)
{
    // Latest first, so that a request noted more than once gets the
    // quantity it had at the mark.
    while (Log.size() > mark) {
        const TLogged e = Log.back();
        Log.pop_back();
        requests[e.At]->Quantity = e.Quantity;
        Flat[e.At].Quantity = e.Quantity;
        SetBit(Left, e.At, e.Quantity >= 1);
    }
}

TRequestIndex::TFit TRequestIndex::Fitting(int32_t length, int32_t width) const
{
    // The rows are for length <= length, width <= width, length <= width and width <= length. The
    // first two bound a request placed as it is, and the last two bound one turned a quarter.
    return {ByLength.AtMost(length, None), ByWidth.AtMost(width, None), ByLength.AtMost(width, None),
            ByWidth.AtMost(length, None)};
}

size_t TRequestIndex::FirstLeft() const
{
    for (size_t w = 0; w < WordCount; ++w)
        if (Left[w])
            return w * 64 + static_cast<size_t>(__builtin_ctzll(Left[w]));
    return Count;
}

bool TRequestIndex::SmallestSize(bool lengths, int32_t &smallest) const
{
    const std::vector<uint32_t> &order = lengths ? SmallestLengthOrder : SmallestWidthOrder;
    const std::vector<int32_t> &values = lengths ? SmallestLength : SmallestWidth;
    // The order is ascending by the smallest size, so the first request with quantity left gives
    // the least value.
    for (const uint32_t i : order)
        if (IsLeft(i)) {
            smallest = values[i];
            return true;
        }
    return false;
}
