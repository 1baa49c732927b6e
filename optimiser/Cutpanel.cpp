// The layout model and the geometry of strips, merges and cut lines.
#include "Cutpanel.h"

#include <algorithm>
#include <utility>

namespace {

// Leading and trailing blanks and control characters do not make two
// texts different.
std::string_view Trimmed(std::string_view s)
{
    // Every byte up to and including the space counts as blank. The compare is unsigned, so bytes
    // of 0x80 and up, such as those of UTF-8 letters, are never trimmed. A text that is all blanks
    // trims to empty.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Far edge of a rectangle along one axis; wide so that no sum overflows.
int64_t End(int32_t position, int32_t size)
{
    // The sum is widened before the add. A position of 2,000,000,000 plus a size of 500,000,000
    // would overflow int32; here it gives 2,500,000,000, so compares against the usable sizes stay
    // exact.
    return static_cast<int64_t>(position) + size;
}

} // namespace

// Smallest size left to place along one axis: the requests' sizes along it,
// plus the other size of those that may be turned. False when nothing is
// left to place.
bool TCutPanel::SmallestSize(const TQueryList &requests, bool lengths, int32_t &smallest) const
{
    // Once an index is built, it answers on its own and the request list is not read.
    if (Index)
        return Index->SmallestSize(lengths, smallest);
    bool found = false;
    for (const auto &q : requests) {
        // Requests with no quantity left are skipped. If every request is at 0, the result is
        // false and smallest keeps whatever the caller put in it.
        if (q->Quantity < 1)
            continue;
        int32_t size = lengths ? q->Length : q->Width;
        // A 600 by 400 request that may turn gives 400 on either axis; one that may not turn gives
        // 600 for lengths and 400 for widths.
        if (q->AllowTurn)
            size = std::min(size, lengths ? q->Width : q->Length);
        if (!found || size < smallest)
            smallest = size;
        found = true;
    }
    return found;
}

TCutSubPanel::TFillNotes TCutPanel::FillNotes() const
{
    TCutSubPanel::TFillNotes notes;
    notes.Range = Thresholds;
    // Indexed fills are lean ones.
    notes.Lean = LeanFills || Index;
    notes.Index = Index;
    return notes;
}

// Each usable size loses one trim per side. A 2800 long panel with trimX 10 is 2780 long.
TCutPanel::TCutPanel(int32_t x, int32_t y, int32_t length, int32_t width, int32_t kerf, int32_t trimX,
                     int32_t trimY, std::string material, std::string comment)
    : UsableLength(length - 2 * trimX),
      UsableWidth(width - 2 * trimY),
      Length(length),
      Width(width),
      X(x),
      Y(y),
      TrimX(trimX),
      TrimY(trimY),
      Kerf(kerf),
      Material(std::move(material)),
      Comment(std::move(comment))
{
    // A new layout starts with a single free rectangle of the whole usable area, placed at the
    // panel's own X and Y.
    FreeRects.push_back(std::make_unique<TCutSubPanel>(X, Y, UsableLength, UsableWidth, Kerf));
}

void TCutPanel::Reset()
{
    // The spare pools take back the current free rectangles, parts and cuts. One free rectangle of
    // the whole usable area is then drawn again, as in the constructor.
    SpareRects.KeepTail(FreeRects);
    FreeRects.push_back(SpareRects.Make(X, Y, UsableLength, UsableWidth, Kerf));
    SpareParts.KeepTail(Parts);
    SpareCuts.KeepTail(Cuts);
}

bool TCutPanel::AcceptFreeRect(const TCutSubPanel &rect) const
{
    // Empty rectangles are refused, and so are any whose far edge passes the usable area. A
    // rectangle that ends exactly on the edge is accepted.
    return rect.Length > 0 && rect.Width > 0 && End(rect.Y, rect.Width) <= UsableWidth &&
           End(rect.X, rect.Length) <= UsableLength;
}

bool TCutPanel::SameLayoutAs(const TCutPanel &other) const
{
    // Parts are compared index by index, so the same parts held in another order make a different
    // layout. Kerf and trims are not compared.
    if (Parts.size() != other.Parts.size())
        return false;
    if (Trimmed(Material) != Trimmed(other.Material))
        return false;
    if (UsableLength != other.UsableLength || UsableWidth != other.UsableWidth)
        return false;
    for (size_t i = 0; i < Parts.size(); ++i) {
        const TCutPart &a = *Parts[i];
        const TCutPart &b = *other.Parts[i];
        // The number tells which part row a placed part comes from: layouts that
        // hold different rows at the same places are different layouts.
        if (a.X != b.X || a.Y != b.Y || a.Length != b.Length || a.Width != b.Width ||
            a.Number != b.Number || Trimmed(a.Comment) != Trimmed(b.Comment))
            return false;
    }
    return true;
}

std::unique_ptr<TCutSubPanel> TCutPanel::TakeFreeRect(const TCutSubPanel *rect)
{
    // The rectangle is matched by address, not by its sizes. A pointer that is not in the list
    // gives null and leaves the list as it was.
    auto it = std::find_if(FreeRects.begin(), FreeRects.end(),
                           [rect](const auto &r) { return r.get() == rect; });
    if (it == FreeRects.end())
        return nullptr;
    std::unique_ptr<TCutSubPanel> taken = std::move(*it);
    FreeRects.erase(it);
    return taken;
}

void TCutPanel::RemoveFreeRect(const TCutSubPanel *rect)
{
    SpareRects.Keep(TakeFreeRect(rect));
}

void TCutPanel::ForgetScores()
{
    // Clears the cached scores of every free rectangle, so the next fills score afresh.
    for (const auto &r : FreeRects)
        r->Scores = TCutSubPanel::TScoreCache();
}

void TCutPanel::QuantityChanged(const TQueryItem &q, size_t at, int64_t taken, bool rotate)
{
    // A score read that request's quantity only when it read so far, and
    // depends on it only through the counts it takes from it; a lean one
    // only where it made a stop test (the quantity only falls here).
    const int32_t before = static_cast<int32_t>(q.Quantity + taken);
    for (const auto &r : FreeRects)
        if (r->Scores.Valid && r->Scores.Read > at && !r->Scores.Tests.Untested(at) &&
            !r->SameCounts(q, before, rotate))
            r->Scores.Valid = false;
}

void TCutPanel::AddCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Cuts.push_back(SpareCuts.Make(TPoint{x1, y1}, TPoint{x2, y2}));
}

// ---------------------------------------------------------------- strips

bool TCutPanel::CutStripAlongWidth(TCutSubPanel *rect, TQueryList &requests, int32_t threshold,
                                   bool rotate)
{
    // ex and ey come back from the fill as the extent it used. q2 below is ex minus one kerf long,
    // so the column itself ends one kerf before ex.
    int32_t ex = 0, ey = 0;
    TCutSubPanel::TFillNotes notes = FillNotes();
    if (ReusePicks && rect->Scores.Valid)
        notes.Pick = &rect->Scores.Width;
    notes.SpareParts = &SpareParts;
    // A score of -1 or less means nothing was placed. The method returns false and leaves the
    // layout untouched.
    if (rect->Fill(false, requests, ex, ey, threshold, rotate, false, Parts, &notes) <= -1.0f)
        return false;
    const TCutSubPanel::TKerfOutside outside = notes.KerfOutside;
    // The rectangle is still in FreeRects here, so its own cache is checked along with the others
    // before it is taken out.
    QuantityChanged(*requests[notes.Chosen], notes.Chosen, notes.Count, rotate);
    if (Index)
        Index->Note(notes.Chosen, requests[notes.Chosen]->Quantity);
    // From here the rectangle is held only by r, until it goes to the spare pool at the end.
    std::unique_ptr<TCutSubPanel> r = TakeFreeRect(rect);
    const int32_t k = Kerf;

    // Beside the column, across the whole rectangle: the through cut.
    if (r->Length - ex > 0 && r->Width > 0) {
        // Example: r at (0,0) is 2000 by 1000, ex is 604 and the kerf is 4. q1 then starts at x
        // 604, is 1396 long and keeps r's full width. It also keeps r's merge marks, since it
        // keeps r's far edges.
        auto q1 = SpareRects.Make(r->X + ex, r->Y, r->Length - ex, r->Width, k);
        q1->MergedAtWidthEnd = r->MergedAtWidthEnd;
        q1->MergedAtLengthEnd = r->MergedAtLengthEnd;
        q1->KerfSliver = outside.X;
        if (AcceptFreeRect(*q1)) {
            FreeRects.push_back(std::move(q1));
            AddCut(r->X + ex, r->Y, r->X + ex, r->Y + r->Width);
        }
    }
    // Under the column, inside the strip.
    if (ex - k > 0 && r->Width - ey > 0) {
        // With the same numbers and ey 300, q2 is 600 by 700 at (0,300), under the column.
        auto q2 = SpareRects.Make(r->X, r->Y + ey, ex - k, r->Width - ey, k);
        q2->KerfSliver = outside.Y;
        if (AcceptFreeRect(*q2)) {
            // A remainder that stops one kerf short of the far edge reaches it.
            if (End(q2->X, q2->Length) + k == UsableLength)
                q2->Length += k;
            FreeRects.push_back(std::move(q2));
            AddCut(r->X, r->Y + ey, r->X + ex, r->Y + ey);
        }
    }
    // The original rectangle has been replaced by its remainders and goes to the spare pool.
    SpareRects.Keep(std::move(r));
    return true;
}

bool TCutPanel::CutStripAlongLength(TCutSubPanel *rect, TQueryList &requests, int32_t threshold,
                                    bool rotate)
{
    int32_t ex = 0, ey = 0;
    TCutSubPanel::TFillNotes notes = FillNotes();
    if (ReusePicks && rect->Scores.Valid)
        notes.Pick = &rect->Scores.Length;
    notes.SpareParts = &SpareParts;
    // The same steps as the strip along the width, with the axes swapped: the through cut here is
    // horizontal, below the row.
    if (rect->Fill(true, requests, ex, ey, threshold, rotate, false, Parts, &notes) <= -1.0f)
        return false;
    const TCutSubPanel::TKerfOutside outside = notes.KerfOutside;
    QuantityChanged(*requests[notes.Chosen], notes.Chosen, notes.Count, rotate);
    if (Index)
        Index->Note(notes.Chosen, requests[notes.Chosen]->Quantity);
    std::unique_ptr<TCutSubPanel> r = TakeFreeRect(rect);
    const int32_t k = Kerf;

    // Below the row, across the whole rectangle: the through cut.
    if (r->Length > 0 && r->Width - ey > 0) {
        auto q1 = SpareRects.Make(r->X, r->Y + ey, r->Length, r->Width - ey, k);
        q1->MergedAtWidthEnd = r->MergedAtWidthEnd;
        q1->MergedAtLengthEnd = r->MergedAtLengthEnd;
        q1->KerfSliver = outside.Y;
        if (AcceptFreeRect(*q1)) {
            FreeRects.push_back(std::move(q1));
            AddCut(r->X, r->Y + ey, r->X + r->Length, r->Y + ey);
        }
    }
    // Beside the row, inside the strip.
    if (r->Length - ex > 0 && ey - k > 0) {
        auto q2 = SpareRects.Make(r->X + ex, r->Y, r->Length - ex, ey - k, k);
        q2->KerfSliver = outside.X;
        if (AcceptFreeRect(*q2)) {
            // A remainder that stops one kerf short of the bottom edge is grown to reach it.
            if (End(q2->Y, q2->Width) + k == UsableWidth)
                q2->Width += k;
            FreeRects.push_back(std::move(q2));
            AddCut(r->X + ex, r->Y, r->X + ex, r->Y + ey);
        }
    }
    SpareRects.Keep(std::move(r));
    return true;
}

// ---------------------------------------------------------------- merges

// The free rectangles a merge pass pairs, in list order: a lean pass leaves
// out those that do not qualify, which the pass would pass over anyway.
template <class TQualifies>
const std::vector<TCutSubPanel *> &TCutPanel::MergeCandidates(const TQualifies &qualifies)
{
    // The scratch list is refilled on every call, so the returned reference holds only until the
    // next call.
    MergeScratch.clear();
    for (const auto &r : FreeRects)
        if (!LeanMerge || qualifies(*r))
            MergeScratch.push_back(r.get());
    return MergeScratch;
}

void TCutPanel::MergeFreeAtLengthEnd(TQueryList &requests, bool force)
{
    int32_t s = 0;
    // If no request is left, sized is false and the size test is dropped from the rules below.
    const bool sized = SmallestSize(requests, true, s);
    const int32_t k = Kerf;
    auto qualifies = [&](const TCutSubPanel &r) {
        // Only rectangles that reach the right edge can pair. They must not be marked as merged at
        // the width end and must not be kerf slivers.
        return (!sized || r.Length >= s) && !r.MergedAtWidthEnd && !r.KerfSliver &&
               End(r.X, r.Length) == UsableLength;
    };

    bool merged = true;
    while (merged) {
        merged = false;
        const std::vector<TCutSubPanel *> &pairing = MergeCandidates(qualifies);
        // A lean pass pairs only rectangles that qualify, and nothing
        // changes until a merge ends the pass.
        for (size_t a = 0; a < pairing.size() && !merged; ++a) {
            TCutSubPanel *p = pairing[a];
            if (!LeanMerge && !qualifies(*p))
                continue;
            // q must start exactly one kerf below p's bottom.
            const int64_t below = End(p->Y, p->Width) + k;
            for (size_t b = 0; b < pairing.size() && !merged; ++b) {
                TCutSubPanel *q = pairing[b];
                if (int64_t(q->Y) != below || q == p || (!LeanMerge && !qualifies(*q)))
                    continue;
                // The sizes first: the cut lines are read only for a pair
                // that merges if they allow it.
                const int32_t shorter = std::min(p->Length, q->Length);
                const int32_t longer = std::max(p->Length, q->Length);
                if (!(shorter - k > 0 && longer > 0 && int64_t(p->Width) + q->Width > 0))
                    continue;
                // The ratio is at most 100, since shorter is never more than longer. Lengths of
                // 800 and 1000 give 80 and merge; 700 and 1000 give 70 and merge only when force
                // is set.
                const int64_t ratio = int64_t(shorter) * 100 / longer;
                if (!((ratio >= 75 && ratio <= 100) || force) || !CheckCutsAtLengthEnd(*p, *q))
                    continue;

                // Example: p is 800 long at x 1980 and q is 1000 long at x 1780, both ending at
                // 2780. The merged rectangle is 800 long at x 1980 and spans both widths plus the
                // kerf between them.
                auto n = SpareRects.Make(std::max(p->X, q->X), p->Y, shorter,
                                                        p->Width + q->Width + k, k);
                n->MergedAtLengthEnd = true;
                if (AcceptFreeRect(*n))
                    FreeRects.push_back(std::move(n));

                // Both caches are cleared because both rectangles are about to shrink or be
                // removed.
                p->Scores = q->Scores = TCutSubPanel::TScoreCache();
                if (p->Length < q->Length) {
                    // The longer rectangle keeps its left part. In the example, q becomes 1000 -
                    // 800 - 4 = 196 long, and the new cut at x 1980 bounds it.
                    q->Length = q->Length - p->Length - k;
                    RemoveFreeRect(p);
                    if (q->Length >= 1) {
                        const int32_t x = q->X + q->Length + k;
                        AddCut(x, q->Y, x, q->Y + q->Width + k);
                        AddCut(q->X, q->Y, x, q->Y);
                    } else {
                        RemoveFreeRect(q);
                    }
                } else if (p->Length > q->Length) {
                    p->Length = p->Length - q->Length - k;
                    const int32_t qBottom = q->Y + q->Width + k;
                    RemoveFreeRect(q);
                    if (p->Length >= 1) {
                        const int32_t x = p->X + p->Length + k;
                        AddCut(x, p->Y, x, qBottom);
                        AddCut(p->X, p->Y + p->Width, x, p->Y + p->Width);
                    } else {
                        RemoveFreeRect(p);
                    }
                } else {
                    RemoveFreeRect(p);
                    RemoveFreeRect(q);
                }
                // p and q may now be freed, so the pairing list can hold stale pointers. Both
                // loops stop here, and the next pass builds a fresh list.
                merged = true;
            }
        }
    }
}

void TCutPanel::MergeFreeAtWidthEnd(TQueryList &requests, bool force)
{
    int32_t s = 0;
    const bool sized = SmallestSize(requests, false, s);
    const int32_t k = Kerf;
    auto qualifies = [&](const TCutSubPanel &r) {
        // This mirrors the length-end merge. Rectangles must reach the bottom edge, and q must
        // start one kerf to the right of p.
        return (!sized || r.Width >= s) && !r.MergedAtLengthEnd && !r.KerfSliver &&
               End(r.Y, r.Width) == UsableWidth;
    };

    bool merged = true;
    while (merged) {
        merged = false;
        const std::vector<TCutSubPanel *> &pairing = MergeCandidates(qualifies);
        for (size_t a = 0; a < pairing.size() && !merged; ++a) {
            TCutSubPanel *p = pairing[a];
            if (!LeanMerge && !qualifies(*p))
                continue;
            const int64_t beside = End(p->X, p->Length) + k;
            for (size_t b = 0; b < pairing.size() && !merged; ++b) {
                TCutSubPanel *q = pairing[b];
                if (int64_t(q->X) != beside || q == p || (!LeanMerge && !qualifies(*q)))
                    continue;
                const int32_t narrower = std::min(p->Width, q->Width);
                const int32_t wider = std::max(p->Width, q->Width);
                if (!(narrower - k > 0 && wider > 0 && int64_t(p->Length) + q->Length > 0))
                    continue;
                // Example: widths 300 and 400 give 75, the lowest ratio that merges without force.
                const int64_t ratio = int64_t(narrower) * 100 / wider;
                if (!((ratio >= 75 && ratio <= 100) || force) || !CheckCutsAtWidthEnd(*p, *q))
                    continue;

                // The merged rectangle is as wide as the narrower of the two and spans both
                // lengths plus one kerf.
                auto n = SpareRects.Make(p->X, std::max(p->Y, q->Y),
                                                        p->Length + q->Length + k, narrower, k);
                n->MergedAtWidthEnd = true;
                if (AcceptFreeRect(*n))
                    FreeRects.push_back(std::move(n));

                // The taller rectangle keeps its upper part; its cut lines lie
                // on the remainder's own lower and left edges.
                TCutSubPanel *keep = nullptr;
                p->Scores = q->Scores = TCutSubPanel::TScoreCache();
                if (p->Width < q->Width) {
                    q->Width = q->Width - p->Width - k;
                    RemoveFreeRect(p);
                    keep = q;
                } else if (p->Width > q->Width) {
                    p->Width = p->Width - q->Width - k;
                    RemoveFreeRect(q);
                    keep = p;
                } else {
                    RemoveFreeRect(p);
                    RemoveFreeRect(q);
                }
                if (keep) {
                    if (keep->Width >= 1) {
                        AddCut(keep->X, keep->Y + keep->Width, keep->X + keep->Length,
                               keep->Y + keep->Width);
                        AddCut(keep->X, keep->Y, keep->X, keep->Y + keep->Width);
                    } else {
                        RemoveFreeRect(keep);
                    }
                }
                merged = true;
            }
        }
    }
}

bool TCutPanel::CheckCutsAtLengthEnd(const TCutSubPanel &p, const TCutSubPanel &q) const
{
    const int64_t k = Kerf;
    bool top = false, bottom = false, column = false;
    int32_t topStart = 0, bottomStart = -1;
    for (const auto &c : Cuts) {
        const int32_t x1 = c->From.x, y1 = c->From.y, x2 = c->To.x, y2 = c->To.y;
        // The top line ends on the right edge at p's top. When p starts at the top edge, it ends
        // at q's top instead.
        if (x2 == UsableLength && ((p.Y != 0 && y2 == p.Y) || (p.Y == 0 && y2 == q.Y))) {
            top = true;
            // Among matching top lines, the one starting furthest left is kept; the same holds for
            // bottom lines below.
            if (x1 < topStart || topStart == 0)
                topStart = x1;
        }
        if (x2 == UsableLength &&
            (int64_t(y2) == End(q.Y, q.Width) + k || (y2 == q.Y && End(q.Y, q.Width) == UsableWidth))) {
            bottom = true;
            if (x1 < bottomStart || bottomStart == -1)
                bottomStart = x1;
        }
        // A column line at the shared left edge, running down to the bottom, also allows the merge
        // when the two starts differ.
        if (x1 == p.X && p.X == q.X && y2 == UsableWidth && y1 >= p.Y)
            column = true;
    }
    // The pair merges only if both lines exist and start at the same x, or such a column line
    // exists.
    return top && bottom && (topStart == bottomStart || column);
}

bool TCutPanel::CheckCutsAtWidthEnd(const TCutSubPanel &p, const TCutSubPanel &q) const
{
    const int64_t k = Kerf;
    bool left = false, right = false;
    int32_t leftStart = 0, rightStart = -1;
    for (const auto &c : Cuts) {
        // Only lines that run down to the bottom edge are looked at.
        if (c->To.y != UsableWidth)
            continue;
        const int32_t x2 = c->To.x;
        if ((p.X != 0 && x2 == p.X) || (p.X == 0 && x2 == q.X)) {
            left = true;
            // Each matching line overwrites the start, so the last match in the list decides. The
            // left and right starts must be equal for the merge.
            leftStart = c->From.y;
        }
        if (int64_t(x2) == End(q.X, q.Length) + k || (x2 == q.X && End(q.X, q.Length) == UsableLength)) {
            right = true;
            rightStart = c->From.y;
        }
    }
    return left && right && leftStart == rightStart;
}

// ------------------------------------------------------------- cut lines

void TCutPanel::TrimCutLines()
{
    auto trim = [](TCut &c, int32_t x, int32_t y, int32_t length, int32_t width) {
        // Bounds are strict: a line on a rectangle's edge is not cut. Parts are done before free
        // rectangles. Each trim only shortens a line, since the new end lies before its old one.
        if (x < c.From.x && c.From.x < End(x, length) && c.From.y < y && y < c.To.y)
            c.To.y = y; // a line running down into the rectangle stops at its top
        else if (y < c.From.y && c.From.y < End(y, width) && c.From.x < x && x < c.To.x)
            c.To.x = x; // a line running right into it stops at its left edge
    };
    for (const auto &c : Cuts) {
        for (const auto &r : Parts)
            trim(*c, r->X, r->Y, r->Length, r->Width);
        for (const auto &r : FreeRects)
            trim(*c, r->X, r->Y, r->Length, r->Width);
    }
}

void TCutPanel::JoinCutLines()
{
    // A line is only ever extended by a continuation that reaches the edge.
    // After a join the outer scan starts again from the first line.
    auto pass = [this](auto joins, auto extend) {
        size_t i = 0;
        while (i < Cuts.size()) {
            // c points at the cut itself, not into the vector, so it stays valid while other lines
            // are erased.
            TCut *c = Cuts[i].get();
            bool joined = false;
            for (size_t j = 0; j < Cuts.size(); ++j) {
                TCut *d = Cuts[j].get();
                if (d == c || !joins(*c, *d))
                    continue;
                extend(*c, *d);
                Cuts.erase(Cuts.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true; // the line that moved into d's place is passed over
            }
            // After any join the scan starts again from the first line, and it ends only after a
            // full pass with no join.
            i = joined ? 0 : i + 1;
        }
    };
    pass(
        [this](const TCut &c, const TCut &d) {
            // Vertical lines at the same x join when d reaches the bottom edge and starts exactly
            // where c ends. Example: (500,0)-(500,300) and (500,300)-(500,1000) with UsableWidth
            // 1000 become one line from (500,0) to (500,1000).
            return c.From.x == d.From.x && c.To.x == d.To.x && d.To.y == UsableWidth &&
                   c.To.y < UsableWidth && c.To.y == d.From.y;
        },
        [](TCut &c, const TCut &d) { c.To.y = d.To.y; });
    pass(
        [this](const TCut &c, const TCut &d) {
            // Horizontal lines at the same y are joined the same way, when d reaches the right
            // edge.
            return c.From.y == d.From.y && c.To.y == d.To.y && d.To.x == UsableLength &&
                   c.To.x < UsableLength && c.To.x == d.From.x;
        },
        [](TCut &c, const TCut &d) { c.To.x = d.To.x; });
}
