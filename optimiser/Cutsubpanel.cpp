#include "Cutsubpanel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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
    // A test on the safe side of the range narrows nothing: stopped with a
    // quotient of High + 1 or more, or not stopped with one of Low or less.
    if (stopped ? quotient >= double(High) + 1.0 : quotient <= double(Low))
        return;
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

namespace {

// The scan of the requests by one strip fill in one direction: `along` is
// the extent the strip runs along, `across` the other one. A request's size
// along the strip is its Length for a row and its Width for a column;
// turned, the other one.
struct TStripScan {
    bool AlongLength;
    int32_t Along, Across;
    int64_t K, Room;
    int32_t Threshold;
    bool Rotate;
    // A lean fill skips work whose outcome is known (see TFillNotes::Lean).
    bool Lean;
    TThresholdRange *Range;
    TStopTests *Tests;

    int64_t Best = 1; // covered extent in hundredths of a millimetre
    bool HasChoice = false;
    size_t ChosenAt = 0;
    int64_t Count = 0;
    bool Turned = false;
    // The stop test depends on best alone: a lean fill makes it again only
    // when best has changed (an unchanged best gives the same outcome,
    // which did not stop).
    int64_t Tested = 0;
    bool Stopped = false;
    size_t Read = 0; // requests read: those from here on play no part

    TStripScan(bool alongLength, int32_t length, int32_t width, int32_t kerf, int32_t threshold, bool rotate,
               bool lean, TThresholdRange *range, TStopTests *tests)
        : AlongLength(alongLength), Along(alongLength ? length : width), Across(alongLength ? width : length),
          K(kerf), Room(int64_t(Along) + kerf), Threshold(threshold), Rotate(rotate), Lean(lean), Range(range),
          Tests(tests)
    {
    }

    int64_t FitsAlong(int64_t size) const { return Lean ? Fits(Room, size, K) : Room / (size + K); }

    // One request at `at` (the request itself or the index's flat copy of
    // it); true when the scan stops there.
    template <class TRequest> bool Visit(const TRequest &q, size_t at)
    {
        // The index hands over only requests with parts left and sizes
        // above zero, and only to lean scans with a kerf of 0 or more.
        constexpr bool indexed = std::is_same_v<TRequest, TRequestIndex::TRequest>;
        const bool lean = indexed || Lean;
        const bool narrow = indexed || (Lean && K >= 0);
        Read = at + 1;
        // Sizes of zero or less cannot be laid out (and would divide by 0).
        if (!indexed && (q.Quantity < 1 || q.Length <= 0 || q.Width <= 0))
            return false;
        const int64_t qAlong = AlongLength ? q.Length : q.Width;
        const int64_t qAcross = AlongLength ? q.Width : q.Length;
        // A row never covers more than the room nor more than all of the
        // request's parts would: where that is not above best it cannot be
        // a candidate, and its count is not worked out.
        auto worth = [&](int64_t size) { return !narrow || (Room > Best && q.Quantity * (size + K) > Best); };
        // The row of parts with `size` along it becomes the candidate when it
        // covers more than best.
        auto consider = [&](int64_t size, bool turned) {
            const int64_t n = std::min<int64_t>(narrow ? Fits(Room, size, K) : FitsAlong(size), q.Quantity);
            const int64_t cover = n * (size + K);
            if (cover > Best) {
                Best = cover;
                HasChoice = true;
                ChosenAt = at;
                Count = n;
                Turned = turned;
            }
        };
        if (qAcross <= Across && worth(qAlong))
            consider(qAlong, false);
        // Turned, the row takes the other size along (only where turning is on).
        if (Rotate && q.AllowTurn && qAlong <= Across && worth(qAcross))
            consider(qAcross, true);
        if (!lean || Best != Tested) {
            Tested = Best;
            const double quotient = Arithmetic::CoverQuotient(Best, Along);
            const bool stop = static_cast<double>(Threshold) < quotient;
            if (Range)
                Range->Note(stop, quotient);
            if (Tests)
                Tests->Add(at);
            if (stop) {
                Stopped = true;
                return true;
            }
        }
        return false;
    }

    float Score() const { return HasChoice ? Arithmetic::CoverScore(Best, Along) : -1.0f; }
    TStripPick Pick() const { return {Score(), ChosenAt, Count, Turned}; }
};

// Hands `visit` the requests a fill reads, in list order, until it returns
// true: with an index only those that fit the rectangle and the first one
// with a quantity left, otherwise every one.
template <class TVisit>
void ScanRequests(TQueryList &requests, const TRequestIndex *index, const TRequestIndex::TFit &fit, size_t first,
                  bool rotate, TVisit &&visit)
{
    if (index) {
        for (size_t w = 0; w < index->Words(); ++w) {
            uint64_t m = index->Word(fit, w, rotate);
            if (first < requests.size() && first / 64 == w)
                m |= uint64_t(1) << (first % 64);
            while (m) {
                const size_t at = w * 64 + static_cast<size_t>(__builtin_ctzll(m));
                m &= m - 1;
                if (visit(index->Request(at), at))
                    return;
            }
        }
    } else {
        for (size_t at = 0; at < requests.size(); ++at)
            if (visit(*requests[at], at))
                return;
    }
}

} // namespace

const TRequestIndex *TCutSubPanel::ScanIndex(const TFillNotes *notes, TRequestIndex::TFit &fit, size_t &first) const
{
    const TRequestIndex *index = notes && notes->Lean && Kerf >= 0 ? notes->Index : nullptr;
    if (index) {
        fit = notes->Fit ? *notes->Fit : index->Fitting(Length, Width);
        first = notes->Fit ? notes->FirstLeft : index->FirstLeft();
    }
    return index;
}

void TCutSubPanel::ScoreBoth(TQueryList &requests, int32_t threshold, bool rotate, TFillNotes &notes,
                             TStripPick &alongLength, TStripPick &alongWidth) const
{
    notes.Read = 0;
    notes.Chosen = 0;
    alongLength = alongWidth = TStripPick();
    if (Length <= 0 || Width <= 0 || KerfSliver)
        return;
    TStripScan rows(true, Length, Width, Kerf, threshold, rotate, notes.Lean, notes.Range, notes.Tests);
    TStripScan columns(false, Length, Width, Kerf, threshold, rotate, notes.Lean, notes.Range, notes.Tests);
    TRequestIndex::TFit fit{};
    size_t first = 0;
    const TRequestIndex *index = ScanIndex(&notes, fit, first);
    // The two directions read the same requests in the same order; each
    // stops on its own test, and the pass ends when both have stopped.
    ScanRequests(requests, index, fit, first, rotate, [&](const auto &q, size_t at) {
        if (!rows.Stopped)
            rows.Visit(q, at);
        if (!columns.Stopped)
            columns.Visit(q, at);
        return rows.Stopped && columns.Stopped;
    });
    notes.Read = std::max(rows.Stopped ? rows.Read : requests.size(),
                          columns.Stopped ? columns.Read : requests.size());
    alongLength = rows.Pick();
    alongWidth = columns.Pick();
}

float TCutSubPanel::Fill(bool alongLength, TQueryList &requests, int32_t &extentX, int32_t &extentY,
                         int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts,
                         TFillNotes *notes) const
{
    const int64_t k = Kerf;
    if (notes) {
        notes->Read = 0;
        notes->Chosen = 0;
    }
    // Requests have positive sizes, so nothing fits an empty rectangle.
    if (Length <= 0 || Width <= 0 || KerfSliver)
        return -1.0f;

    TStripPick pick;
    if (notes && notes->Pick) {
        // The stop tests of this scan were made and noted when the pick was.
        pick = *notes->Pick;
    } else {
        TStripScan scan(alongLength, Length, Width, Kerf, threshold, rotate, notes && notes->Lean,
                        notes ? notes->Range : nullptr, notes ? notes->Tests : nullptr);
        TRequestIndex::TFit fit{};
        size_t first = 0;
        const TRequestIndex *index = ScanIndex(notes, fit, first);
        ScanRequests(requests, index, fit, first, rotate,
                     [&](const auto &q, size_t at) { return scan.Visit(q, at); });
        pick = scan.Pick();
        if (notes)
            notes->Read = scan.Stopped ? scan.Read : requests.size();
    }
    if (notes) {
        notes->Chosen = pick.At;
        notes->Count = pick.Count;
        notes->Turned = pick.Turned;
    }
    if (pick.Score == -1.0f)
        return -1.0f;
    TQueryItem *const chosen = requests[pick.At].get();
    const int64_t count = pick.Count;
    const bool turned = pick.Turned;

    const float score = pick.Score;
    if (evalOnly)
        return score;

    const int32_t pl = turned ? chosen->Width : chosen->Length;
    const int32_t pw = turned ? chosen->Length : chosen->Width;
    for (int64_t i = 0; i < count; ++i) {
        const int32_t offset = static_cast<int32_t>(i * ((alongLength ? pl : pw) + k));
        const int32_t x = alongLength ? X + offset : X, y = alongLength ? Y : Y + offset;
        const int32_t length = pl - 2 * chosen->MarginX, width = pw - 2 * chosen->MarginY;
        if (notes && notes->SpareParts)
            parts.push_back(notes->SpareParts->Make(x, y, length, width, chosen->Number, chosen->MarginX,
                                                    chosen->MarginY, chosen->Material, chosen->Comment,
                                                    chosen->PartCode));
        else
            parts.push_back(std::make_unique<TCutPart>(x, y, length, width, chosen->Number, chosen->MarginX,
                                                       chosen->MarginY, chosen->Material, chosen->Comment,
                                                       chosen->PartCode));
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
