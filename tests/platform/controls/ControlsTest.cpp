#include "Colors.h"
#include "Gauge.h"
#include "ProgressBar.h"
#include "RadioGroup.h"
#include "ScriptedDialogs.h"
#include "StatusBar.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QLabel>

#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

TEST(Gauge, ItsTextCanBeReadOnBothColours)
{
    // Green over white, as the update window has it, and over a dark
    // background: each half of the text in a colour of its own.
    for (const QColor &back : {QColor(Qt::white), QColor(0x3f, 0x3f, 0x36)}) {
        TGauge gauge;
        gauge.resize(200, 40);
        gauge.SetForeColor(QColor(0, 128, 0));
        gauge.SetBackColor(back);
        gauge.SetProgress(50);
        QFont big = gauge.font();
        big.setPixelSize(30);
        gauge.setFont(big);
        const QImage image = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto bestContrast = [&](int from, int to, const QColor &on) {
            double best = 1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = from; x < to; ++x)
                    best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), on));
            return best;
        };
        // "50%" is centred: its first digits over the green, its sign over the rest.
        EXPECT_GE(bestContrast(0, 100, gauge.ForeColor()), kMinTextContrast) << back.name().toStdString();
        EXPECT_GE(bestContrast(100, 200, back), kMinTextContrast) << back.name().toStdString();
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

    // Shown again, as a new run shows it before setting it up, the bar
    // shows the new position at its first paint, not the old one.
    bar.hide();
    bar.show();
    bar.SetRange(0, 250);
    bar.SetPosition(0);
    EXPECT_EQ(bar.value(), 0);
    QTest::qWait(1); // painted
    bar.SetPosition(3);
    bar.SetPosition(5);
    EXPECT_EQ(bar.Position(), 5);
    QElapsedTimer shown;
    shown.start();
    while (bar.value() != 5 && shown.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_EQ(bar.value(), 5);
}

namespace {

// The largest difference of two pictures of one size in any channel of any
// pixel; 256 for pictures of different sizes.
int LargestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace

// The bars a run shows empty or full first look as the style draws them
// (but for the rounding of a few edge pixels, laid over their background
// as one picture), also after their colours or text change; a bar in
// between is the style's own.
TEST(ProgressBar, EmptyAndFullBarsLookAsTheStyleDrawsThem)
{
    QWidget window;
    window.resize(520, 120);
    auto *bar = new TProgressBar(&window);
    auto *plain = new QProgressBar(&window);
    for (QProgressBar *b : {static_cast<QProgressBar *>(bar), plain}) {
        b->setGeometry(12, b == plain ? 64 : 16, 472, 22);
        b->setTextVisible(false);
        b->setRange(0, 100);
    }
    window.show();
    const auto same = [&](int value, const char *what) {
        bar->SetPosition(value);
        bar->setValue(value); // on screen at once
        plain->setValue(value);
        for (int time = 0; time < 2; ++time) // drawn, then from the picture
            EXPECT_LE(LargestDifference(bar->grab().toImage(), plain->grab().toImage()), 1) << what << " " << value;
    };
    for (const int value : {0, 100, 37, 0})
        same(value, "default colours");
    QPalette red = window.palette();
    red.setColor(QPalette::Highlight, Qt::red);
    red.setColor(QPalette::Window, Qt::darkGreen);
    window.setPalette(red);
    for (const int value : {0, 100})
        same(value, "new colours");
    bar->setTextVisible(true);
    plain->setTextVisible(true);
    for (const int value : {0, 100})
        same(value, "with its text");
}
