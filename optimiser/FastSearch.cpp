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

    // Runs `work` once on each of `count` workers, with the worker's number
    // from 0; false (and nothing runs) when the pool is in use already.
    bool Start(int count, std::function<void(int)> work)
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
            const std::function<void(int)> work = Work;
            lock.unlock();
            work(id);
            lock.lock();
            if (--Running == 0)
                Done.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake, Done;
    std::vector<std::thread> Threads;
    std::function<void(int)> Work;
    uint64_t Round = 0;
    int Wanted = 0;
    int Running = 0;
    bool Busy = false;
    bool Quit = false;
};

// The trials of one step that have to be made: one chain per tried type and
// distinct combination. A chain is made from both ends: upwards from
// threshold 1 by the thread that owns it, and from the highest threshold
// wanted downwards by any other thread that has nothing of its own left.
// (The thresholds that give the same trial are a run of thresholds, and a
// trial made for any of them notes the whole run, so the records of both
// ends meet without a gap; a run made at both ends is kept once.)
struct TChain {
    size_t Type = 0;
    int Combo = 0;
    // Filled in threshold order; together they cover 1 to the last High.
    std::vector<TTrialRecord> Records;
    // Made from the highest threshold wanted downwards, the lowest last;
    // joined to Records when the two ends meet.
    std::vector<TTrialRecord> Top;
    size_t Cursor = 0;             // where the calling thread reads
    int32_t Limit = LastThreshold; // the highest threshold still wanted
    int Owner = -1;                // the thread that makes Records; -1 none yet
    bool TopBusy = false;          // a thread makes a trial for Top
    std::exception_ptr Failure;    // of the trial Records need next

    // The lowest threshold the records do not cover yet.
    int32_t Next() const { return Records.empty() ? FirstThreshold : Records.back().High + 1; }
    // The threshold of the next trial from the top.
    int32_t TopNext() const { return Top.empty() ? Limit : Top.back().Low - 1; }
    bool Done() const { return Next() > Limit; }
    // Whether a trial from the top still fills a gap the owner has not reached.
    bool TopWanted() const { return !Failure && !TopBusy && !Done() && TopNext() <= Limit && TopNext() > Next(); }

    // Where the two ends meet, the top's records follow the others.
    void Join()
    {
        if (Top.empty() || Next() < Top.back().Low)
            return;
        for (auto top = Top.rbegin(); top != Top.rend(); ++top)
            if (top->Low >= Next())
                Records.push_back(*top);
        Top.clear();
    }
};

// One trial for a thread to make.
struct TJob {
    TChain *Chain = nullptr;
    int32_t Threshold = 0;
    bool FromTop = false;
};

// Where the calling thread gets the figures of a trial. Workers take the
// chains no thread owns yet in the order of Queue; the calling thread owns
// a chain it asks for that no worker has taken, and while it waits for a
// worker's trial it makes trials it will be asked for later. A thread with
// no chain of its own left makes others' chains from the top.
class TTrialSource {
public:
    static constexpr int Caller = 0; // the calling thread's number as an owner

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
        // The calling thread makes trials too; a single chain is shared
        // from its two ends.
        const int workers = std::min<int>(threads - 1, std::max<int>(1, static_cast<int>(Chains.size()) - 1));
        if (workers >= 1 && !Chains.empty()) {
            // Trials change quantities for their length: the calling thread
            // fills its own copy too while workers read the requests.
            Own = CopyRequests(Parts, !SpeedUps.TextFreeTrials);
            Pooled = TWorkerPool::Shared().Start(workers, [this](int id) { Work(id + 1); });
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
        for (;;) {
            if (!chain.Records.empty() && chain.Records.back().High >= threshold)
                break;
            if (chain.Failure)
                std::rethrow_exception(chain.Failure);
            if (chain.Done())
                throw std::logic_error("search: a trial was asked for after its chain ended");
            if (chain.Owner < 0)
                chain.Owner = Caller;
            // Rather than wait for a worker, the calling thread makes trials
            // it will be asked for later (a trial gives the same figures
            // whenever it is made); it waits only when it has none left.
            const TJob job = chain.Owner == Caller ? TJob{&chain, chain.Next(), false} : WhileWaiting(type, chain);
            if (!job.Chain) {
                Changed.wait(lock);
                continue;
            }
            lock.unlock();
            TTrialRecord record;
            std::exception_ptr failure;
            try {
                record = MakerHere(job.Chain->Type, Own).Make(job.Chain->Combo, job.Threshold);
            } catch (...) {
                // A trial that failed may have left its panel half made.
                Makers[job.Chain->Type].reset();
                failure = std::current_exception();
            }
            lock.lock();
            Finish(job, record, failure);
        }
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

    // What the calling thread makes while a worker makes the trial it asked
    // for (under Mutex): the next trial of its own chains, or of those no
    // thread has taken yet, the first in the order it asks for them from
    // `type` on; else a trial of the chain it waits for, or of another
    // worker's chain, from the top.
    TJob WhileWaiting(size_t type, TChain &waited)
    {
        for (TChain &c : Chains) {
            if (c.Type < type || c.Failure || c.Done() || (c.Owner >= 0 && c.Owner != Caller))
                continue;
            c.Owner = Caller;
            return {&c, c.Next(), false};
        }
        return FromTheTop(waited, Caller);
    }

    // A trial from the top for thread `self` (under Mutex): of `first` when
    // it wants one, else of the first chain in reading order another thread
    // owns that wants one.
    TJob FromTheTop(TChain &first, int self)
    {
        TChain *chain = first.Owner != self && first.TopWanted() ? &first : nullptr;
        for (size_t i = 0; !chain && i < Chains.size(); ++i)
            if (Chains[i].Owner != self && Chains[i].TopWanted())
                chain = &Chains[i];
        if (!chain)
            return {};
        chain->TopBusy = true;
        return {chain, chain->TopNext(), true};
    }

    // A worker's next trial (under Mutex): of its chain, else of the next
    // chain of Queue no thread owns, else from the top of another's.
    TJob NextJob(TChain *&own, int self)
    {
        if (own && !own->Failure && !own->Done())
            return {own, own->Next(), false};
        own = nullptr;
        for (size_t i : Queue) {
            TChain &c = Chains[i];
            if (c.Owner < 0 && !c.Failure && !c.Done()) {
                c.Owner = self;
                own = &c;
                return {own, own->Next(), false};
            }
        }
        return Chains.empty() ? TJob{} : FromTheTop(Chains.front(), self);
    }

    // A trial made for `job` goes to its end of the chain (under Mutex); a
    // failure is kept where the records need the trial, and forgotten at
    // the top (the owner makes that trial again and meets it).
    void Finish(const TJob &job, const TTrialRecord &record, std::exception_ptr failure)
    {
        TChain &c = *job.Chain;
        if (job.FromTop) {
            c.TopBusy = false;
            // The other end may have reached the same run meanwhile.
            if (!failure && record.Low >= c.Next()) {
                c.Top.push_back(record);
                c.Join();
            }
        } else if (failure) {
            c.Failure = failure;
        } else {
            c.Records.push_back(record);
            c.Join();
        }
        Changed.notify_all();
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

    // Without workers: makes the chain's trial for `threshold` unless a
    // record covers it, and reads it.
    TTrialFigures MakeHere(TChain &chain, TQueryList &parts, int32_t threshold)
    {
        if (chain.Records.empty() || chain.Records.back().High < threshold) {
            TTrialMaker &maker = MakerHere(chain.Type, parts);
            try {
                chain.Records.push_back(maker.Make(chain.Combo, threshold));
            } catch (...) {
                // A trial that failed may have left its panel half made.
                Makers[chain.Type].reset();
                throw;
            }
        }
        return Find(chain, threshold);
    }

    void Work(int self)
    {
        TQueryList mine;
        bool copied = false;
        // One maker for each type, as on the calling thread.
        std::vector<std::unique_ptr<TTrialMaker>> makers(Stock.size());
        TChain *own = nullptr;
        for (;;) {
            TJob job;
            {
                std::lock_guard lock(Mutex);
                if (Closing)
                    return;
                job = NextJob(own, self);
                if (!job.Chain)
                    return;
            }
            TTrialRecord record;
            std::exception_ptr failure;
            try {
                if (!copied) {
                    mine = CopyRequests(Parts, !SpeedUps.TextFreeTrials);
                    copied = true;
                }
                record = MakerOf(makers, job.Chain->Type, mine).Make(job.Chain->Combo, job.Threshold);
            } catch (...) {
                // A trial that failed may have left its panel half made.
                makers[job.Chain->Type].reset();
                failure = std::current_exception();
            }
            std::lock_guard lock(Mutex);
            Finish(job, record, failure);
        }
    }

    TQueryList &Parts;
    const TQueryList &Stock;
    const TSearchSettings &Settings;
    const TSpeedUps &SpeedUps;
    std::vector<TChain> Chains; // in the order the calling thread reads them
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
