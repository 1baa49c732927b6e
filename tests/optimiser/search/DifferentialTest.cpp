// Every speed-up against the literal search, on many small random jobs: the
// same layouts (records), the same choice and figures at every step, the
// same callbacks, the same quantities and the same Stop behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "SearchTestSupport.h"

namespace {

// The sanitizer build runs a few jobs; BRIVANTO_DIFFERENTIAL_SCALE=n runs n
// times as many (for a deeper check in an optimised build).
int Jobs(int base)
{
    // Any value below 1, including a string atoi reads as 0, falls back to the base count. For
    // example, a scale of 4 with base 10 runs 40 jobs.
    const char *scale = std::getenv("BRIVANTO_DIFFERENTIAL_SCALE");
    const int n = scale ? std::atoi(scale) : 1;
    return base * std::max(n, 1);
}

// Holds one job: the search settings, the stock and part rows of each material, the StopAt value
// handed to the event log (0 unless a stop is drawn), and the text printed on failure.
struct TRandomJob {
    TSearchSettings Settings;
    // Each material: stock rows and part rows in list order.
    struct TMaterial {
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> Stock; // length, width, quantity, trim
        std::vector<std::tuple<int32_t, int32_t, int32_t, bool, int32_t>> Parts; // length, width, quantity, turn, margin
    };
    std::vector<TMaterial> Materials;
    int StopAt = 0;
    std::string Text;
};

TRandomJob RandomJob(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TRandomJob job;
    job.Settings.Kerf = pick(0, 2) == 0 ? 0 : pick(1, 600);
    job.Settings.MinOffcutLength = pick(0, 30000);
    job.Settings.MinOffcutWidth = pick(0, 30000);
    job.Settings.Direction = pick(0, 2);
    job.Settings.Full = pick(0, 1) == 1;
    const int materials = pick(1, 2);
    for (int m = 0; m < materials; ++m) {
        TRandomJob::TMaterial mat;
        const int types = pick(1, 3);
        for (int s = 0; s < types; ++s) {
            if (s > 0 && pick(0, 3) == 0) { // the sizes of an earlier type
                auto copy = mat.Stock[static_cast<size_t>(pick(0, s - 1))];
                // The copy keeps the earlier type's sizes and trim but gets a new quantity, so
                // same-size stock types occur and the same-sizes speed-up is exercised.
                std::get<2>(copy) = pick(1, 3);
                mat.Stock.push_back(copy);
                continue;
            }
            const int32_t trim = pick(0, 2) == 0 ? 0 : pick(0, 2000);
            // One type in five gets quantity 9999999, and one in sixteen gets the 200000 trim
            // instead of the drawn one.
            mat.Stock.emplace_back(pick(30000, 150000), pick(20000, 100000), pick(0, 4) == 0 ? 9999999 : pick(1, 3),
                                   pick(0, 15) == 0 ? 200000 : trim); // now and then no usable area
        }
        const int kinds = pick(1, 4);
        // anyTurn is drawn once per material, so in about a third of materials no part may turn.
        const bool anyTurn = pick(0, 2) != 0;
        for (int k = 0; k < kinds; ++k) {
            const int32_t margin = pick(0, 3) == 0 ? pick(1, 300) : 0;
            mat.Parts.emplace_back(pick(8000, 90000), pick(5000, 60000), pick(1, 3), anyTurn && pick(0, 1) == 1, margin);
        }
        job.Materials.push_back(std::move(mat));
    }
    // About a third of jobs set StopAt from 1 to 400; the rest use 0.
    job.StopAt = pick(0, 2) == 0 ? pick(1, 400) : 0;

    std::ostringstream text;
    text << "kerf " << job.Settings.Kerf << " offcut " << job.Settings.MinOffcutLength << "x"
         << job.Settings.MinOffcutWidth << " direction " << job.Settings.Direction
         << (job.Settings.Full ? " full" : " quick") << " stop " << job.StopAt;
    for (const auto &m : job.Materials) {
        text << " | stock";
        for (auto [l, w, q, t] : m.Stock)
            text << " " << l << "x" << w << "*" << q << "-" << t;
        text << " parts";
        for (auto [l, w, q, turn, mg] : m.Parts)
            text << " " << l << "x" << w << "*" << q << (turn ? "t" : "") << "+" << mg;
    }
    job.Text = text.str();
    return job;
}

TQueryList PartRequests(const TRandomJob::TMaterial &m)
{
    TQueryList list;
    int32_t rec = 0;
    // RecNo follows the row order before OrderByArea sorts the list, so the numbers in the log
    // name the same rows in every run.
    for (auto [l, w, q, turn, margin] : m.Parts) {
        ++rec;
        auto r = std::make_unique<TQueryItem>(l, w, q, rec, turn, margin, margin, "MDF", "c" + std::to_string(rec),
                                              "P" + std::to_string(rec));
        r->RecNo = rec;
        r->Area = Arithmetic::RequestArea(l, w);
        list.push_back(std::move(r));
    }
    OrderByArea(list);
    return list;
}

TQueryList StockRequests(const TRandomJob::TMaterial &m)
{
    TQueryList list;
    int32_t rec = 0;
    for (auto [l, w, q, trim] : m.Stock)
        list.push_back(Stock(l, w, q, trim, ++rec));
    OrderByArea(list);
    return list;
}

// Renders a choice by the bit patterns of Used, Offcut and Largest, plus threshold, turning and
// engine, so two choices match only when all of these are identical.
std::string Bits(const TTrialChoice &c)
{
    std::ostringstream out;
    out << ::Bits(c.Figures.Used) << "/" << ::Bits(c.Figures.Offcut) << "/" << ::Bits(c.Figures.Largest) << " t"
        << c.Threshold << (c.Turning ? " turned" : "") << (c.Engine == TEngine::Extended ? " extended" : " quick");
    return out.str();
}

// Everything a whole run of the job shows: callbacks, choices, layout
// records and quantities, in order.
std::vector<std::string> WholeRun(const TRandomJob &job, const TSpeedUps *speedUps)
{
    TEventLog log;
    log.StopAt = job.StopAt;
    TMaterialEvents events = log.Events();
    // Each cut logs a summary line, then the panel's full record, so a layout difference shows
    // even when the figures agree.
    events.PanelCut = [&](TPanelCut &cut) {
        std::ostringstream out;
        out << "cut type " << cut.Stock << " rec " << cut.StockRequest->RecNo << " left "
            << cut.StockRequest->Quantity << " placed " << cut.Placed << " " << Bits(cut.Choice) << " parts";
        for (const auto &q : *cut.Parts)
            out << " " << q->RecNo << "=" << q->Quantity;
        log.Lines.push_back(out.str());
        log.Lines.push_back(cut.Panel->SaveToString());
    };
    for (const auto &m : job.Materials) {
        TQueryList parts = PartRequests(m);
        TQueryList stock = StockRequests(m);
        const TMaterialResult r = RunMaterial(parts, stock, job.Settings, events, speedUps);
        log.Lines.push_back("material " + std::to_string(r.Panels) + " " + std::to_string(r.Placed) +
                            (r.Stopped ? " stopped" : ""));
        // A stopped material ends the run, so later materials add nothing to the log.
        if (r.Stopped)
            break;
    }
    return log.Lines;
}

struct TVariant {
    const char *Name;
    TSpeedUps SpeedUps;
};

std::vector<TVariant> Variants()
{
    // Sets exactly one flag through a pointer to member; every other member keeps its default.
    auto one = [](bool TSpeedUps::*flag) {
        TSpeedUps s;
        s.*flag = true;
        return s;
    };
    TSpeedUps threads2 = TSpeedUps::All(2);
    // Only Threads is set here, so this variant compares threading on its own.
    TSpeedUps threads3NoReuse;
    threads3NoReuse.Threads = 3;
    return {
        {"threshold reuse", one(&TSpeedUps::ThresholdReuse)},
        {"same sizes", one(&TSpeedUps::SkipSameSizes)},
        {"useless turning", one(&TSpeedUps::SkipUselessTurning)},
        {"fixed direction", one(&TSpeedUps::FixedDirectionQuickPass)},
        {"look-ahead snapshots", one(&TSpeedUps::LookAheadSnapshots)},
        {"text-free trials", one(&TSpeedUps::TextFreeTrials)},
        {"kept strip scores", one(&TSpeedUps::KeepStripScores)},
        {"lean strip fills", one(&TSpeedUps::LeanStripFills)},
        {"indexed requests", one(&TSpeedUps::IndexedRequests)},
        {"lean merges", one(&TSpeedUps::LeanMerges)},
        {"paired strip scores", one(&TSpeedUps::PairedStripScores)},
        {"reused strip picks", one(&TSpeedUps::ReuseStripPicks)},
        {"threads only", threads3NoReuse},
        {"all, one thread", TSpeedUps::All(1)},
        {"all, two threads", threads2},
        {"all, five threads", TSpeedUps::All(5)},
    };
}

} // namespace

TEST(Differential, WholeRunsOfRandomJobs)
{
    // The fixed seed makes every variant face the same jobs on every run.
    std::mt19937 rng(77001);
    const std::vector<TVariant> variants = Variants();
    int cuts = 0, stopped = 0;
    for (int n = 0; n < Jobs(10); ++n) {
        const TRandomJob job = RandomJob(rng);
        SCOPED_TRACE(job.Text);
        // The tests pass nullptr for the reference run that every variant must match.
        const std::vector<std::string> literal = WholeRun(job, nullptr);
        for (const auto &l : literal) {
            // Counts the lines starting with "cut", which are the summary lines the PanelCut hook
            // writes, one per cut panel.
            cuts += l.rfind("cut", 0) == 0;
            stopped += l.find("stopped") != std::string::npos;
        }
        for (const TVariant &v : variants) {
            SCOPED_TRACE(v.Name);
            // A variant must produce the reference log line for line: the same cuts, choices,
            // records, quantities and stopping point.
            ASSERT_EQ(WholeRun(job, &v.SpeedUps), literal);
        }
    }
    // The jobs must exercise cutting and Stop.
    EXPECT_GT(cuts, Jobs(10));
    // At most one "stopped" line is logged per job, because the run breaks after it, so this needs
    // more than an eighth of jobs to stop.
    EXPECT_GT(stopped, Jobs(10) / 8);
}

// Jobs crowded with requests: many kinds drawn from a few sizes (so that
// many requests have equal sizes), small quantities that run out in the
// middle of strips, and parts small against the panel, so that strips
// leave many free rectangles to merge, one merge making room for the next.
TRandomJob CrowdedJob(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TRandomJob job;
    job.Settings.Kerf = pick(0, 2) == 0 ? 0 : pick(1, 400);
    job.Settings.MinOffcutLength = pick(0, 10000);
    job.Settings.MinOffcutWidth = pick(0, 10000);
    job.Settings.Direction = pick(0, 2);
    // Only about a third of crowded jobs use the full search.
    job.Settings.Full = pick(0, 2) == 0;
    TRandomJob::TMaterial mat;
    for (int s = pick(1, 2); s > 0; --s)
        mat.Stock.emplace_back(pick(40000, 90000), pick(25000, 60000), pick(0, 1) == 0 ? 9999999 : pick(1, 3),
                               pick(0, 1) == 0 ? 0 : pick(0, 1000));
    std::vector<int32_t> lengths, widths;
    // Two to six lengths and two to six widths feed 15 to 45 kinds, so many kinds share their
    // sizes.
    for (int i = pick(2, 6); i > 0; --i)
        lengths.push_back(pick(3000, 25000));
    for (int i = pick(2, 6); i > 0; --i)
        widths.push_back(pick(2000, 15000));
    const bool anyTurn = pick(0, 3) != 0;
    for (int k = pick(15, 45); k > 0; --k)
        mat.Parts.emplace_back(lengths[static_cast<size_t>(pick(0, int(lengths.size()) - 1))],
                               widths[static_cast<size_t>(pick(0, int(widths.size()) - 1))], pick(1, 6),
                               anyTurn && pick(0, 1) == 1, 0);
    job.Materials.push_back(std::move(mat));
    job.StopAt = pick(0, 3) == 0 ? pick(1, 300) : 0;
    std::ostringstream text;
    text << "crowded: kerf " << job.Settings.Kerf << " offcut " << job.Settings.MinOffcutLength << "x"
         << job.Settings.MinOffcutWidth << " direction " << job.Settings.Direction
         << (job.Settings.Full ? " full" : " quick") << " stop " << job.StopAt << " |";
    for (auto [l, w, q, t] : job.Materials[0].Stock)
        text << " " << l << "x" << w << "*" << q << "-" << t;
    text << " parts";
    for (auto [l, w, q, turn, mg] : job.Materials[0].Parts)
        text << " " << l << "x" << w << "*" << q << (turn ? "t" : "");
    job.Text = text.str();
    return job;
}

TEST(Differential, WholeRunsOfJobsCrowdedWithRequests)
{
    std::mt19937 rng(66004);
    // These variants combine the strip and merge shortcuts that crowded jobs stress, plus all
    // speed-ups at one and two threads.
    TSpeedUps keptAndLean;
    keptAndLean.KeepStripScores = keptAndLean.LeanStripFills = true;
    TSpeedUps scans = keptAndLean;
    scans.IndexedRequests = scans.PairedStripScores = scans.ReuseStripPicks = true;
    TSpeedUps merges;
    merges.LeanMerges = merges.IndexedRequests = true;
    const std::vector<TVariant> variants = {
        {"kept scores of lean fills", keptAndLean},
        {"the scans' shortcuts", scans},
        {"lean and indexed merges", merges},
        {"all, one thread", TSpeedUps::All(1)},
        {"all, two threads", TSpeedUps::All(2)},
    };
    int cuts = 0;
    for (int n = 0; n < Jobs(3); ++n) {
        const TRandomJob job = CrowdedJob(rng);
        SCOPED_TRACE(job.Text);
        const std::vector<std::string> literal = WholeRun(job, nullptr);
        for (const auto &l : literal)
            cuts += l.rfind("cut", 0) == 0;
        for (const TVariant &v : variants) {
            SCOPED_TRACE(v.Name);
            ASSERT_EQ(WholeRun(job, &v.SpeedUps), literal);
        }
    }
    EXPECT_GT(cuts, Jobs(3));
}

TEST(Differential, EveryTypeOfOneStep)
{
    std::mt19937 rng(88002);
    const std::vector<TVariant> variants = Variants();
    for (int n = 0; n < Jobs(10); ++n) {
        const TRandomJob job = RandomJob(rng);
        SCOPED_TRACE(job.Text);
        const auto &m = job.Materials.front();
        TQueryList stock = StockRequests(m);
        TQueryList parts = PartRequests(m);
        // One search step runs with empty events ({}), compared on the first material only.
        const TStepResult literal = SearchStepLiteral(parts, stock, job.Settings, {});
        for (const TVariant &v : variants) {
            SCOPED_TRACE(v.Name);
            const TStepResult fast = SearchStep(parts, stock, job.Settings, {}, v.SpeedUps);
            ASSERT_EQ(fast.Stock, literal.Stock);
            ASSERT_EQ(Bits(fast.Best), Bits(literal.Best));
            ASSERT_EQ(fast.Types.size(), literal.Types.size());
            for (size_t s = 0; s < fast.Types.size(); ++s) {
                // Types a variant skipped are not compared; every other type's best choice must
                // match bit for bit.
                if (!fast.Types[s].Skipped) {
                    ASSERT_EQ(Bits(fast.Types[s].Best), Bits(literal.Types[s].Best)) << "type " << s;
                }
            }
            // Both runs must agree on whether a panel was made and, if one was, on its record.
            ASSERT_EQ(fast.Panel != nullptr, literal.Panel != nullptr);
            if (fast.Panel) {
                ASSERT_EQ(fast.Panel->SaveToString(), literal.Panel->SaveToString());
            }
        }
    }
}

// The layout-level claims behind the speed-ups, on single fills.
TEST(Differential, ThresholdRangesAndExtendedShortcutsGiveTheLiteralLayouts)
{
    std::mt19937 rng(99003);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < Jobs(400); ++n) {
        const int32_t kerf = pick(0, 2) == 0 ? 0 : pick(1, 600);
        const int32_t length = pick(30000, 200000), width = pick(20000, 150000), trim = pick(0, 1) ? 0 : pick(0, 2000);
        const int32_t threshold = pick(1, 100), direction = pick(0, 2);
        const bool rotate = pick(0, 1), extended = pick(0, 1), trial = pick(0, 1);
        std::vector<std::tuple<int32_t, int32_t, int32_t, bool>> kinds;
        // Now and then more kinds than one word of bits holds.
        for (int k = pick(0, 9) == 0 ? pick(60, 140) : pick(1, 6); k > 0; --k)
            kinds.emplace_back(pick(3000, 90000), pick(3000, 60000), pick(1, 6), pick(0, 1) == 1);
        auto requests = [&] {
            TQueryList list;
            int32_t number = 0;
            for (auto [l, w, q, t] : kinds)
                list.push_back(Request(l, w, q, ++number, t));
            return list;
        };
        // Returns the panel record followed by each request's remaining quantity, so both the
        // layout and the bookkeeping must match.
        auto fill = [&](TCutPanel &panel, TQueryList &list, int32_t t, const TExtendedShortcuts *shortcuts) {
            if (!extended)
                panel.Optimize(list, trial, t, rotate, direction);
            else if (shortcuts)
                panel.OptimizeExtended(list, trial, t, rotate, direction, *shortcuts);
            else
                panel.OptimizeExtended(list, trial, t, rotate, direction);
            std::string out = panel.SaveToString();
            for (const auto &q : list)
                out += " " + std::to_string(q->Quantity);
            return out;
        };
        std::ostringstream text;
        text << length << "x" << width << " trim " << trim << " kerf " << kerf << " t " << threshold << " d "
             << direction << (rotate ? " rotate" : "") << (extended ? " extended" : "") << (trial ? " trial" : "");
        SCOPED_TRACE(text.str());

        TCutPanel literalPanel(0, 0, length, width, kerf, trim, trim, "MDF", "");
        TQueryList literalList = requests();
        TThresholdRange range;
        // The reference panel records a threshold range while it fills, and that range must
        // contain the threshold used.
        literalPanel.NoteThresholds(&range);
        const std::string literal = fill(literalPanel, literalList, threshold, nullptr);
        ASSERT_TRUE(range.Contains(threshold));

        // Any other threshold of the range gives the same layout.
        const int32_t lo = std::max(range.Low, 1), hi = std::min(range.High, 100);
        const int32_t other = pick(lo, hi);
        TCutPanel otherPanel(0, 0, length, width, kerf, trim, trim, "MDF", "");
        TQueryList otherList = requests();
        ASSERT_EQ(fill(otherPanel, otherList, other, nullptr), literal) << "threshold " << other;
        // Just outside the range the layout is made by other tests (not
        // necessarily another layout); the range must not be empty.
        ASSERT_LE(lo, hi);

        {
            const char *names[] = {"kept scores", "lean fills", "indexed requests", "lean merges",
                                   "paired scores", "paired and indexed", "reused picks", "all seven"};
            // Variants 0 to 6 switch on single shortcuts, except variant 5, which pairs scores
            // with indexed requests. Variant 7 switches on every setter.
            const int all = 7;
            for (int variant = 0; variant <= all; ++variant) {
                TCutPanel panel(0, 0, length, width, kerf, trim, trim, "MDF", "");
                TThresholdRange fastRange;
                panel.NoteThresholds(&fastRange);
                panel.KeepStripScores(variant == 0 || variant == all);
                panel.LeanStripFills(variant == 1 || variant == all);
                panel.IndexRequests(variant == 2 || variant == 5 || variant == all);
                panel.LeanMerges(variant == 3 || variant == all);
                panel.PairedStripScores(variant == 4 || variant == 5 || variant == all);
                panel.ReuseStripPicks(variant == 6 || variant == all);
                TQueryList list = requests();
                ASSERT_EQ(fill(panel, list, threshold, nullptr), literal) << names[variant];
                ASSERT_TRUE(fastRange.Contains(threshold)) << names[variant];
                // Paired scores alone make the literal stop tests: the same range.
                if (variant == 4) {
                    ASSERT_EQ(fastRange.Low, range.Low);
                    ASSERT_EQ(fastRange.High, range.High);
                }
            }
        }
        if (extended) {
            // Each extended shortcut alone, then both together, runs with the other fast paths
            // switched at random. The layout must still be the reference one.
            for (const TExtendedShortcuts shortcuts : {TExtendedShortcuts{true, false}, TExtendedShortcuts{false, true},
                                                       TExtendedShortcuts{true, true}}) {
                TCutPanel panel(0, 0, length, width, kerf, trim, trim, "MDF", "");
                TQueryList list = requests();
                TThresholdRange fastRange;
                panel.NoteThresholds(&fastRange);
                panel.KeepStripScores(pick(0, 1) == 1);
                panel.LeanStripFills(pick(0, 1) == 1);
                panel.IndexRequests(pick(0, 1) == 1);
                panel.LeanMerges(pick(0, 1) == 1);
                panel.PairedStripScores(pick(0, 1) == 1);
                panel.ReuseStripPicks(pick(0, 1) == 1);
                ASSERT_EQ(fill(panel, list, threshold, &shortcuts), literal);
                ASSERT_TRUE(fastRange.Contains(threshold));
                // The shortcuts make fewer stop tests: their range may be wider, and holds too.
                const int32_t again = pick(std::max(fastRange.Low, 1), std::min(fastRange.High, 100));
                TCutPanel check(0, 0, length, width, kerf, trim, trim, "MDF", "");
                TQueryList checkList = requests();
                ASSERT_EQ(fill(check, checkList, again, nullptr), literal) << "threshold " << again;
            }
        }
    }
}
