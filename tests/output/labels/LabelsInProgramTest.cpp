// Label generation in the running program: the progress window after one
// second only, the window closed to everything but Stop while it runs, and
// a stop that keeps the labels built so far.

#include "FormsFixture.h"

#include "CellGrid.h"
#include "Clock.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "ProgressBar.h"
#include "ProgressUnit.h"
#include "StatusBar.h"
#include "Unit2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int Mm = 100;

std::unique_ptr<TCutPanel> Layout(int count, int parts, const std::string &code = "")
{
    auto p = std::make_unique<TCutPanel>(0, 0, 2800 * Mm, 2070 * Mm, 400, 0, 0, "MDF", "");
    p->FreeRects.clear();
    p->Count = count;
    for (int i = 1; i <= parts; ++i)
        p->Parts.push_back(std::make_unique<TCutPart>(0, 0, 300 * Mm, 200 * Mm, i, 0, 0, "MDF", "door", code));
    return p;
}

class LabelsInProgramTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        StartForms({.Size = {1200, 800}});
    }

    // A plan of `labels` part labels (one layout cut that often with one part).
    static void Plan(int labels, const std::string &code = "")
    {
        Form1->Layouts.clear();
        Form1->Layouts.push_back(Layout(labels, 1, code));
        Form1->UpdateToolbarState();
    }

    static void ShowLabelsTab()
    {
        Form1->PageControl1->setCurrentWidget(Form1->TabSheet4);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(LabelsInProgramTest, TheProgressWindowShowsAfterOneSecondAndNothingButStopReachesTheWindowMeanwhile)
{
    TManualClock clock;
    const TClockScope scope(clock);
    Plan(3);
    ShowLabelsTab();
    ASSERT_FALSE(Form1->BitBtn2->testAttribute(Qt::WA_ForceDisabled));

    struct
    {
        bool Before = true, After = false, Commands = true, Closed = true, Generating = false;
        size_t Nested = 99;
    } seen;
    QTimer::singleShot(0, [&] {
        seen.Generating = Form1->GeneratingLabels;
        clock.Advance(999);
        seen.Before = ProgressForm->isVisible();
        clock.Advance(2);
        seen.After = ProgressForm->isVisible();
        // A click and F7 go nowhere; the tab stays where it is.
        const bool before = Form1->CheckBox1->isChecked();
        QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
        QTest::keyClick(Form1, Qt::Key_F7);
        seen.Commands = Form1->CheckBox1->isChecked() != before || !Answers.Messages().isEmpty() ||
                        Form1->PageControl1->currentWidget() != Form1->TabSheet4;
        seen.Closed = Form1->close();
        // A nested generation or option click returns at once.
        Form1->GenerateLabels();
        Form1->CheckBox1Click();
        seen.Nested = Form1->LabelList.size();
    });
    Form1->GenerateLabels();

    EXPECT_TRUE(seen.Generating);
    EXPECT_FALSE(seen.Before);
    EXPECT_TRUE(seen.After);
    EXPECT_FALSE(seen.Commands);
    EXPECT_FALSE(seen.Closed);
    EXPECT_EQ(seen.Nested, 0u); // the lists were not built under the walk
    EXPECT_EQ(Form1->LabelList.size(), 3u);
    // Everything back.
    EXPECT_FALSE(Form1->GeneratingLabels);
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_FALSE(Form1->TimerLabels.Enabled());
    EXPECT_TRUE(Form1->PageControl1->isEnabled());
    EXPECT_TRUE(Form1->TimerUpdate.Enabled());
    EXPECT_NE(Form1->cursor().shape(), Qt::WaitCursor);
    Answers.Clear(); // the busy question of the refused close

    // A quick generation never shows the window.
    Form1->GenerateLabels();
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_FALSE(Form1->TimerLabels.Enabled());
    // The timers armed on the test's clock go before it does.
    DestroyForms();
}

TEST_F(LabelsInProgramTest, StopDuringGenerationKeepsThePartialLayoutList)
{
    Plan(0);
    Form1->Layouts.clear();
    for (int i = 0; i < 5; ++i)
        Form1->Layouts.push_back(Layout(1, 2));
    int steps = 0;
    QObject::connect(ProgressForm->ProgressBar2, &TProgressBar::PositionChanged, [&](int value) {
        if (value == 2 && steps++ == 0)
            ProgressForm->BitBtn1Click();
    });
    Form1->GenerateLabels();
    EXPECT_EQ(Form1->LabelList.size(), 4u);
    EXPECT_TRUE(Form1->StopRequested);
}
