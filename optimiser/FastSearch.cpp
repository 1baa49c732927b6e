// The search of one step with its exact speed-ups. The comparison of the
// trials, the type choice, the callbacks and Stop are those of the literal
// search, in the same order; only where the figures of a trial come from
// differs: a trial made for an earlier threshold with the same outcome of
// every stop test, a trial with turning that cannot turn anything, or a
// trial made on a worker thread.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "Search.h"

namespace {

constexpr int32_t FirstThreshold = 1;
constexpr int32_t LastThreshold = 100;

struct TCombo {
    TEngine Engine;
    bool Turning;
};
// The trials of one threshold, in the order they are compared.
constexpr TCombo Combos[] = {
    {TEngine::Quick, false}, {TEngine::Quick, true}, {TEngine::Extended, false}, {TEngine::Extended, true}};
constexpr int MaxCombos = 4;

// The figures of a trial and the thresholds that give the same trial.
struct TTrialRecord {
    TTrialFigures Figures;
    int32_t Low = 0;
    int32_t High = 0;
};

TQueryList CopyRequests(const TQueryList &parts, bool withTexts)
{
    TQueryList copy;
    copy.reserve(parts.size());
    for (const auto &q : parts) {
        auto c = std::make_unique<TQueryItem>();
        c->RecNo = q->RecNo;
        c->AllowTurn = q->AllowTurn;
        c->Quantity = q->Quantity;
        c->Length = q->Length;
        c->Width = q->Width;
        c->MarginX = q->MarginX;
        c->MarginY = q->MarginY;
        c->Number = q->Number;
        c->LengthPlusWidth = q->LengthPlusWidth;
        c->Area = q->Area;
        if (withTexts) {
            c->Material = q->Material;
            c->Comment = q->Comment;
            c->PartCode = q->PartCode;
        }
        copy.push_back(std::move(c));
    }
    return copy;
}

bool AnyCanTurn(const TQueryList &parts)
{
    return std::any_of(parts.begin(), parts.end(), [](const auto &q) { return q->Quantity >= 1 && q->AllowTurn; });
}

bool SameSizes(const TQueryItem &a, const TQueryItem &b)
{
    return a.Length == b.Length && a.Width == b.Width && a.MarginX == b.MarginX && a.MarginY == b.MarginY;
}

bool Choosable(const TQueryItem &stock)
{
    return int64_t(stock.Length) - 2 * int64_t(stock.MarginX) > 0 &&
           int64_t(stock.Width) - 2 * int64_t(stock.MarginY) > 0;
}

// Makes the trials of one stock type on its own panel.
class TTrialMaker {
public:
    TTrialMaker(const TQueryItem &stock, TQueryList &parts, const TSearchSettings &settings, const TSpeedUps &speedUps)
        : Panel(NewStockPanel(stock, settings)), Parts(parts), Settings(settings), SpeedUps(speedUps)
    {
        Shortcuts.FixedDirectionQuickPass = speedUps.FixedDirectionQuickPass;
        Shortcuts.LookAheadSnapshots = speedUps.LookAheadSnapshots;
    }

    TTrialRecord Make(int combo, int32_t threshold)
    {
        TThresholdRange range;
        Panel->NoteThresholds(SpeedUps.ThresholdReuse ? &range : nullptr);
        const TCombo c = Combos[combo];
        if (c.Engine == TEngine::Extended)
            Panel->OptimizeExtended(Parts, true, threshold, c.Turning, Settings.Direction, Shortcuts);
        else
            Panel->Optimize(Parts, true, threshold, c.Turning, Settings.Direction);
        TTrialRecord r;
        r.Figures = {Panel->UsedAreaPercent(), Panel->OffcutAreaPercent(), Panel->LargestFreeAreaPercent()};
        r.Low = SpeedUps.ThresholdReuse ? std::max(range.Low, FirstThreshold) : threshold;
        r.High = SpeedUps.ThresholdReuse ? std::min(range.High, LastThreshold) : threshold;
        Panel->NoteThresholds(nullptr);
        Panel->Reset();
        return r;
    }

private:
    std::unique_ptr<TCutPanel> Panel;
    TQueryList &Parts;
    const TSearchSettings &Settings;
    const TSpeedUps &SpeedUps;
    TExtendedShortcuts Shortcuts;
};

// The trials of one step that have to be made: one chain per tried type and
// distinct combination, each running from threshold 1 upwards.
struct TChain {
    size_t Type = 0;
    int Combo = 0;
    // Filled in threshold order; together they cover 1 to the last High.
    std::vector<TTrialRecord> Records;
    size_t Cursor = 0;        // where the calling thread reads
    int32_t Limit = LastThreshold; // the highest threshold still wanted
    bool Finished = false;
    std::exception_ptr Failure;
};

// Where the calling thread gets the figures of a trial.
class TTrialSource {
public:
    TTrialSource(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                 const TSpeedUps &speedUps, const std::vector<bool> &tried, const int (&alias)[MaxCombos],
                 int combos)
        : Parts(parts), Stock(stock), Settings(settings), SpeedUps(speedUps)
    {
        for (size_t s = 0; s < stock.size(); ++s)
            if (tried[s])
                for (int c = 0; c < combos; ++c)
                    if (alias[c] == c)
                        Chains.push_back({s, c, {}, 0, LastThreshold, false, nullptr});
        Index.assign(stock.size() * MaxCombos, -1);
        for (size_t i = 0; i < Chains.size(); ++i)
            Index[Chains[i].Type * MaxCombos + Chains[i].Combo] = static_cast<int>(i);
        for (int c = 0; c < MaxCombos; ++c)
            Alias[c] = alias[c];

        int threads = speedUps.Threads;
        if (threads <= 0)
            threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        threads = std::min<int>(threads, static_cast<int>(Chains.size()));
        if (threads >= 2)
            for (int i = 0; i < threads; ++i)
                Workers.emplace_back([this] { Work(); });
    }

    ~TTrialSource()
    {
        {
            std::lock_guard lock(Mutex);
            Closing = true;
        }
        for (std::thread &t : Workers)
            t.join();
    }

    TTrialFigures Get(size_t type, int combo, int32_t threshold)
    {
        TChain &chain = Chains[static_cast<size_t>(Index[type * MaxCombos + Alias[combo]])];
        if (Workers.empty()) {
            if (chain.Records.empty() || chain.Records.back().High < threshold) {
                if (!Maker || MakerType != type) {
                    Maker = std::make_unique<TTrialMaker>(*Stock[type], Parts, Settings, SpeedUps);
                    MakerType = type;
                }
                chain.Records.push_back(Maker->Make(chain.Combo, threshold));
            }
            return Find(chain, threshold);
        }
        std::unique_lock lock(Mutex);
        auto covered = [&] { return !chain.Records.empty() && chain.Records.back().High >= threshold; };
        Changed.wait(lock, [&] { return chain.Failure || chain.Finished || covered(); });
        if (chain.Failure)
            std::rethrow_exception(chain.Failure);
        if (!covered())
            throw std::logic_error("search: a trial was asked for after its chain ended");
        return Find(chain, threshold);
    }

    // Stop during `type`: its remaining thresholds and those of the types
    // before it are no longer wanted, the later types need threshold 1 only.
    void Stop(size_t type)
    {
        std::lock_guard lock(Mutex);
        for (TChain &c : Chains)
            c.Limit = c.Type <= type ? 0 : std::min(c.Limit, FirstThreshold);
    }

private:
    static TTrialFigures Find(TChain &chain, int32_t threshold)
    {
        while (chain.Records[chain.Cursor].High < threshold)
            ++chain.Cursor;
        return chain.Records[chain.Cursor].Figures;
    }

    void Work()
    {
        // Trials change quantities for their length: each worker fills its own copy.
        TQueryList mine = CopyRequests(Parts, !SpeedUps.TextFreeTrials);
        for (;;) {
            size_t next;
            {
                std::lock_guard lock(Mutex);
                if (Closing || NextChain == Chains.size())
                    return;
                next = NextChain++;
            }
            TChain &chain = Chains[next];
            try {
                TTrialMaker maker(*Stock[chain.Type], mine, Settings, SpeedUps);
                int32_t t = FirstThreshold;
                for (;;) {
                    {
                        std::lock_guard lock(Mutex);
                        if (Closing || t > chain.Limit)
                            break;
                    }
                    const TTrialRecord r = maker.Make(chain.Combo, t);
                    std::lock_guard lock(Mutex);
                    chain.Records.push_back(r);
                    Changed.notify_all();
                    t = r.High + 1;
                }
            } catch (...) {
                std::lock_guard lock(Mutex);
                chain.Failure = std::current_exception();
            }
            std::lock_guard lock(Mutex);
            chain.Finished = true;
            Changed.notify_all();
        }
    }

    TQueryList &Parts;
    const TQueryList &Stock;
    const TSearchSettings &Settings;
    const TSpeedUps &SpeedUps;
    std::vector<TChain> Chains;
    std::vector<int> Index;
    int Alias[MaxCombos];
    std::unique_ptr<TTrialMaker> Maker;
    size_t MakerType = 0;
    std::vector<std::thread> Workers;
    std::mutex Mutex;
    std::condition_variable Changed;
    size_t NextChain = 0;
    bool Closing = false;
};

} // namespace

TStepResult SearchStep(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                       const TSearchEvents &events, const TSpeedUps &speedUps)
{
    const int combos = settings.Full ? 4 : 2;
    // Which combination's trials each combination takes its figures from.
    int alias[MaxCombos] = {0, 1, 2, 3};
    if (speedUps.SkipUselessTurning && !AnyCanTurn(parts)) {
        alias[1] = 0;
        alias[3] = 2;
    }
    std::vector<bool> tried(stock.size(), true);
    if (speedUps.SkipSameSizes)
        for (size_t s = 0; s < stock.size(); ++s)
            for (size_t e = 0; e < s && tried[s]; ++e)
                tried[s] = !SameSizes(*stock[e], *stock[s]);

    // Without worker threads the trials fill the caller's requests, as the
    // literal search does; a text-free copy when asked for.
    TQueryList textFree;
    if (speedUps.TextFreeTrials)
        textFree = CopyRequests(parts, false);
    TQueryList &trialParts = speedUps.TextFreeTrials ? textFree : parts;

    TTrialSource source(trialParts, stock, settings, speedUps, tried, alias, combos);
    TStepResult result;
    float stepBest = -1.0f;
    for (size_t s = 0; s < stock.size(); ++s) {
        if (events.TypeStarted)
            events.TypeStarted(s);
        TTypeResult type;
        type.Skipped = !tried[s];
        for (int32_t t = FirstThreshold; t <= LastThreshold; ++t) {
            if (tried[s])
                for (int c = 0; c < combos; ++c) {
                    const TTrialFigures figures = source.Get(s, c, t);
                    if (IsBetterTrial(figures, type.Best.Figures))
                        type.Best = {figures, t, Combos[c].Turning, Combos[c].Engine};
                }
            type.Thresholds = t;
            const bool stop = events.ThresholdDone && events.ThresholdDone(s, t);
            if (stop && !result.Stopped) {
                result.Stopped = true;
                source.Stop(s);
            }
            if (result.Stopped)
                break;
        }
        if (tried[s] && Choosable(*stock[s]) && type.Best.Figures.Used > stepBest) {
            stepBest = type.Best.Figures.Used;
            result.Stock = static_cast<int32_t>(s);
            result.Best = type.Best;
        }
        result.Types.push_back(type);
    }
    if (result.Stock >= 0)
        result.Panel = NewStockPanel(*stock[static_cast<size_t>(result.Stock)], settings);
    return result;
}
