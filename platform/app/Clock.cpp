/*
 * Supplies the clock in use and the timers that run on it. A TTimer arms itself in Rearm, on its
 * own clock or on the one in use at that moment, and keeps that clock in m_armedOn so that
 * disarming reaches the same one. The system clock backs each armed timer with a QTimer. The
 * manual clock keeps due times and fires them as Advance moves time on. Both fire through
 * TClock::Fire, which calls TTimer::Fire.
 */
#include "Clock.h"

#include "Application.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {
TClock *g_clock = nullptr;
}

TClock &Clock()
{
    if (g_clock)
        return *g_clock;
    static TSystemClock systemClock;
    return systemClock;
}

void SetClock(TClock *clock) { g_clock = clock; }

// The clock found at construction, possibly none, is restored on destruction, so scopes nest when
// they are destroyed in reverse order.
TClockScope::TClockScope(TClock &clock) : m_previous(g_clock) { g_clock = &clock; }

TClockScope::~TClockScope() { g_clock = m_previous; }

void TClock::Fire(TTimer *timer) { timer->Fire(); }

// ---- system clock

TSystemClock::TSystemClock() = default;

TSystemClock::~TSystemClock()
{
    for (auto &entry : m_timers)
        delete entry.second;
}

qint64 TSystemClock::NowMs() const
{
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now); // cannot fail for this clock
    // For example, 5 s and 250000000 ns read as 5250 ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#else
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
#endif
}

QDateTime TSystemClock::CurrentDateTime() const { return QDateTime::currentDateTime(); }

void TSystemClock::Arm(TTimer *timer, int intervalMs)
{
    // Indexing inserts a null entry for a new timer, so only the first arm creates a QTimer; later
    // arms restart it.
    QTimer *&qtimer = m_timers[timer];
    if (!qtimer) {
        qtimer = new QTimer;
        QObject::connect(qtimer, &QTimer::timeout, [timer] { Fire(timer); });
    }
    qtimer->start(intervalMs);
}

void TSystemClock::Disarm(TTimer *timer)
{
    const auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    // The timer may be disarmed from inside its own timeout.
    it->second->stop();
    it->second->disconnect();
    it->second->deleteLater();
    m_timers.erase(it);
}

// ---- manual clock

TManualClock::TManualClock(const QDateTime &start) : m_start(start) {}

void TManualClock::Arm(TTimer *timer, int intervalMs)
{
    // A timer has at most one entry.
    Disarm(timer);
    m_armed.push_back(Armed{timer, m_now + intervalMs, intervalMs, m_order++});
}

void TManualClock::Disarm(TTimer *timer)
{
    std::erase_if(m_armed, [timer](const Armed &a) { return a.Timer == timer; });
}

void TManualClock::Advance(qint64 ms)
{
    // A negative step counts as zero. A 30 ms timer armed at 0 fires at 30, 60 and 90 in
    // Advance(100), is then due at 120, and the time ends at 100.
    const qint64 target = m_now + std::max<qint64>(0, ms);
    for (;;) {
        auto next = std::min_element(m_armed.begin(), m_armed.end(), [](const Armed &a, const Armed &b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == m_armed.end() || next->Due > target)
            break;
        m_now = next->Due;
        TTimer *timer = next->Timer;
        // Due again one interval on; a one-shot timer disarms itself as it fires.
        next->Due += next->Interval;
        next->Order = m_order++;
        // The iterator is not used after this call, because the handler may arm or disarm timers
        // and so change the list.
        Fire(timer);
    }
    m_now = target;
}

// ---- timer

TTimer::TTimer(TClock *clock) : m_clock(clock) {}

TTimer::~TTimer()
{
    if (m_armedOn)
        m_armedOn->Disarm(this);
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Rearm();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Rearm();
}

void TTimer::Rearm()
{
    if (m_armedOn) {
        m_armedOn->Disarm(this);
        m_armedOn = nullptr;
    }
    if (m_enabled && m_interval > 0) {
        m_armedOn = m_clock ? m_clock : &Clock();
        m_armedOn->Arm(this, m_interval);
    }
}

void TTimer::Fire()
{
    if (m_oneShot)
        SetEnabled(false);
    if (OnTimer) {
        // A copy: the handler may replace OnTimer or destroy this timer.
        const std::function<void()> handler = OnTimer;
        TApplication::Guard(handler);
    }
}
