#include "Gauge.h"
#include "HelpViewer.h"
#include "Shell.h"
#include "ProgressBar.h"
#include "RadioGroup.h"
#include "ScriptedDialogs.h"
#include "StatusBar.h"

#include <QApplication>
#include <QLabel>

#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(RadioGroup, ItemIndexAndClicks)
{
    TRadioGroup group;
    group.SetItems({"Along width", "Along Length", "Automatic"});
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
    group.show();
    const auto buttons = group.findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 3);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    group.SetItemIndex(7);
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItems({"Quick", "Full (slower)"});
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.Items().size(), 2);
}

TEST(StatusBar, NumberedPanels)
{
    TStatusBar bar;
    bar.SetPanelWidths({125, 200, 150});
    bar.SetPanelText(1, "Panels required: 3");
    bar.SetPanelText(5, "ignored");
    bar.SetPanelWidths({125, 200});
    EXPECT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.PanelText(1), "Panels required: 3");
    EXPECT_EQ(bar.PanelText(-1), "");
    EXPECT_EQ(bar.PanelWidth(0), 125);
}

TEST(StatusBar, TheLastPanelTakesTheRestOfTheBar)
{
    TStatusBar bar;
    bar.SetPanelWidths({125, 270, 150});
    const QString text = "Saw width: 3.2 mm   ( ~1.25 %)";
    bar.SetPanelText(2, text);
    bar.resize(900, 20);
    bar.show();
    QApplication::processEvents();
    const QList<QLabel *> panels = bar.findChildren<QLabel *>();
    ASSERT_EQ(panels.size(), 3);
    EXPECT_EQ(panels[0]->width(), 125);
    EXPECT_EQ(panels[1]->width(), 270);
    EXPECT_GE(panels[2]->contentsRect().width(), panels[2]->fontMetrics().horizontalAdvance(text));
    EXPECT_GT(panels[2]->width(), 150);
    EXPECT_EQ(bar.PanelWidth(2), 150);
    // Never narrower than its width.
    bar.resize(300, 20);
    QApplication::processEvents();
    EXPECT_GE(panels[2]->width(), 150);
}

TEST(Gauge, ProgressStaysInRange)
{
    TGauge gauge;
    struct Case { int Min, Max, Progress, Kept, Percent; };
    const Case cases[] = {{0, 100, 85, 85, 85}, {0, 100, 130, 100, 100}, {10, 20, 15, 15, 50}, {5, 5, 9, 5, 0}};
    for (const Case &c : cases) {
        gauge.SetRange(c.Min, c.Max);
        gauge.SetProgress(c.Progress);
        EXPECT_EQ(gauge.Progress(), c.Kept);
        EXPECT_EQ(gauge.PercentDone(), c.Percent);
    }
}

TEST(ProgressBar, PositionAtOnceOnScreenWithinAFrame)
{
    TProgressBar bar;
    bar.setTextVisible(false);
    bar.SetRange(0, 100);
    bar.show();
    std::vector<int> told;
    QObject::connect(&bar, &TProgressBar::PositionChanged, [&](int p) { told.push_back(p); });

    // Every change is told at once, within the range, and only once.
    for (const int p : {1, 2, 2, 3, 250, -4})
        bar.SetPosition(p);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 100, 0}));
    EXPECT_EQ(bar.Position(), 0);

    // The bar on screen catches up with the last position.
    bar.SetPosition(57);
    QElapsedTimer waited;
    waited.start();
    while (bar.value() != 57 && waited.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_EQ(bar.value(), 57);

    // A new range takes the position into it.
    bar.SetRange(0, 40);
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(told.back(), 40);
}

TEST(HelpViewer, MissingFileReportAndTopics)
{
    TScriptedDialogs dialogs;
    TDialogsScope scope(dialogs);
    QTemporaryDir dir;
    const QString path = dir.filePath("brivanto.chm");
    TShellRecorder shell;
    const std::vector<QUrl> &opened = shell.Opened();
    THelpViewer help(path);

    EXPECT_FALSE(help.ReportIfMissing());
    EXPECT_EQ(dialogs.Messages(), QStringList({"Help file not found\n" + path}));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(help.ReportIfMissing());
    EXPECT_TRUE(help.ShowTopic(1003));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), path);
    EXPECT_EQ(opened[0].fragment(), "1003");

    shell.SetResult(false);
    EXPECT_FALSE(help.ShowTopic(1000));
    EXPECT_EQ(dialogs.Messages().size(), 2);
}
