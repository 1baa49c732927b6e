#pragma once
// One free rectangle of a layout and the strip fills that start in it.
#include <cstdint>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Cutpart.h"
#include "Recycler.h"
#include "RequestIndex.h"
#include "Utils.h"

// The thresholds for which every stop test of the strip fills noted so far
// comes out as it did. The threshold enters a layout only through these
// tests, so a layout call made with any threshold of the range takes the
// same path and gives the same layout.
struct TThresholdRange {
    int32_t Low = INT32_MIN;
    int32_t High = INT32_MAX;

    bool Contains(int32_t threshold) const { return Low <= threshold && threshold <= High; }
    // The test `threshold < quotient` stopped the scan, or did not.
    void Note(bool stopped, double quotient);
};

// The strip a fill in one direction chooses: its score (-1 when nothing
// fits), the position of the request, the number of parts and whether they
// lie turned.
struct TStripPick {
    float Score = -1.0f;
    size_t At = 0;
    int64_t Count = 0;
    bool Turned = false;
};

// Where a strip scan made its stop tests. A lean scan tests only at the
// first request it reads and wherever its best grew, so a request read
// anywhere else adds nothing to the scan: losing parts it cannot start to
// (its row covers no more than before), and the scan goes the same way.
struct TStopTests {
    static constexpr size_t Max = 8;
    uint32_t At[Max] = {};
    uint8_t Count = 0;
    // Every test is noted (false for scans that are not lean, or that made
    // more tests than are kept).
    bool Complete = false;

    void Start(bool lean)
    {
        Count = 0;
        Complete = lean;
    }
    void Add(size_t at)
    {
        if (Count < Max)
            At[Count++] = static_cast<uint32_t>(at);
        else
            Complete = false;
    }
    // True when the scans noted made no stop test at `at`.
    bool Untested(size_t at) const
    {
        if (!Complete)
            return false;
        for (uint8_t i = 0; i < Count; ++i)
            if (At[i] == at)
                return false;
        return true;
    }
};

class TCutSubPanel {
public:
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t OffcutNumber = 0;
    TPoint ReservedPoint1;
    TPoint ReservedPoint2;
    bool Excluded = false; // neither offcut nor scrap, not drawn
    int32_t Kerf = 0;
    bool MergedAtWidthEnd = false;
    bool MergedAtLengthEnd = false;
    // Left where a strip's last kerf fell outside its rectangle: thinner than
    // the kerf and lying directly against the strip's parts, so the saw
    // takes it. It counts as scrap but never takes a part or joins a merge
    // (either would put a part against another with no room for the cut).
    bool KerfSliver = false;
    std::string Text;

    TCutSubPanel() = default;
    TCutSubPanel(int32_t x, int32_t y, int32_t length, int32_t width, int32_t kerf)
        : Length(length), Width(width), X(x), Y(y), Kerf(kerf) {}

    // Choose the request (turned or not) whose row along X, or column along
    // Y, covers this rectangle best. Returns the covered share in percent,
    // or -1 when nothing fits. With evalOnly nothing changes; otherwise the
    // parts are appended to `parts`, the request's quantity falls and the
    // extents of the strip (kerf included where it fits) are set.
    float FillAlongLength(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                          int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts) const;
    float FillAlongWidth(TQueryList &requests, int32_t &extentX, int32_t &extentY,
                         int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts) const;

    std::string SaveToString() const;
    // False when the text is not a free-rectangle record.
    bool LoadFromString(const std::string &text);

private:
    friend class TCutPanel;
    // Which extents of a placed strip had their kerf dropped because it
    // fell outside the rectangle.
    struct TKerfOutside {
        bool X = false;
        bool Y = false;
    };
    // What a fill tells its panel besides its score.
    struct TFillNotes {
        TKerfOutside KerfOutside;
        TThresholdRange *Range = nullptr; // the stop tests, when asked for
        // Skip work whose outcome is known: the stop test while best is
        // unchanged, the count of a request whose parts cannot cover more
        // than best, and wide divisions where narrow ones give the same.
        bool Lean = false;
        // With an index of the requests (kept in step with their
        // quantities) a lean fill with a kerf of 0 or more reads only the
        // requests that fit and the first one with a quantity left: no
        // other request can change best, and with best unchanged a lean
        // fill makes no stop test.
        const TRequestIndex *Index = nullptr;
        // What the index gives for this rectangle, when made already for
        // the same rectangle and quantities (the strip choice makes it once
        // for both directions).
        const TRequestIndex::TFit *Fit = nullptr;
        size_t FirstLeft = 0;
        size_t Read = 0;                  // requests read: those from here on play no part
        size_t Chosen = 0;                // position of the chosen request
        int64_t Count = 0;                // parts in the strip
        bool Turned = false;              // the chosen request lies turned
        // The strip this rectangle's strip choice found in the direction
        // of the fill, still true of the requests: the fill places it
        // without reading the requests again.
        const TStripPick *Pick = nullptr;
        // Where the parts of a placed strip come from, when kept for reuse.
        TRecycler<TCutPart> *SpareParts = nullptr;
        // Where the scans of the fill note their stop tests, when asked for.
        TStopTests *Tests = nullptr;
    };
    // Whether every count a fill here takes from request q is the same with
    // its quantity now as with `before` (sizes of q positive).
    bool SameCounts(const TQueryItem &q, int32_t before, bool rotate) const;
    float Fill(bool alongLength, TQueryList &requests, int32_t &extentX, int32_t &extentY,
               int32_t threshold, bool rotate, bool evalOnly, TCutPartList &parts,
               TFillNotes *notes = nullptr) const;
    // The scores Fill gives with evalOnly along the length and along the
    // width, from one pass over the requests (both read the same requests
    // in the same order, each stopping on its own test). notes.Read is the
    // larger of the two fills' counts; the threshold range gets the tests
    // of both.
    void ScoreBoth(TQueryList &requests, int32_t threshold, bool rotate, TFillNotes &notes,
                   TStripPick &alongLength, TStripPick &alongWidth) const;
    // The index a fill reads, with its fit and first request left (nullptr
    // when it reads every request).
    const TRequestIndex *ScanIndex(const TFillNotes *notes, TRequestIndex::TFit &fit, size_t &first) const;

    // The two strips the panel's strip choice last found here, kept while
    // this rectangle and every request read for them are unchanged.
    struct TScoreCache {
        bool Valid = false;
        TStripPick Length;
        TStripPick Width;
        size_t Read = 0;
        // The stop tests both scans made.
        TStopTests Tests;
        // Which requests fit this rectangle by size, from the index of the
        // layout call under way (sizes do not change during a call).
        bool FitKept = false;
        TRequestIndex::TFit Fit{};
    };
    TScoreCache Scores;
};

using TCutSubPanelList = std::vector<std::unique_ptr<TCutSubPanel>>;
