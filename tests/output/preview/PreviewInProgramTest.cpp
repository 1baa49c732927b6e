// The print preview window as the program makes it: it follows the main
// window's active tab, the materials editor and the page control's help
// topic.
#include "FormsFixture.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "Unit3.h"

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

} // namespace
