// The print preview window as the program makes it: it follows the main
// window's active tab, the materials editor and the page control's help
// topic.
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "Printer.h"
#include "ProgramPaths.h"
#include "ScriptedDialogs.h"
#include "SplashUnit.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit3.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PreviewInProgramTest : public ::testing::Test
{
protected:
    QTemporaryDir Home;
    TScriptedDialogs Answers;
    TDialogsScope Scope{Answers};

    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        qputenv("BRIVANTO_HOME", Home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
        ProgramPaths::SetProgramDir(Home.path());
        SetPrinter(TPrinter::TestPrinter());
        TSplashForm splash;
        CreateForms(splash);
        ASSERT_TRUE(Form1 && Form3 && PrintPreviewForm);
    }
    void TearDown() override
    {
        DestroyForms();
        SetPrinter(nullptr);
        ProgramPaths::SetProgramDir(QString());
        qunsetenv("BRIVANTO_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
};

TEST_F(PreviewInProgramTest, FollowsTheMainWindow)
{
    TPrintPreviewForm &preview = *PrintPreviewForm;
    Form1->PageControl1->setCurrentIndex(tabTotals);
    EXPECT_EQ(preview.Host.ActiveTab(), tabTotals);
    preview.FormShow();
    EXPECT_TRUE(preview.Panel3->isVisibleTo(&preview));
    EXPECT_FALSE(preview.CheckBox3->isEnabled());

    Form1->PageControl1->setProperty("HelpContext", 1003);
    EXPECT_EQ(preview.Host.HelpContext(), 1003);

    Form1->Busy = true;
    EXPECT_TRUE(preview.Host.Busy());
    Form1->Busy = false;

    Form3->show();
    EXPECT_TRUE(preview.Host.MaterialsEditorVisible());
    preview.FormShow();
    EXPECT_FALSE(preview.Panel3->isVisibleTo(&preview));
    Form3->hide();
    EXPECT_FALSE(preview.Host.MaterialsEditorVisible());
}

} // namespace
