#include "FlowLayout.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(WindowFit, ADesignedSizeGrowsToItsContentsWithinTheScreen)
{
    const QSize designed(497, 487);
    const struct
    {
        QSize Needed;
        QSize Available;
        QSize Expected;
    } cases[] = {
        {{300, 200}, {1280, 1024}, {497, 487}}, // the designed size is the least
        {{560, 470}, {1280, 1024}, {560, 487}}, // wider for the texts
        {{560, 530}, {1280, 1024}, {560, 530}},
        {{900, 700}, {853, 683}, {853, 683}},   // never past the screen
        {{300, 200}, {400, 300}, {400, 300}},   // a screen smaller than the design
        {{560, 530}, {}, {560, 530}},           // no screen known
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowFit::GrownSize(designed, c.Needed, c.Available), c.Expected) << c.Needed.width();
}

TEST(WindowFit, BoundsAreMovedAndShrunkOntoTheScreen)
{
    const QRect screen(0, 0, 853, 683);
    const QSize least(200, 150);
    const struct
    {
        QRect Bounds;
        QRect Expected;
    } cases[] = {
        {{15, 15, 600, 400}, {15, 15, 600, 400}},      // already on it
        {{15, 15, 913, 700}, {0, 0, 853, 683}},        // larger than the screen
        {{1500, 900, 600, 400}, {253, 283, 600, 400}}, // saved on a larger screen
        {{-2000, -50, 600, 400}, {0, 0, 600, 400}},    // on a screen no longer attached
        {{700, 600, 600, 400}, {253, 283, 600, 400}},  // past the right and bottom edges
        {{10, 10, 50, 40}, {10, 10, 200, 150}},        // too small to be reached
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowFit::OnScreen(c.Bounds, screen, least), c.Expected) << c.Bounds.x() << ',' << c.Bounds.y();
    // On a screen offset from the origin, and on one smaller than `least`.
    EXPECT_EQ(WindowFit::OnScreen({0, 0, 600, 400}, {1280, 24, 1024, 744}, least), QRect(1280, 24, 600, 400));
    EXPECT_EQ(WindowFit::OnScreen({0, 0, 50, 50}, {0, 0, 120, 100}, least), QRect(0, 0, 120, 100));
}

TEST(WindowFit, AFixedWindowKeepsItsDesignedSizeAndGrowsForALongerText)
{
    QDialog window;
    window.setFixedSize(200, 80);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Short"), &window);
    layout->addWidget(label);
    WindowFit::KeepFitted(&window, QSize(200, 80));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(200, 80));

    // A caption changed while the window is open.
    label->setText(QString(60, QLatin1Char('W')));
    QApplication::processEvents();
    const int need = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_GE(label->width(), std::min(need, window.width()));
    EXPECT_GT(window.width(), 200);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.width(), screen.width());

    // Short again: back to the designed size, never below it.
    label->setText(QStringLiteral("Short"));
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(200, 80));
}

TEST(WindowFit, AMaximisedWindowTakesTheAvailableArea)
{
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Preview"), &window));
    WindowFit::Maximize(&window);
    window.show();
    QApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    // The frame the system draws round it included.
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().width() << 'x' << window.frameGeometry().height();
    EXPECT_EQ(window.frameGeometry().size(), screen.size());
}

TEST(FlowLayout, ItemsGoOnInANewLineWhereTheRowIsTooNarrow)
{
    QWidget bar;
    auto *flow = new TFlowLayout(&bar);
    flow->setContentsMargins(2, 2, 2, 2);
    flow->setSpacing(4);
    std::vector<QToolButton *> buttons;
    for (int i = 0; i < 6; ++i) {
        auto *b = new QToolButton(&bar);
        b->setFixedSize(30, 24);
        flow->addWidget(b);
        buttons.push_back(b);
    }
    auto *wide = new QLabel(QStringLiteral("A longer option text"), &bar);
    wide->setFixedSize(150, 20);
    flow->addWidget(wide);

    // One line: the widths and the gaps, and the margins.
    const int oneLine = 6 * 30 + 150 + 6 * 4 + 4;
    EXPECT_EQ(flow->sizeHint(), QSize(oneLine, 24 + 4));
    // At least as wide as the widest item.
    EXPECT_EQ(flow->minimumSize(), QSize(150 + 4, 24 + 4));
    EXPECT_EQ(flow->heightForWidth(oneLine), 28);

    bar.resize(oneLine, flow->heightForWidth(oneLine));
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(flow->LineCount(), 1);
    EXPECT_EQ(buttons[1]->geometry(), QRect(2 + 34, 2, 30, 24));
    // Centred in the height of its line.
    EXPECT_EQ(wide->geometry(), QRect(2 + 6 * 34, 4, 150, 20));

    // Too narrow for the label: it starts the second line.
    const int narrow = 6 * 30 + 5 * 4 + 4 + 20;
    EXPECT_EQ(flow->heightForWidth(narrow), 2 + 24 + 4 + 20 + 2);
    bar.resize(narrow, flow->heightForWidth(narrow));
    QApplication::processEvents();
    EXPECT_EQ(flow->LineCount(), 2);
    EXPECT_EQ(wide->geometry(), QRect(2, 2 + 24 + 4, 150, 20));

    // A hidden item takes no room.
    wide->hide();
    QApplication::processEvents();
    EXPECT_EQ(flow->heightForWidth(narrow), 28);
}
