/*
 * Tests the application layer. Exceptions from event handlers and guarded calls become dialog
 * messages instead of escaping. The message-box title leaves Qt's application names untouched.
 * Timers driven by a manual or a system clock fire in time order. TScriptedDialogs and
 * TManualClock are installed through scope objects for each test, so dialogs are recorded rather
 * than shown, and time moves only when Advance is called.
 */
#include "Application.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Throws a standard exception for a user event so Notify's handling can be observed; other events
// go to QWidget as usual.
class TThrowingWidget : public QWidget
{
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Cannot create /data/7");
        return QWidget::event(e);
    }
};
} // namespace

TEST(Application, AnExceptionFromAHandlerIsShownAndSwallowed)
{
    TScriptedDialogs dialogs;
    TDialogsScope scope(dialogs);
    TThrowingWidget widget;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(TApplication::Notify(&widget, &event));
    // A thrown int carries no message, so Guard returns false and the second recorded dialog holds
    // the generic text; the guard that does not throw adds no dialog.
    EXPECT_FALSE(TApplication::Guard([] { throw 42; }));
    EXPECT_TRUE(TApplication::Guard([] {}));
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].Text, "Cannot create /data/7");
    EXPECT_EQ(dialogs.Requests()[0].Type, mtError);
    EXPECT_EQ(dialogs.Requests()[1].Text, "An unexpected error occurred.");
}

// The title names plain message boxes only: Qt's display name stays unset,
// so the window system shows every window's own caption as it stands.
TEST(Application, TheTitleLeavesTheWindowCaptionsAlone)
{
    const QString name = QCoreApplication::applicationName();
    const QString displayName = QGuiApplication::applicationDisplayName();
    TApplication::SetTitle("Brivanto Pro");
    EXPECT_EQ(TApplication::Title(), "Brivanto Pro");
    EXPECT_EQ(DefaultMessageTitle(mtCustom), "Brivanto Pro");
    EXPECT_EQ(QCoreApplication::applicationName(), name);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
}

TEST(ManualClock, FiresTimersInOrderAndOneShotsOnce)
{
    TManualClock clock;
    TClockScope scope(clock);
    QStringList log;
    TTimer labels;
    labels.SetInterval(1000);
    labels.SetOneShot(true);
    labels.OnTimer = [&] { log << "labels@" + QString::number(clock.NowMs()); };
    TTimer update;
    update.SetInterval(300);
    update.OnTimer = [&] { log << "update@" + QString::number(clock.NowMs()); };
    TTimer never;
    never.SetInterval(0);
    never.SetEnabled(true);
    never.OnTimer = [&] { log << "never"; };
    labels.SetEnabled(true);
    update.SetEnabled(true);
    // Time reaches 1500 ms in three steps. The repeating 300 ms timer fires five times, the
    // one-shot 1000 ms timer fires once at 1000 and disables itself, and the zero-interval timer
    // never fires.
    clock.Advance(999);
    clock.Advance(1);
    EXPECT_FALSE(labels.Enabled());
    clock.Advance(500);
    EXPECT_EQ(log.join(' '), "update@300 update@600 update@900 labels@1000 update@1200 update@1500");
    EXPECT_EQ(clock.CurrentDateTime(), QDateTime(QDate(2024, 1, 1), QTime(12, 0, 1, 500)));
}

TEST(ManualClock, HandlersMayStopOrDestroyTheirTimerAndFailuresAreShown)
{
    TScriptedDialogs dialogs;
    TDialogsScope dialogScope(dialogs);
    TManualClock clock;
    TClockScope scope(clock);
    int fired = 0;
    auto *timer = new TTimer;
    timer->SetInterval(10);
    timer->OnTimer = [&] {
        if (++fired == 2)
            delete timer;
    };
    timer->SetEnabled(true);
    TTimer failing;
    failing.SetInterval(25);
    failing.OnTimer = [] { throw std::runtime_error("boom"); };
    failing.SetEnabled(true);
    // Over 60 ms the 10 ms timer fires at 10 and 20 and deletes itself in its second handler. The
    // 25 ms timer throws at 25 and 50, and each failure becomes a dialog message, leaving only the
    // failing timer armed.
    clock.Advance(60);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(clock.ArmedCount(), 1);
    EXPECT_EQ(dialogs.Messages(), QStringList({"boom", "boom"}));
    failing.SetEnabled(false);
    EXPECT_EQ(clock.ArmedCount(), 0);
}

TEST(SystemClock, ATimerFiresInTheMessageLoop)
{
    TSystemClock clock;
    TTimer timer(&clock);
    bool fired = false;
    timer.SetInterval(1);
    timer.SetOneShot(true);
    timer.OnTimer = [&] { fired = true; };
    timer.SetEnabled(true);
    // Polls the event loop for up to 5000 rounds of at most 10 ms each, so a timer that never
    // fires fails the test instead of hanging it.
    for (int i = 0; i < 5000 && !fired; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(timer.Enabled());
}
