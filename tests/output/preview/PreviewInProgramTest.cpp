// The print preview window as the program makes it: it follows the main
// window's active tab, the materials editor and the page control's help
// topic.
#include "Cutpanel.h"
#include "FormsFixture.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "Unit1.h"
#include "Unit3.h"
#include "setari.h"

#include <QCheckBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class PreviewInProgramTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        StartForms({.Show = false});
        ASSERT_TRUE(Form1 && Form3 && PrintPreviewForm);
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

// Print on a tab builds that tab's document from the main window's data.
TEST_F(PreviewInProgramTest, BuildsTheDocumentOfTheActiveTab)
{
    TPrintPreviewForm &preview = *PrintPreviewForm;
    auto layout = std::make_unique<TCutPanel>(0, 0, 280000, 207000, 400, 1000, 1000, "Oak", "");
    layout->FreeRects.clear();
    layout->Parts.push_back(std::make_unique<TCutPart>(0, 0, 60000, 40000, 1, 0, 0, "Oak", "Door", ""));
    Form1->Layouts.push_back(std::move(layout));
    Form1->PageControl1->setCurrentIndex(tabCuttingPlan);
    SettingsForm->PanelDetails = true;
    preview.FormShow();
    ASSERT_TRUE(preview.Printout);
    ASSERT_EQ(preview.Printout->PageCount(), 1);
    bool heading = false;
    bool door = false;
    for (const TDrawOp *op : preview.Printout->Page(1).Texts()) {
        heading = heading || op->Str.startsWith("1).   ");
        door = door || op->Str == "Door";
    }
    EXPECT_TRUE(heading);
    EXPECT_TRUE(door);
    EXPECT_EQ(preview.OVPreview->OVPrintout(), preview.Printout);

    // Every other tab builds its own document, with a page of its own.
    for (int tab : {int(tabLists), int(tabTotals), int(tabStock)}) {
        Form1->PageControl1->setCurrentIndex(tab);
        preview.FormShow();
        ASSERT_TRUE(preview.Printout) << tab;
        EXPECT_EQ(preview.Printout->PageCount(), 1) << tab;
    }
    Form1->Layouts.clear();
}

} // namespace
