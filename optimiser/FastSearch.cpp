// The search of one step with its exact speed-ups. The comparison of the
// trials, the type choice, the callbacks and Stop are those of the literal
// search, in the same order; only where the figures of a trial come from
// differs: a trial made for an earlier threshold with the same outcome of
// every stop test, a trial with turning that cannot turn anything, or a
// trial made on a worker thread.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "Search.h"
#include "TrialOrder.h"

using namespace TrialOrder;

namespace {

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
        : Panel(NewStockPanel(stock, settings)), Parts(parts), Settings(settings), SpeedUps(speedUps),
          Shortcuts(ExtendedShortcutsOf(speedUps))
    {
        UseLayoutSpeedUps(*Panel, &speedUps);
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

// Worker threads kept for the whole program: a step lasts from well under a
// millisecond to seconds, too short to start threads for each one.
class TWorkerPool {
public:
    static TWorkerPool &Shared()
    {
        static TWorkerPool pool;
        return pool;
    }

    ~TWorkerPool()
    {
        {
            std::lock_guard lock(Mutex);
            Quit = true;
        }
        Wake.notify_all();
        for (std::thread &t : Threads)
            t.join();
    }

    // Runs `work` once on each of `count` workers; false (and nothing runs)
    // when the pool is in use already.
    bool Start(int count, std::function<void()> work)
    {
        std::lock_guard lock(Mutex);
        if (Busy)
            return false;
        while (static_cast<int>(Threads.size()) < count)
            Threads.emplace_back([this, id = static_cast<int>(Threads.size())] { Serve(id); });
        Busy = true;
        Work = std::move(work);
        Wanted = count;
        Running = count;
        ++Round;
        Wake.notify_all();
        return true;
    }

    // Until every worker of the round has returned from its work.
    void Wait()
    {
        std::unique_lock lock(Mutex);
        Done.wait(lock, [this] { return Running == 0; });
        Work = nullptr;
        Busy = false;
    }

private:
    void Serve(int id)
    {
        uint64_t seen = 0;
        std::unique_lock lock(Mutex);
        for (;;) {
            Wake.wait(lock, [&] { return Quit || Round != seen; });
            if (Quit)
                return;
            seen = Round;
            if (id >= Wanted)
                continue;
            const std::function<void()> work = Work;
            lock.unlock();
            work();
            lock.lock();
            if (--Running == 0)
                Done.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake, Done;
    std::vector<std::thread> Threads;
    std::function<void()> Work;
    uint64_t Round = 0;
    int Wanted = 0;
    int Running = 0;
    bool Busy = false;
    bool Quit = false;
};

// The trials of one step that have to be made: one chain per tried type and
// distinct combination, each running from threshold 1 upwards.
struct TChain {
    size_t Type = 0;
    int Combo = 0;
    // Filled in threshold order; together they cover 1 to the last High.
    std::vector<TTrialRecord> Records;
    // Of a worker's chain, made by the calling thread from the highest
    // threshold wanted downwards, the lowest last; the worker takes them
    // over when its own trials reach them. (The thresholds that give the
    // same trial are a run of thresholds, so the records of both ends meet
    // without a gap or an overlap.)
    std::vector<TTrialRecord> Top;
    size_t Cursor = 0;             // where the calling thread reads
    int32_t Limit = LastThreshold; // the highest threshold still wanted
    bool Claimed = false;          // a thread makes its trials
    bool Here = false;             // the calling thread does
    bool Finished = false;
    std::exception_ptr Failure;

    // The lowest threshold the records do not cover yet.
    int32_t Next() const { return Records.empty() ? FirstThreshold : Records.back().High + 1; }
};

// Where the calling thread gets the figures of a trial. Chains go to the
// workers in the order the calling thread reads them; a chain that no
// worker has taken yet when it is needed is made on the calling thread.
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
                    if (alias[c] == c) {
                        TChain chain;
                        chain.Type = s;
                        chain.Combo = c;
                        Chains.push_back(std::move(chain));
                    }
        Index.assign(stock.size() * MaxCombos, -1);
        for (size_t i = 0; i < Chains.size(); ++i)
            Index[Chains[i].Type * MaxCombos + Chains[i].Combo] = static_cast<int>(i);
        // Workers take the chains of each type from the last combination
        // (the extended ones, the dearest) while the calling thread asks
        // from the first: the dear ones start at once.
        for (size_t i = 0; i < Chains.size();) {
            size_t end = i;
            while (end < Chains.size() && Chains[end].Type == Chains[i].Type)
                ++end;
            for (size_t j = end; j > i; --j)
                Queue.push_back(j - 1);
            i = end;
        }
        for (int c = 0; c < MaxCombos; ++c)
            Alias[c] = alias[c];
        Makers.resize(stock.size());

        int threads = speedUps.Threads;
        if (threads <= 0)
            threads = UsableCores();
        // The calling thread makes trials too while it waits for none.
        const int workers = std::min<int>(threads - 1, static_cast<int>(Chains.size()) - 1);
        if (workers >= 1) {
            // Trials change quantities for their length: the calling thread
            // fills its own copy too while workers read the requests.
            Own = CopyRequests(Parts, !SpeedUps.TextFreeTrials);
            Pooled = TWorkerPool::Shared().Start(workers, [this] { Work(); });
        }
    }

    ~TTrialSource()
    {
        if (!Pooled)
            return;
        {
            std::lock_guard lock(Mutex);
            Closing = true;
        }
        TWorkerPool::Shared().Wait();
    }

    TTrialFigures Get(size_t type, int combo, int32_t threshold)
    {
        TChain &chain = Chains[static_cast<size_t>(Index[type * MaxCombos + Alias[combo]])];
        if (!Pooled)
            return MakeHere(chain, Parts, threshold);
        std::unique_lock lock(Mutex);
        if (!chain.Claimed) {
            // No worker has it: it is made here, on demand.
            chain.Claimed = true;
            chain.Here = true;
        }
        if (chain.Here) {
            lock.unlock();
            return MakeHere(chain, Own, threshold);
        }
        auto covered = [&] { return !chain.Records.empty() && chain.Records.back().High >= threshold; };
        auto ready = [&] { return chain.Failure || chain.Finished || covered(); };
        // Rather than wait for the worker, the calling thread makes trials
        // it will be asked for later (a trial gives the same figures
        // whenever it is made); it waits only when it has none left.
        while (!ready()) {
            TChain *ahead = Ahead(type);
            if (!ahead) {
                // Nothing of its own left: it makes the worker's chain
                // from the top down until the two ends meet.
                if (FromTheTop(chain, lock))
                    continue;
                Changed.wait(lock, ready);
                break;
            }
            const int32_t next = ahead->Next();
            lock.unlock();
            try {
                Cover(*ahead, Own, next);
            } catch (...) {
                // Thrown again if the trial is asked for.
                ahead->Failure = std::current_exception();
            }
            lock.lock();
        }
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

    // The calling thread's next trial made ahead while it waits for a
    // worker's (under Mutex): of its own chains, and of those no thread has
    // taken yet, the first in the order it asks for them from `type` on
    // that has a threshold left that is still wanted.
    TChain *Ahead(size_t type)
    {
        for (TChain &c : Chains) {
            if (c.Type < type || c.Failure || (c.Claimed && !c.Here))
                continue;
            if (c.Next() > c.Limit)
                continue;
            if (!c.Claimed) {
                c.Claimed = true;
                c.Here = true;
            }
            return &c;
        }
        return nullptr;
    }

    // One trial of a worker's chain at the top end (under Mutex, which it
    // lets go while it makes the trial); false when the worker's end is
    // too near for it to be worth one.
    bool FromTheTop(TChain &chain, std::unique_lock<std::mutex> &lock)
    {
        const int32_t next = chain.Top.empty() ? chain.Limit : chain.Top.back().Low - 1;
        if (chain.Finished || chain.Failure || next <= chain.Next())
            return false;
        lock.unlock();
        TTrialRecord r;
        bool made = false;
        try {
            r = MakerHere(chain.Type, Own).Make(chain.Combo, next);
            made = true;
        } catch (...) {
            // The worker makes the same trial and reports its failure.
            Makers[chain.Type].reset();
        }
        lock.lock();
        if (!made)
            return false;
        if (!chain.Finished)
            chain.Top.push_back(r);
        return true;
    }

    TTrialMaker &MakerHere(size_t type, TQueryList &parts) { return MakerOf(Makers, type, parts); }

    // The maker of `type` among a thread's makers, made at its first use.
    TTrialMaker &MakerOf(std::vector<std::unique_ptr<TTrialMaker>> &makers, size_t type, TQueryList &parts) const
    {
        std::unique_ptr<TTrialMaker> &maker = makers[type];
        if (!maker)
            maker = std::make_unique<TTrialMaker>(*Stock[type], parts, Settings, SpeedUps);
        return *maker;
    }

    // Makes the chain's trial for `threshold` on the calling thread unless a
    // record covers it, and reads it. Only the calling thread touches such a
    // chain.
    TTrialFigures MakeHere(TChain &chain, TQueryList &parts, int32_t threshold)
    {
        Cover(chain, parts, threshold);
        return Find(chain, threshold);
    }

    // The making alone: a trial made ahead is not read yet (the calling
    // thread reads each chain in threshold order).
    void Cover(TChain &chain, TQueryList &parts, int32_t threshold)
    {
        if (chain.Records.empty() || chain.Records.back().High < threshold) {
            if (chain.Failure)
                std::rethrow_exception(chain.Failure);
            // One maker for each type: the calling thread goes from type to
            // type when it makes trials ahead.
            TTrialMaker &maker = MakerHere(chain.Type, parts);
            try {
                chain.Records.push_back(maker.Make(chain.Combo, threshold));
            } catch (...) {
                // A trial that failed may have left its panel half made.
                Makers[chain.Type].reset();
                throw;
            }
        }
    }

    void Work()
    {
        TQueryList mine;
        bool copied = false;
        // One maker for each type, as on the calling thread.
        std::vector<std::unique_ptr<TTrialMaker>> makers(Stock.size());
        for (;;) {
            TChain *chain = nullptr;
            {
                std::lock_guard lock(Mutex);
                while (!Closing && NextChain < Queue.size() && Chains[Queue[NextChain]].Claimed)
                    ++NextChain;
                if (Closing || NextChain == Queue.size())
                    return;
                chain = &Chains[Queue[NextChain++]];
                chain->Claimed = true;
            }
            try {
                if (!copied) {
                    mine = CopyRequests(Parts, !SpeedUps.TextFreeTrials);
                    copied = true;
                }
                TTrialMaker &maker = MakerOf(makers, chain->Type, mine);
                int32_t t = FirstThreshold;
                for (;;) {
                    {
                        std::lock_guard lock(Mutex);
                        if (Closing || t > chain->Limit)
                            break;
                        if (!chain->Top.empty() && t >= chain->Top.back().Low) {
                            // The calling thread made the rest: its records
                            // from t on follow this thread's.
                            for (auto top = chain->Top.rbegin(); top != chain->Top.rend(); ++top)
                                if (top->Low >= t)
                                    chain->Records.push_back(*top);
                            chain->Top.clear();
                            break;
                        }
                    }
                    const TTrialRecord r = maker.Make(chain->Combo, t);
                    std::lock_guard lock(Mutex);
                    chain->Records.push_back(r);
                    Changed.notify_all();
                    t = r.High + 1;
                }
            } catch (...) {
                // A trial that failed may have left its panel half made.
                makers[chain->Type].reset();
                std::lock_guard lock(Mutex);
                chain->Failure = std::current_exception();
            }
            std::lock_guard lock(Mutex);
            chain->Finished = true;
            Changed.notify_all();
        }
    }

    TQueryList &Parts;
    const TQueryList &Stock;
    const TSearchSettings &Settings;
    const TSpeedUps &SpeedUps;
    std::vector<TChain> Chains;
    std::vector<int> Index;
    std::vector<size_t> Queue; // the order in which workers take chains
    int Alias[MaxCombos];
    // The calling thread's own trials.
    TQueryList Own;
    std::vector<std::unique_ptr<TTrialMaker>> Makers;
    // Shared with the workers, under Mutex.
    bool Pooled = false;
    std::mutex Mutex;
    std::condition_variable Changed;
    size_t NextChain = 0;
    bool Closing = false;
};

} // namespace

int UsableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

TStepResult SearchStep(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                       const TSearchEvents &events, const TSpeedUps &speedUps)
{
    const int combos = ComboCount(settings.Full);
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
