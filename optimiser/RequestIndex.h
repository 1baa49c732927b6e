#pragma once
// Which part requests a strip fill can take, as bit sets in list order, so
// that a fill visits only the requests that fit its rectangle and the merges
// find the smallest size left without reading every request.
//
// A layout run keeps the index in step with the quantities: it prepares the
// index at its start, notes every request a strip takes parts from and sets
// the quantities back through the index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Utils.h"

class TRequestIndex {
public:
    // Lists longer than this, and lists holding a request with a size of
    // zero or less, are not indexed (a fill then reads every request).
    static constexpr size_t MaxRequests = 2048;
    static constexpr size_t MaxWords = MaxRequests / 64;

    // Makes the index describe `requests` (sizes, turning and quantities)
    // unless it does already; then only the quantity bits are read again.
    // False when the list is not indexed.
    bool Prepare(const TQueryList &requests);
    // The request at `at` now has `quantity` left.
    void Note(size_t at, int32_t quantity);
    // Every note since the quantities were last read is logged, so that a
    // layout run sets back only the quantities it changed (a look-ahead run
    // touches a few requests of many): `Mark` tells where the log stands,
    // `Rewind` sets the requests noted since then back to the quantities
    // they had at the mark, in the requests and in the index.
    size_t Mark() const { return Log.size(); }
    void Rewind(const TQueryList &requests, size_t mark);

    size_t Words() const { return WordCount; }
    // What a strip scan reads of a request, flat in list order so that a
    // scan reads contiguous memory; the quantities are kept in step.
    struct TRequest {
        int32_t Length;
        int32_t Width;
        int32_t Quantity;
        bool AllowTurn;
    };
    const TRequest &Request(size_t at) const { return Flat[at]; }
    // The requests with a quantity left that fit a rectangle of length x
    // width as they are (straight) or turned, word by word.
    struct TFit {
        const uint64_t *StraightLength;
        const uint64_t *StraightWidth;
        const uint64_t *TurnedLength;
        const uint64_t *TurnedWidth;
    };
    TFit Fitting(int32_t length, int32_t width) const;
    uint64_t Word(const TFit &fit, size_t w, bool rotate) const
    {
        uint64_t m = fit.StraightLength[w] & fit.StraightWidth[w];
        if (rotate)
            m |= Turnable[w] & fit.TurnedLength[w] & fit.TurnedWidth[w];
        return m & Left[w];
    }
    // Position of the first request with a quantity left, or the list size.
    size_t FirstLeft() const;
    // The smallest size along one axis of the requests with a quantity
    // left, the other size counting for those that may turn; false when
    // none is left.
    bool SmallestSize(bool lengths, int32_t &smallest) const;

private:
    // Rows of bit sets: row r holds the requests whose size is at most
    // Sizes[r] (distinct sizes, rising).
    struct TBySize {
        std::vector<int32_t> Sizes;
        std::vector<uint64_t> Rows;
        // Where to start looking for a size: Start[s >> Shift] sizes are
        // below (s >> Shift) << Shift.
        std::vector<uint32_t> Start;
        int Shift = 0;
        void Buckets();
        const uint64_t *AtMost(int32_t size, const std::vector<uint64_t> &none) const;
    };
    void Build(const TQueryList &requests);
    // True when the index was made for these requests as they are; then
    // their quantities are read too.
    bool Describes(const TQueryList &requests);
    // Reads every quantity into the index while `same` holds for each
    // request; false when it fails for one.
    template <class TSame> bool ReadQuantities(const TQueryList &requests, const TSame &same);
    bool IsLeft(size_t at) const { return (Left[at / 64] >> (at % 64)) & 1u; }

    size_t Count = 0;
    size_t WordCount = 0;
    bool Indexed = false;
    std::vector<const TQueryItem *> Items;
    std::vector<TRequest> Flat;
    // Each note's request and the quantity it had before.
    struct TLogged {
        uint32_t At;
        int32_t Quantity;
    };
    std::vector<TLogged> Log;
    TBySize ByLength, ByWidth;
    std::vector<uint64_t> Turnable, Left, None;
    // Positions in rising order of their smallest size along each axis,
    // and those sizes.
    std::vector<uint32_t> SmallestLengthOrder, SmallestWidthOrder;
    std::vector<int32_t> SmallestLength, SmallestWidth;
};
