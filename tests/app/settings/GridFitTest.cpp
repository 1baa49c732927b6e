// Every grid follows the screen font and the language at once: its rows,
// the header row included, are high enough for a line of the font, and its
// columns wide enough for their titles.

#include "../lists/ListsTestSupport.h"

#include "IniFile.h"
#include "LangUnit.h"
#include "ProgramPaths.h"
#include "Unit3.h"

#include <QDir>
#include <QFontMetrics>
#include <QScreen>

namespace {

class GridFitTest : public MainWindowFixture
{
protected:
    // Every row of every grid that carries the screen font is at least one
    // line of that font high.
    static void ExpectRowsFit(const char *when)
    {
        const int line = QFontMetrics(QFont(SettingsForm->ScreenFontName, SettingsForm->ScreenFontSize)).height();
        const std::vector<TCellGrid *> grids = Form1->ScreenFontGrids();
        ASSERT_GE(grids.size(), 13u);
        for (TCellGrid *g : grids) {
            EXPECT_GE(QFontMetrics(g->DrawState(0, 0).Font).height(), line) << when << g->objectName().toStdString();
            for (int r = 0; r < g->RowCount(); ++r)
                ASSERT_GE(g->RowHeight(r), line) << when << ' ' << g->objectName().toStdString() << " row " << r;
        }
    }
};

TEST_F(GridFitTest, AScreenFontOfSixteenMakesEveryRowHighEnough)
{
    SetPanels({{2, 280000, 207000, "MDF 18", "first panel"}});
    SetParts({{4, 60000, 40000, "MDF 18", "door", true, "D-1"}, {1, 30000, 20000, "MDF 18", "shelf", false, ""}});
    Answers.Queue(TDialogAnswer::WithFont(QFont("Liberation Sans", 16)));
    Form1->Font1Click();
    ASSERT_EQ(SettingsForm->ScreenFontSize, 16);
    ExpectRowsFit("after the font command: ");

    // Started again with that setting, the jobs grid too.
    StartForms({.Size = {1000, 700}});
    ASSERT_EQ(SettingsForm->ScreenFontSize, 16);
    ExpectRowsFit("at start-up: ");
    EXPECT_GE(Form1->JobsGrid->DefaultRowHeight(), QFontMetrics(Form1->JobsGrid->GridFont()).height());
}

TEST_F(GridFitTest, ALanguageWithLongerTitlesWidensTheirColumnsAtOnce)
{
    const QString quantity = QString::fromUtf8("Quantité à découper");
    const QString number = QString::fromUtf8("Numéro d'ordre");
    QDir().mkpath(ProgramPaths::LanguageDir());
    {
        TIniFile lang(ProgramPaths::LanguageDir() + "francais.lng");
        lang.WriteString("PanelsAndPartsArea", "Qty", quantity);
        lang.WriteString("PanelsAndPartsArea", "Nr", number);
        ASSERT_TRUE(lang.Save());
    }
    SetParts({{4, 60000, 40000, "MDF 18", "door", true, "D-1"}});
    LangForm->ApplyLanguage("francais");
    int titles = 0;
    for (TCellGrid *g : Form1->ScreenFontGrids()) {
        for (int c = 0; c < g->ColCount(); ++c) {
            const TDrawState title = g->DrawState(c, 0);
            if (title.Text != quantity && title.Text != number)
                continue;
            ++titles;
            EXPECT_GE(g->ColWidth(c), QFontMetrics(title.Font).horizontalAdvance(title.Text) + 8)
                << g->objectName().toStdString() << " column " << c;
        }
    }
    EXPECT_GE(titles, 12);
    LangForm->ApplyLanguage("english");
    EXPECT_EQ(Form1->PartsGrid->Cell(0, 0), "No.");
}

// A language file of texts no screen can show (every word 10,000
// characters, every message 100,000 lines): each caption shows what the
// screen can, so a window is at most a few screens large (a few captions
// side by side), and no grid column or row is sized past the screen.
TEST_F(GridFitTest, TextsLongerThanTheScreenKeepEveryWindowWithinAFewScreens)
{
    QDir().mkpath(ProgramPaths::LanguageDir());
    {
        TIniFile lang(ProgramPaths::LanguageDir() + "long.lng");
        for (const TLangUse &use : TLangForm::Catalogue())
            for (const TLangLookup &l : use.Lookups)
                lang.WriteString(l.Section, l.Key,
                                 l.Section == "Messages" ? QString("m|").repeated(100000) : QString("Word ").repeated(2000));
        ASSERT_TRUE(lang.Save());
    }
    TIniFile settings(ProgramPaths::SettingsFile());
    settings.WriteString("Settings", "Language", "long");
    ASSERT_TRUE(settings.Save());
    StartForms({.Size = {1000, 700}});
    const QSize room = Form1->screen()->availableGeometry().size();
    ASSERT_TRUE(LangForm->Nr.startsWith("Word Word"));
    const QSize least = Form1->minimumSizeHint();
    EXPECT_LE(least.width(), 4 * room.width());
    EXPECT_LE(least.height(), 4 * room.height());
    EXPECT_LE(Form1->width(), 4 * room.width());
    // The settings dialog grows to show its texts, but never past the screen:
    // of texts like these it shows what fits.
    SettingsForm->show();
    QCoreApplication::processEvents();
    EXPECT_LE(SettingsForm->width(), room.width());
    EXPECT_LE(SettingsForm->height(), room.height());
    SettingsForm->hide();
    for (TCellGrid *g : Form1->ScreenFontGrids()) {
        for (int c = 0; c < g->ColCount(); ++c)
            ASSERT_LE(g->ColWidth(c), room.width()) << g->objectName().toStdString() << " column " << c;
        for (int r = 0; r < g->RowCount(); ++r)
            ASSERT_LE(g->RowHeight(r), room.height()) << g->objectName().toStdString() << " row " << r;
    }
}

} // namespace
