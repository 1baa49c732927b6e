// No window opens larger than the screen or out of its reach: the print
// preview is maximised onto the screen's available area, and the windows
// whose bounds come back from the registry (the main window, the stock
// picker, the materials editor) are moved and shrunk onto the screen when
// the values were saved on a larger screen or on one no longer attached.

#include "FormsFixture.h"

#include "PrintPreviewUnit.h"
#include "Unit3.h"
#include "Unit4.h"
#include "UserRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

namespace {

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string Bounds(const QRect &r)
{
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x' +
           std::to_string(r.height());
}

class WindowBoundsTest : public TFormsFixture
{
};

TEST_F(WindowBoundsTest, ThePrintPreviewIsMaximisedOntoTheAvailableArea)
{
    StartForms({.Show = false});
    // Its tool bar asks for more than this screen's width on one line.
    ASSERT_GT(PrintPreviewForm->ToolBar6->sizeHint().width(), 0);
    for (int tab : {int(tabCuttingPlan), int(tabLists)}) {
        Form1->PageControl1->setCurrentIndex(tab);
        PrintPreviewForm->show();
        QApplication::processEvents();
        EXPECT_TRUE(PrintPreviewForm->windowState() & Qt::WindowMaximized);
        const QRect frame = PrintPreviewForm->frameGeometry();
        EXPECT_TRUE(Screen().contains(frame)) << Bounds(frame) << " on " << Bounds(Screen());
        // It fills the area: no more than a frame's width is left over.
        EXPECT_GE(frame.width(), Screen().width() - 8) << Bounds(frame);
        EXPECT_GE(frame.height(), Screen().height() - 8) << Bounds(frame);
        EXPECT_LE(PrintPreviewForm->minimumSizeHint().width(), Screen().width());
        PrintPreviewForm->reject();
        QApplication::processEvents();
    }
}

TEST_F(WindowBoundsTest, BoundsSavedOnALargerScreenAreKeptOnThisOne)
{
    const QRect screen = Screen();
    {
        TUserRegistry reg;
        for (const auto &[left, top, width, height] :
             {std::tuple{RegistryValue::StockLeft, RegistryValue::StockTop, RegistryValue::StockWidth,
                         RegistryValue::StockHeight},
              std::tuple{RegistryValue::MaterialsLeft, RegistryValue::MaterialsTop, RegistryValue::MaterialsWidth,
                         RegistryValue::MaterialsHeight},
              std::tuple{RegistryValue::Left, RegistryValue::Top, RegistryValue::Width, RegistryValue::Height}}) {
            reg.WriteInteger(left, screen.width() + 900);
            reg.WriteInteger(top, screen.height() + 400);
            reg.WriteInteger(width, screen.width() + 600);
            reg.WriteInteger(height, screen.height() + 300);
        }
        ASSERT_TRUE(reg.Save());
    }
    StartForms({.Show = false});
    for (QWidget *window : std::initializer_list<QWidget *>{Form1, Form4, Form3}) {
        EXPECT_TRUE(screen.contains(QRect(window->pos(), window->size())))
            << window->objectName().toStdString() << ' ' << Bounds(QRect(window->pos(), window->size()));
    }
    for (QWidget *window : std::initializer_list<QWidget *>{Form4, Form3}) {
        window->show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->objectName().toStdString() << ' ' << Bounds(window->frameGeometry());
        window->hide();
    }
}

TEST_F(WindowBoundsTest, BoundsThatFitStayAsSaved)
{
    {
        TUserRegistry reg;
        reg.WriteInteger(RegistryValue::StockLeft, 40);
        reg.WriteInteger(RegistryValue::StockTop, 30);
        reg.WriteInteger(RegistryValue::StockWidth, 500);
        reg.WriteInteger(RegistryValue::StockHeight, 400);
        ASSERT_TRUE(reg.Save());
    }
    StartForms({.Show = false});
    EXPECT_EQ(QRect(Form4->pos(), Form4->size()), QRect(40, 30, 500, 400));
}

} // namespace
