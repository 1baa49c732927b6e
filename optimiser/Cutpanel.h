#pragma once
// One stock panel and its cutting layout: the layout algorithms, the usage
// figures and the layout record. The drawing members are declared here but
// defined with the plan views (output/), so this library needs no drawing
// code and never calls them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cutpart.h"
#include "Cutsubpanel.h"
#include "Recycler.h"
#include "Utils.h"

using TCutList = std::vector<std::unique_ptr<TCut>>;

class TCanvas;
class TOVPrintout;
struct TPlanDrawOptions;

// Direction argument of the layout loops.
enum TCutDirection : int32_t {
    CutAlongWidth = 0,  // every strip is a column
    CutAlongLength = 1, // every strip is a row
    CutAutomatic = 2,   // the better score decides
};

// Exact shortcuts of the extended loop; each gives the same layout as the
// loop itself on a panel fresh from construction or Reset (on any other
// panel the loop runs as it is).
struct TExtendedShortcuts {
    // With a fixed direction both look-ahead runs of every strip are the
    // same layout, so the loop is one quick pass that joins the cut lines
    // at its first escalation.
    bool FixedDirectionQuickPass = false;
    // The look-ahead starts each strip's two runs from a copy of the
    // decided layout instead of replaying it from an empty panel, and the
    // run that goes on as the previous strip's winner did is not run again.
    bool LookAheadSnapshots = false;
};

class TCutPanel {
public:
    int32_t UsableLength = 0;
    int32_t UsableWidth = 0;
    int32_t Length = 0;
    int32_t Width = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TrimX = 0;
    int32_t TrimY = 0;
    int32_t Kerf = 0;
    int32_t Count = 1;
    int32_t MinOffcutLength = 0;
    int32_t MinOffcutWidth = 0;
    int32_t Scale = 100;
    std::string Material;
    std::string Comment;
    TCutSubPanelList FreeRects; // in the order made
    TCutPartList Parts;         // in placing order
    TCutList Cuts;              // in recording order

    TCutPanel(int32_t x, int32_t y, int32_t length, int32_t width, int32_t kerf, int32_t trimX,
              int32_t trimY, std::string material, std::string comment);
    TCutPanel(const TCutPanel &) = delete;
    TCutPanel &operator=(const TCutPanel &) = delete;
    TCutPanel(TCutPanel &&) = default;
    TCutPanel &operator=(TCutPanel &&) = default;

    // --- model ---
    void Reset();
    bool AcceptFreeRect(const TCutSubPanel &rect) const;
    bool SameLayoutAs(const TCutPanel &other) const;

    // --- strips: place one strip in `rect` (one of FreeRects) and split
    // the rest of it. True when a strip was placed; otherwise nothing
    // changed. ---
    bool CutStripAlongWidth(TCutSubPanel *rect, TQueryList &requests, int32_t threshold, bool rotate);
    bool CutStripAlongLength(TCutSubPanel *rect, TQueryList &requests, int32_t threshold, bool rotate);

    // --- merging and cut-line clean-up ---
    void MergeFreeAtLengthEnd(TQueryList &requests, bool force);
    void MergeFreeAtWidthEnd(TQueryList &requests, bool force);
    bool CheckCutsAtLengthEnd(const TCutSubPanel &p, const TCutSubPanel &q) const;
    bool CheckCutsAtWidthEnd(const TCutSubPanel &p, const TCutSubPanel &q) const;
    void TrimCutLines();
    void JoinCutLines();

    // --- layout loops. A trial leaves every request's quantity as it was
    // and the cut lines untrimmed; a real fill lowers the quantities by the
    // parts placed and trims the cut lines. Neither touches any state
    // outside this panel and the requests. A direction outside 0..2 is
    // automatic. ---
    void Optimize(TQueryList &requests, bool trial, int32_t threshold, bool rotate, int32_t direction);
    void OptimizeExtended(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                          int32_t direction);
    void OptimizeExtended(TQueryList &requests, bool trial, int32_t threshold, bool rotate,
                          int32_t direction, const TExtendedShortcuts &shortcuts);

    // The following layout calls note in `range` the thresholds that give
    // the same layout (nullptr: no longer noted).
    void NoteThresholds(TThresholdRange *range) { Thresholds = range; }
    // The strip choice keeps each free rectangle's scores while neither the
    // rectangle nor a request they read changes, instead of making them
    // again at every step (the same scores, so the same layouts).
    void KeepStripScores(bool on) { KeepScores = on; }
    // Strip fills skip work whose outcome is known (the same scores).
    void LeanStripFills(bool on) { LeanFills = on; }
    // Layout calls index the requests by size and quantity left: strip
    // fills (lean ones) read only the requests that fit, and the merges
    // find the smallest size left without reading every request.
    void IndexRequests(bool on)
    {
        UseIndex = on;
        if (!on)
            IndexStore.reset();
    }
    // Takes the index of `other`, for panels whose layout calls fill the
    // same requests one after another (never at once): it is made once
    // for all of them.
    void ShareIndex(TCutPanel &other)
    {
        if (!UseIndex || !other.UseIndex)
            return;
        if (!other.IndexStore)
            other.IndexStore = std::make_shared<TRequestIndex>();
        IndexStore = other.IndexStore;
    }
    // Merge passes pair only the free rectangles that qualify for them.
    void LeanMerges(bool on) { LeanMerge = on; }
    // The strip choice scores both directions of a free rectangle in one
    // pass over the requests (the same scores).
    void PairedStripScores(bool on) { PairedScores = on; }
    // A strip cut places the strip the strip choice found in its rectangle
    // and direction instead of reading the requests again.
    void ReuseStripPicks(bool on) { ReusePicks = on; }

    // --- usage figures in percent of the usable area ---
    float UsedAreaPercent() const;
    float LargestFreeAreaPercent() const;
    float OffcutAreaPercent() const;
    float ScrapAreaPercent() const;
    float KerfAreaPercent() const;

    // --- layout record ---
    // Writes an empty material or comment as " " and keeps the blank.
    std::string SaveToString();
    // Appends what the record holds to this panel. False when the text is
    // not a layout record; the parts, lines and rectangles read before the
    // fault stay in the panel.
    bool LoadFromString(const std::string &text);

    // --- drawing; options.Printer is the printer flag ---
    // The layout fitted to a client area of clientWidth x clientHeight.
    void Draw(TCanvas &canvas, int clientWidth, int clientHeight, const TPlanDrawOptions &options) const;
    // The layout on the open page of a printout with its heading (numbered
    // `number`) and statistics lines, from `top` within a slot of `height`
    // pixels, in the printer styles of the settings; `bottom` receives the
    // lower edge of the usable area (or where the drawing would have
    // started when the slot has no room for it).
    void Print(int number, TOVPrintout &printout, int top, int height, int &bottom) const;
    // The caption of a part or an offcut inside its drawn rectangle (left x,
    // top y, extents in pixels). The offcut caption returns -1 when the
    // offcut has no number (nothing is written), else 0.
    void DrawPartCaption(TCanvas &canvas, const TCutPart &part, float x, float y, float length,
                         float width, const TPlanDrawOptions &options) const;
    int DrawOffcutCaption(TCanvas &canvas, const TCutSubPanel &offcut, float x, float y, float length,
                          float width, const TPlanDrawOptions &options) const;

private:
    struct TStripChoice {
        TCutSubPanel *Rect = nullptr;
        bool AlongWidth = false;
    };
    class TLayoutRun;

    TThresholdRange *Thresholds = nullptr;
    bool KeepScores = false;
    bool LeanFills = false;
    bool UseIndex = false;
    bool LeanMerge = false;
    bool PairedScores = false;
    bool ReusePicks = false;
    std::vector<TCutSubPanel *> MergeScratch; // reused by every merge pass
    // What the layout loops drop, for the objects they make next.
    TRecycler<TCutSubPanel> SpareRects;
    TRecycler<TCutPart> SpareParts;
    TRecycler<TCut> SpareCuts;
    std::shared_ptr<TRequestIndex> IndexStore; // kept from call to call
    TRequestIndex *Index = nullptr;            // in step with the requests of the call under way
    std::unique_ptr<TCutPanel> Branch;         // the look-ahead runs' panel, kept from call to call

    TCutSubPanel::TFillNotes FillNotes() const;
    bool SmallestSize(const TQueryList &requests, bool lengths, int32_t &smallest) const;
    template <class TQualifies> const std::vector<TCutSubPanel *> &MergeCandidates(const TQualifies &qualifies);
    bool HasUsableArea() const { return UsableLength > 0 && UsableWidth > 0; }
    bool IsFresh() const;
    void CopyLayoutFrom(const TCutPanel &other);
    void QuickLoop(TLayoutRun &run, bool joinAtFirstEscalation);
    void ExtendedLoop(TLayoutRun &run);
    void ExtendedBySnapshots(TLayoutRun &run);
    void RunToFirstEmptyStep(TQueryList &requests, int32_t threshold, bool rotate);
    TStripChoice ChooseStrip(TQueryList &requests, int32_t threshold, bool rotate) const;
    bool CutStrip(TCutSubPanel *rect, bool alongWidth, TQueryList &requests, int32_t threshold,
                  bool rotate);
    void RemoveFreeRect(const TCutSubPanel *rect);
    std::unique_ptr<TCutSubPanel> TakeFreeRect(const TCutSubPanel *rect);
    void ForgetScores();
    void QuantityChanged(const TQueryItem &q, size_t at, int64_t taken, bool rotate);
    void AddCut(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};
