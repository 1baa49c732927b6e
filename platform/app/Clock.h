#pragma once
// Time and timers behind one seam. The program runs on the system clock,
// whose timers are QTimers of the message loop; tests install a manual clock
// and move its time forward themselves, which fires the timers that fall due
// in order, without waiting.

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class TTimer;

class TClock
{
public:
    virtual ~TClock() = default;
    // Milliseconds on a steady scale (only differences mean anything). The
    // system clock's moves in the kernel's ticks (a few milliseconds): what
    // is asked of it is whether some milliseconds have passed, a hundred
    // thousand times in a run, where a precise reading costs seven times
    // as much.
    virtual qint64 NowMs() const = 0;
    // The local date and time.
    virtual QDateTime CurrentDateTime() const = 0;

protected:
    friend class TTimer;
    // Fires `timer` every `intervalMs` until disarmed; arming again restarts.
    virtual void Arm(TTimer *timer, int intervalMs) = 0;
    virtual void Disarm(TTimer *timer) = 0;
    static void Fire(TTimer *timer);
};

class TSystemClock : public TClock
{
public:
    TSystemClock();
    ~TSystemClock() override;
    qint64 NowMs() const override;
    QDateTime CurrentDateTime() const override;

protected:
    void Arm(TTimer *timer, int intervalMs) override;
    void Disarm(TTimer *timer) override;

private:
    std::map<TTimer *, QTimer *> m_timers;
};

class TManualClock : public TClock
{
public:
    explicit TManualClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    qint64 NowMs() const override { return m_now; }
    QDateTime CurrentDateTime() const override { return m_start.addMSecs(m_now); }
    // Moves time on by `ms`, firing every timer that falls due on the way,
    // earliest first (timers due at the same moment in the order armed).
    void Advance(qint64 ms);
    int ArmedCount() const { return int(m_armed.size()); }

protected:
    void Arm(TTimer *timer, int intervalMs) override;
    void Disarm(TTimer *timer) override;

private:
    struct Armed
    {
        TTimer *Timer;
        qint64 Due;
        int Interval;
        quint64 Order;
    };
    QDateTime m_start;
    qint64 m_now = 0;
    quint64 m_order = 0;
    std::vector<Armed> m_armed;
};

// The clock in use: the system clock unless a test installed another.
TClock &Clock();
void SetClock(TClock *clock); // not owned; nullptr = the system clock

class TClockScope
{
public:
    explicit TClockScope(TClock &clock);
    ~TClockScope();
    TClockScope(const TClockScope &) = delete;
    TClockScope &operator=(const TClockScope &) = delete;

private:
    TClock *m_previous;
};

// A timer in the manner of the desktop toolkits: it fires OnTimer every
// Interval milliseconds while Enabled; a one-shot timer disables itself
// before it fires. An Interval of 0 or less never fires. OnTimer runs inside
// the application's guard, so an exception it throws is shown, not lost.
class TTimer
{
public:
    // A timer on `clock`, or on the clock in use when it is enabled.
    explicit TTimer(TClock *clock = nullptr);
    ~TTimer();
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool OneShot() const { return m_oneShot; }
    void SetOneShot(bool oneShot) { m_oneShot = oneShot; }

    std::function<void()> OnTimer;

private:
    friend class TClock;
    void Rearm();
    void Fire();

    TClock *m_clock;
    TClock *m_armedOn = nullptr;
    int m_interval = 1000;
    bool m_enabled = false;
    bool m_oneShot = false;
};
