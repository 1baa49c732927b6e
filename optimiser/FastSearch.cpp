// The search of one step with its exact speed-ups. The comparison of the
// trials, the type choice, the callbacks and Stop are those of the literal
// search, in the same order; only where the figures of a trial come from
// differs: a trial made for an earlier threshold with the same outcome of
// every stop test, a trial with turning that cannot turn anything, or a
// trial made on a worker thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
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

    // The two makers fill the same requests, one after the other.
    void ShareIndex(TTrialMaker &other) { Panel->ShareIndex(*other.Panel); }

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

// Polls `done` until it holds or `micros` have passed; true when it held.
template <class TDone> bool SpinFor(int micros, const TDone &done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return done();
    }
}

// Worker threads kept for the whole program: a step lasts from well under a
// millisecond to seconds, too short to start threads for each one. The
// caller never waits for them: what a worker has not made, the caller
// makes itself, so a step ends without waiting for a trial a worker still
// makes, and that worker joins the next step when it is done.
class TWorkerPool {
public:
    // How long a worker that has finished looks for new work before it
    // sleeps: steps follow one another within a fraction of a
    // millisecond, less than a sleeping thread takes to be woken.
    static constexpr int SpinMicros = 1000;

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

    // Has `count` workers run `work` once each, with the worker's number
    // from 0, as soon as each is free; work not yet begun is replaced.
    void Start(int count, std::function<void(int)> work)
    {
        std::lock_guard lock(Mutex);
        while (static_cast<int>(Threads.size()) < count)
            Threads.emplace_back([this, id = static_cast<int>(Threads.size())] { Serve(id); });
        Work = std::move(work);
        Wanted = count;
        Round.fetch_add(1);
        Wake.notify_all();
    }

private:
    void Serve(int id)
    {
        uint64_t seen = 0;
        for (;;) {
            SpinFor(SpinMicros, [&] { return Quit.load() || Round.load() != seen; });
            std::unique_lock lock(Mutex);
            Wake.wait(lock, [&] { return Quit.load() || Round.load() != seen; });
            if (Quit.load())
                return;
            seen = Round.load();
            if (id >= Wanted)
                continue;
            std::function<void(int)> work = Work;
            lock.unlock();
            work(id);
            work = nullptr; // what the work holds goes outside the lock
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake;
    std::vector<std::thread> Threads;
    std::function<void(int)> Work;
    int Wanted = 0;
    // Changed under Mutex; read without it while a worker polls.
    std::atomic<uint64_t> Round{0};
    std::atomic<bool> Quit{false};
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
    // Room for every threshold is kept from the start, so that the calling
    // thread reads the records below Covered without the lock while other
    // threads add to them.
    std::vector<TTrialRecord> Records;
    std::atomic<int32_t> Covered{0}; // the last High, stored once the record is in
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

    // After a record has been added: where the two ends meet, the top's
    // records follow the others.
    void Join()
    {
        if (!Top.empty() && Next() >= Top.back().Low) {
            for (auto top = Top.rbegin(); top != Top.rend(); ++top)
                if (top->Low >= Next())
                    Records.push_back(*top);
            Top.clear();
        }
        Covered.store(Next() - 1, std::memory_order_release);
    }
};

// One trial for a thread to make.
struct TJob {
    TChain *Chain = nullptr;
    int32_t Threshold = 0;
    bool FromTop = false;
};

// What the calling thread and the workers of one step share. It lives as
// long as the last of them needs it: a worker may finish a trial after the
// step has ended (the trial is not read then). The requests and the stock
// list are the caller's and are read under Mutex only while the step is
// not Closing.
struct TStepShare {
    static constexpr int Caller = 0; // the calling thread's number as an owner

    TSearchSettings Settings;
    TSpeedUps SpeedUps;
    const TQueryList *Parts = nullptr;
    const TQueryList *Stock = nullptr;
    size_t Types = 0; // in the stock list
    std::vector<TChain> Chains; // in the order the calling thread reads them
    std::vector<size_t> Queue;  // the order in which workers take chains
    std::mutex Mutex;
    std::atomic<uint64_t> Finished{0}; // trials finished, for a caller that polls
    bool Closing = false;
    // Workers reading the caller's lists outside Mutex; the step does not
    // end while there are any.
    std::atomic<int> Reading{0};

    TStepShare(const TSearchSettings &settings, const TSpeedUps &speedUps) : Settings(settings), SpeedUps(speedUps) {}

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

    // A worker's next trial (under Mutex): of its chain while it owns it,
    // else of the next chain of Queue no thread owns, else from the top of
    // another's.
    TJob NextJob(TChain *&own, int self)
    {
        if (own && own->Owner == self && !own->Failure && !own->Done())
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

    // A trial made for `job` goes to its end of the chain unless the other
    // end, or another thread, has made it meanwhile (under Mutex); a failure
    // is kept where the records need the trial, and forgotten at the top
    // (the owner makes that trial again and meets it).
    void Finish(const TJob &job, const TTrialRecord &record, std::exception_ptr failure)
    {
        TChain &c = *job.Chain;
        if (job.FromTop) {
            c.TopBusy = false;
            if (!failure && record.Low >= c.Next()) {
                c.Top.push_back(record);
                c.Join();
            }
        } else if (job.Threshold < c.Next()) {
            // Known already.
        } else if (failure) {
            c.Failure = failure;
        } else {
            c.Records.push_back(record);
            c.Join();
        }
        Finished.fetch_add(1);
    }
};

// The makers of one thread, one for each stock type, made at first use.
class TMakers {
public:
    explicit TMakers(size_t types) : Makers(types) {}

    TTrialMaker *Find(size_t type) const { return Makers[type].get(); }
    // Reads the stock list.
    TTrialMaker &Of(size_t type, const TQueryList &stock, TQueryList &parts, const TSearchSettings &settings,
                    const TSpeedUps &speedUps)
    {
        std::unique_ptr<TTrialMaker> &maker = Makers[type];
        if (!maker) {
            maker = std::make_unique<TTrialMaker>(*stock[type], parts, settings, speedUps);
            // One index of the requests for all the makers of a thread.
            for (const auto &other : Makers)
                if (other && other != maker) {
                    maker->ShareIndex(*other);
                    break;
                }
        }
        return *maker;
    }
    // A trial that failed may have left its panel half made.
    void Forget(size_t type) { Makers[type].reset(); }

private:
    std::vector<std::unique_ptr<TTrialMaker>> Makers;
};

// Where the calling thread gets the figures of a trial. Workers take the
// chains no thread owns yet in the order of Queue; the calling thread owns
// a chain it asks for that no worker has taken, and while a worker makes
// the trial it asks for it makes trials it will be asked for later, helps
// from the top, and at last takes the chain over rather than wait.
class TTrialSource {
public:
    TTrialSource(TQueryList &parts, const TQueryList &stock, const TSearchSettings &settings,
                 const TSpeedUps &speedUps, const std::vector<bool> &tried, const int (&alias)[MaxCombos],
                 int combos)
        : Parts(parts), Stock(stock), S(std::make_shared<TStepShare>(settings, speedUps)), Makers(stock.size())
    {
        S->Parts = &parts;
        S->Stock = &stock;
        S->Types = stock.size();
        std::vector<TChain> &chains = S->Chains;
        size_t count = 0;
        for (size_t s = 0; s < stock.size(); ++s)
            if (tried[s])
                for (int c = 0; c < combos; ++c)
                    count += alias[c] == c;
        chains = std::vector<TChain>(count);
        size_t at = 0;
        for (size_t s = 0; s < stock.size(); ++s)
            if (tried[s])
                for (int c = 0; c < combos; ++c)
                    if (alias[c] == c) {
                        TChain &chain = chains[at++];
                        chain.Type = s;
                        chain.Combo = c;
                        chain.Records.reserve(LastThreshold - FirstThreshold + 1);
                    }
        Index.assign(stock.size() * MaxCombos, -1);
        for (size_t i = 0; i < chains.size(); ++i)
            Index[chains[i].Type * MaxCombos + chains[i].Combo] = static_cast<int>(i);
        // Workers take the chains of each type from the last combination
        // (the extended ones, the dearest) while the calling thread asks
        // from the first: the dear ones start at once.
        for (size_t i = 0; i < chains.size();) {
            size_t end = i;
            while (end < chains.size() && chains[end].Type == chains[i].Type)
                ++end;
            for (size_t j = end; j > i; --j)
                S->Queue.push_back(j - 1);
            i = end;
        }
        for (int c = 0; c < MaxCombos; ++c)
            Alias[c] = alias[c];

        int threads = speedUps.Threads;
        if (threads <= 0)
            threads = UsableCores();
        // The calling thread makes trials too; a single chain is shared
        // from its two ends.
        const int workers = std::min<int>(threads - 1, std::max<int>(1, static_cast<int>(chains.size()) - 1));
        if (workers >= 1 && !chains.empty()) {
            // Trials change quantities for their length: the calling thread
            // fills its own copy too while workers read the requests.
            Own = CopyRequests(Parts, !S->SpeedUps.TextFreeTrials);
            Pooled = true;
            TWorkerPool::Shared().Start(workers, [share = S](int id) { Work(*share, id + 1); });
        }
    }

    ~TTrialSource()
    {
        if (!Pooled)
            return;
        // Workers still at a trial finish it on their own; one that reads
        // the requests or the stock list is waited for.
        {
            std::lock_guard lock(S->Mutex);
            S->Closing = true;
        }
        while (S->Reading.load() != 0)
            SpinFor(TakeOverMicros, [&] { return S->Reading.load() == 0; });
    }

    TTrialFigures Get(size_t type, int combo, int32_t threshold)
    {
        TChain &chain = S->Chains[static_cast<size_t>(Index[type * MaxCombos + Alias[combo]])];
        if (!Pooled)
            return MakeHere(chain, threshold);
        // Most trials asked for are made already (a trial covers a run of
        // thresholds): those are read without the lock.
        if (chain.Covered.load(std::memory_order_acquire) >= threshold)
            return Find(chain, threshold);
        std::unique_lock lock(S->Mutex);
        for (;;) {
            if (chain.Covered.load(std::memory_order_relaxed) >= threshold)
                break;
            if (chain.Failure)
                std::rethrow_exception(chain.Failure);
            if (chain.Done())
                throw std::logic_error("search: a trial was asked for after its chain ended");
            if (chain.Owner < 0)
                chain.Owner = TStepShare::Caller;
            // Rather than wait for a worker, the calling thread makes trials
            // it will be asked for later (a trial gives the same figures
            // whenever it is made).
            TJob job = chain.Owner == TStepShare::Caller ? TJob{&chain, chain.Next(), false}
                                                         : WhileWaiting(type, chain);
            if (!job.Chain) {
                // Nothing else left: a moment for the worker's trial, which
                // is usually almost made; then the chain is taken over (a
                // worker that was held up makes its trial in vain).
                const uint64_t finished = S->Finished.load();
                lock.unlock();
                const bool moved = SpinFor(TakeOverMicros, [&] { return S->Finished.load() != finished; });
                lock.lock();
                if (moved)
                    continue;
                chain.Owner = TStepShare::Caller;
                continue;
            }
            lock.unlock();
            TTrialRecord record;
            std::exception_ptr failure;
            try {
                record = MakerHere(job.Chain->Type).Make(job.Chain->Combo, job.Threshold);
            } catch (...) {
                Makers.Forget(job.Chain->Type);
                failure = std::current_exception();
            }
            lock.lock();
            S->Finish(job, record, failure);
        }
        return Find(chain, threshold);
    }

    // Stop during `type`: its remaining thresholds and those of the types
    // before it are no longer wanted, the later types need threshold 1 only.
    void Stop(size_t type)
    {
        std::unique_lock lock(S->Mutex, std::defer_lock);
        if (Pooled)
            lock.lock();
        for (TChain &c : S->Chains)
            c.Limit = c.Type <= type ? 0 : std::min(c.Limit, FirstThreshold);
    }

private:
    // How long the calling thread gives a worker's trial before it makes
    // the trial itself.
    static constexpr int TakeOverMicros = 100;

    // Reads through the records' storage, which never moves, so that other
    // threads may add records meanwhile.
    static TTrialFigures Find(TChain &chain, int32_t threshold)
    {
        const TTrialRecord *records = chain.Records.data();
        while (records[chain.Cursor].High < threshold)
            ++chain.Cursor;
        return records[chain.Cursor].Figures;
    }

    // What the calling thread makes while a worker makes the trial it asked
    // for (under Mutex): the next trial of its own chains, or of those no
    // thread has taken yet, the first in the order it asks for them from
    // `type` on; else a trial of the chain it waits for, or of another
    // worker's chain, from the top.
    TJob WhileWaiting(size_t type, TChain &waited)
    {
        for (TChain &c : S->Chains) {
            if (c.Type < type || c.Failure || c.Done() || (c.Owner >= 0 && c.Owner != TStepShare::Caller))
                continue;
            c.Owner = TStepShare::Caller;
            return {&c, c.Next(), false};
        }
        return S->FromTheTop(waited, TStepShare::Caller);
    }

    TTrialMaker &MakerHere(size_t type)
    {
        return Makers.Of(type, Stock, Pooled ? Own : Parts, S->Settings, S->SpeedUps);
    }

    // Without workers: makes the chain's trial for `threshold` unless a
    // record covers it, and reads it.
    TTrialFigures MakeHere(TChain &chain, int32_t threshold)
    {
        if (chain.Records.empty() || chain.Records.back().High < threshold) {
            TTrialMaker &maker = MakerHere(chain.Type);
            try {
                chain.Records.push_back(maker.Make(chain.Combo, threshold));
            } catch (...) {
                Makers.Forget(chain.Type);
                throw;
            }
        }
        return Find(chain, threshold);
    }

    static void Work(TStepShare &s, int self)
    {
        TQueryList mine;
        bool copied = false;
        TMakers makers(s.Types);
        TChain *own = nullptr;
        TJob done;
        TTrialRecord record;
        std::exception_ptr failure;
        for (;;) {
            TJob job;
            TTrialMaker *maker = nullptr;
            bool reads = false;
            {
                std::lock_guard lock(s.Mutex);
                // The trial made goes in and the next is chosen under one lock.
                if (done.Chain)
                    s.Finish(done, record, failure);
                failure = nullptr;
                if (s.Closing)
                    return;
                job = s.NextJob(own, self);
                if (!job.Chain)
                    return;
                maker = makers.Find(job.Chain->Type);
                if (!copied || !maker) {
                    // The caller's lists are read while the step lasts.
                    reads = true;
                    s.Reading.fetch_add(1);
                }
            }
            if (reads) {
                try {
                    if (!copied) {
                        mine = CopyRequests(*s.Parts, !s.SpeedUps.TextFreeTrials);
                        copied = true;
                    }
                    maker = &makers.Of(job.Chain->Type, *s.Stock, mine, s.Settings, s.SpeedUps);
                } catch (...) {
                    maker = nullptr;
                    failure = std::current_exception();
                }
                s.Reading.fetch_sub(1);
            }
            record = {};
            if (maker) {
                try {
                    record = maker->Make(job.Chain->Combo, job.Threshold);
                } catch (...) {
                    makers.Forget(job.Chain->Type);
                    failure = std::current_exception();
                }
            }
            done = job;
        }
    }

    TQueryList &Parts;
    const TQueryList &Stock;
    std::shared_ptr<TStepShare> S;
    std::vector<int> Index;
    int Alias[MaxCombos];
    // The calling thread's own trials.
    TQueryList Own;
    TMakers Makers;
    bool Pooled = false;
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
