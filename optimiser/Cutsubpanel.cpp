#include "Cutsubpanel.h"

#include <algorithm>
#include <cmath>

#include "Arithmetic.h"

namespace {

// How many of a size fit into `room` with a kerf after each: with a kerf of
// 0 or more every operand is positive and below 2^32, where the narrow
// division gives the same quotient.
int64_t Fits(int64_t room, int64_t size, int64_t k)
{
    if (k >= 0)
        return static_cast<uint32_t>(room) / static_cast<uint32_t>(size + k);
    return room / (size + k);
}

} // namespace

bool TCutSubPanel::SameCounts(const TQueryItem &q, int32_t before, bool rotate) const
{
    if (before >= 1 && q.Quantity < 1)
        return false;
    const int64_t k = Kerf;
    for (const bool alongLength : {true, false}) {
        const int64_t room = int64_t(alongLength ? Length : Width) + k;
        const int32_t across = alongLength ? Width : Length;
        const int64_t qAlong = alongLength ? q.Length : q.Width;
        const int64_t qAcross = alongLength ? q.Width : q.Length;
        if (qAcross <= across) {
            const int64_t n = Fits(room, qAlong, k);
            if (std::min<int64_t>(n, before) != std::min<int64_t>(n, q.Quantity))
                return false;
        }
        if (rotate && q.AllowTurn && qAlong <= across) {
            const int64_t n = Fits(room, qAcross, k);
            if (std::min<int64_t>(n, before) != std::min<int64_t>(n, q.Quantity))
                return false;
        }
    }
    return true;
}

void TThresholdRange::Note(bool stopped, double quotient)
{
    // For a whole threshold t, t < quotient exactly when t <= ceil(quotient) - 1.
    const double edge = std::ceil(quotient);
    const double limit = stopped ? edge - 1.0 : edge;
    const int32_t bound = limit <= double(INT32_MIN) ? INT32_MIN
                          : limit >= double(INT32_MAX) ? INT32_MAX
                                                       : static_cast<int32_t>(limit);
    if (stopped)
        High = std::min(High, bound);
    else
        Low = std::max(Low, bound);
}

float TCutSubPanel::FillAlongLength(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                                    int32_t threshold, bool rotate, bool evalOnly,
                                    TCutPartList &parts) const
{
    return Fill(true, requests, extentX, extentY, threshold, rotate, evalOnly, parts);
}

float TCutSubPanel::FillAlongWidth(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                                   int32_t threshold, bool rotate, bool evalOnly,
                                   TCutPartList &parts) const
{
    return Fill(false, requests, extentX, extentY, threshold, rotate, evalOnly, parts);
}

// One body for both directions: `along` is the extent the strip runs
// along, `across` the other one. A request's size along the strip is its
// Length for a row and its Width for a column; turned, the other one.
float TCutSubPanel::Fill(bool alongLength, TQueryList &requests, int32_t &extentX, int32_t &extentY,
                         int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts,
                         TFillNotes *notes) const
{
    const int64_t k = Kerf;
    const int32_t along = alongLength ? Length : Width;
    const int32_t across = alongLength ? Width : Length;
    if (notes) {
        notes->Read = 0;
        notes->Chosen = 0;
    }
    // Requests have positive sizes, so nothing fits an empty rectangle.
    if (Length <= 0 || Width <= 0 || KerfSliver)
        return -1.0f;

    int64_t best = 1; // covered extent in hundredths of a millimetre
    TQueryItem *chosen = nullptr;
    int64_t count = 0;
    bool turned = false;
    // A lean fill skips work whose outcome is known (see TFillNotes::Lean).
    const bool lean = notes && notes->Lean;
    const int64_t room = along + k;
    auto fits = [&](int64_t size) { return lean ? Fits(room, size, k) : room / (size + k); };
    // The stop test depends on best alone: a lean fill makes it again only
    // when best has changed (an unchanged best gives the same outcome,
    // which did not stop).
    int64_t tested = 0;
    TThresholdRange *range = notes ? notes->Range : nullptr;
    size_t read = 0, chosenAt = 0;
    // One request at `at`; true when the scan stops there.
    auto visit = [&](TQueryItem &q, size_t at) {
        // Sizes of zero or less cannot be laid out (and would divide by 0).
        if (q.Quantity < 1 || q.Length <= 0 || q.Width <= 0)
            return false;
        const int64_t qAlong = alongLength ? q.Length : q.Width;
        const int64_t qAcross = alongLength ? q.Width : q.Length;
        // A row never covers more than the room nor more than all of the
        // request's parts would: where that is not above best it cannot be
        // a candidate, and its count is not worked out.
        auto worth = [&](int64_t size) {
            return !lean || k < 0 || (room > best && q.Quantity * (size + k) > best);
        };
        if (qAcross <= across && worth(qAlong)) {
            const int64_t n = std::min<int64_t>(fits(qAlong), q.Quantity);
            const int64_t cover = n * (qAlong + k);
            if (cover > best) {
                best = cover;
                chosen = &q;
                chosenAt = at;
                count = n;
                turned = false;
            }
        }
        // Turned, the row takes the other size along (only where turning is on).
        if (rotate && q.AllowTurn && qAlong <= across && worth(qAcross)) {
            const int64_t nT = std::min<int64_t>(fits(qAcross), q.Quantity);
            const int64_t coverT = nT * (qAcross + k);
            if (coverT > best) {
                best = coverT;
                chosen = &q;
                chosenAt = at;
                count = nT;
                turned = true;
            }
        }
        if (!lean || best != tested) {
            tested = best;
            const double quotient = Arithmetic::CoverQuotient(best, along);
            const bool stop = static_cast<double>(threshold) < quotient;
            if (range)
                range->Note(stop, quotient);
            if (stop)
                return true;
        }
        return false;
    };
    const TRequestIndex *index = lean && k >= 0 ? notes->Index : nullptr;
    if (index) {
        const TRequestIndex::TFit fit = notes->Fit ? *notes->Fit : index->Fitting(Length, Width);
        const size_t first = notes->Fit ? notes->FirstLeft : index->FirstLeft();
        bool stopped = false;
        for (size_t w = 0; w < index->Words() && !stopped; ++w) {
            uint64_t m = index->Word(fit, w, rotate);
            if (first < requests.size() && first / 64 == w)
                m |= uint64_t(1) << (first % 64);
            while (m && !stopped) {
                const size_t at = w * 64 + static_cast<size_t>(__builtin_ctzll(m));
                m &= m - 1;
                read = at + 1;
                stopped = visit(*requests[at], at);
            }
        }
        if (!stopped)
            read = requests.size();
    } else {
        for (const auto &item : requests) {
            ++read;
            if (visit(*item, read - 1))
                break;
        }
    }
    if (notes) {
        notes->Read = read;
        notes->Chosen = chosenAt;
        notes->Count = count;
    }
    if (!chosen)
        return -1.0f;

    const float score = Arithmetic::CoverScore(best, along);
    if (evalOnly)
        return score;

    const int32_t pl = turned ? chosen->Width : chosen->Length;
    const int32_t pw = turned ? chosen->Length : chosen->Width;
    for (int64_t i = 0; i < count; ++i) {
        const int32_t offset = static_cast<int32_t>(i * ((alongLength ? pl : pw) + k));
        parts.push_back(std::make_unique<TCutPart>(
            alongLength ? X + offset : X, alongLength ? Y : Y + offset, pl - 2 * chosen->MarginX,
            pw - 2 * chosen->MarginY, chosen->Number, chosen->MarginX, chosen->MarginY,
            chosen->Material, chosen->Comment, chosen->PartCode));
        --chosen->Quantity;
    }
    // The kerf after the strip is counted only where it still lies inside.
    int64_t ex = alongLength ? (pl + k) * count : pl + k;
    int64_t ey = alongLength ? pw + k : (pw + k) * count;
    const bool outsideX = ex > Length, outsideY = ey > Width;
    if (outsideX)
        ex -= k;
    if (outsideY)
        ey -= k;
    if (notes)
        notes->KerfOutside = {outsideX, outsideY};
    extentX = static_cast<int32_t>(ex);
    extentY = static_cast<int32_t>(ey);
    return score;
}
