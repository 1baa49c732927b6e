// The splash and about windows: the built picture, the version, the home
// page, the keys that close the about window and its caption.

#include "FormsFixture.h"
#include "Jpeg.h"
#include "LangUnit.h"
#include "NewUpdatesUnit.h"
#include "ProgramIdentity.h"
#include "Shell.h"
#include "SplashUnit.h"
#include "Unit5.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Where pictures of the windows go for a look (not compared).
void SaveShot(QWidget *window, const QString &name)
{
    // The folder is BRIVANTO_TEST_OUTPUT when that variable is set, else the system temp folder;
    // mkpath creates it if it is missing so the save below has a place to write.
    const QString dir = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    QTest::qWait(20); // let the layout settle
    // grab renders the widget as it stands now; the result of save is not checked, so a picture
    // that cannot be written never fails a test.
    window->grab().save(dir + "/" + name + ".png");
}

} // namespace

// SetUp runs the base fixture first, and ASSERT_NO_FATAL_FAILURE stops it there if that failed, so
// StartForms only runs on a fixture that set up fully.
class SplashAndAboutTest : public TFormsFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        StartForms();
    }
};

TEST_F(SplashAndAboutTest, TheBuiltPictureDecodesToItsSizeAndACutOneDoesNot)
{
    const QImage picture = ProgramPicture();
    ASSERT_FALSE(picture.isNull());
    // 429 by 284 is also the size the splash and about windows' pictures are checked against in
    // the next test.
    EXPECT_EQ(picture.size(), QSize(429, 284));
    const QByteArray bytes = ProgramPictureBytes();
    ASSERT_GT(bytes.size(), 1000);
    // Both half of the bytes and only the first 100 must give a null image: a cut JPEG is
    // rejected, not decoded in part.
    EXPECT_TRUE(DecodeJpeg(bytes.left(bytes.size() / 2)).isNull());
    EXPECT_TRUE(DecodeJpeg(bytes.left(100)).isNull());
}

TEST_F(SplashAndAboutTest, TheIconComesWithTheProgramWhenTheThemeHasNone)
{
    // The test's desktop has no icon theme with the program's icon in it.
    const QString theme = QIcon::themeName();
    // The old theme name is put back straight after ProgramIcon and before any assertion, so a
    // failing check cannot leave the made-up theme set for later tests.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    const QIcon icon = ProgramIcon();
    QIcon::setThemeName(theme);
    ASSERT_FALSE(icon.isNull());
    // Converting to ARGB32 gives pixelColor an alpha channel to read, whatever format the pixmap
    // came in.
    const QImage image = icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(64, 64));
    // A transparent corner, and the panel's wood below its parts.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    // The pixel at (20, 52) is in the lower part of the 64 by 64 picture; each channel may differ
    // by up to 8 from the expected colour.
    const QColor wood = image.pixelColor(20, 52);
    EXPECT_NEAR(wood.red(), 0xd9, 8);
    EXPECT_NEAR(wood.green(), 0xb2, 8);
    EXPECT_NEAR(wood.blue(), 0x7c, 8);
}

TEST_F(SplashAndAboutTest, BothWindowsShowTheVersionThePictureAndTheHomePage)
{
    // Each tuple holds major, minor and release with the label expected; 10.12.0 checks that
    // two-digit parts are written whole.
    for (const auto &[major, minor, release, text] :
         {std::tuple{2, 5, 1, "v 2.5.1"}, std::tuple{3, 0, 0, "v 3.0.0"}, std::tuple{10, 12, 0, "v 10.12.0"}}) {
        Form1->VersionMajor = major;
        Form1->VersionMinor = minor;
        Form1->VersionRelease = release;
        TSplashForm splash;
        splash.ShowVersion();
        EXPECT_EQ(splash.Label1->text(), text);
        // The about box is shown before its label is read, and closed at the end of each pass so
        // the next version starts from a closed window.
        AboutBox->show();
        EXPECT_EQ(AboutBox->Label1->text(), text);
        AboutBox->close();
    }
    // FormatVersion is static and gives the same text without a form.
    EXPECT_EQ(TForm1::FormatVersion(2, 5, 1), "v 2.5.1");

    TSplashForm splash;
    splash.ShowHomePage();
    EXPECT_EQ(splash.Label6->text(), "http://127.0.0.1:9");
    // The splash is 14 pixels taller than its picture (298 against 284), while the about box is
    // one pixel shorter than its picture (283).
    EXPECT_EQ(splash.size(), QSize(429, 298));
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(429, 284));
    EXPECT_EQ(AboutBox->size(), QSize(429, 283));
    EXPECT_EQ(AboutBox->Image1->pixmap().size(), QSize(429, 284));
    AboutBox->show();
    EXPECT_EQ(AboutBox->Label6->text(), "http://127.0.0.1:9");

    // The recorder's Opened list must hold exactly the one URL that the click on the home page
    // label asked for.
    TShellRecorder shell;
    QTest::mouseClick(AboutBox->Label6, Qt::LeftButton);
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0], QUrl("http://127.0.0.1:9"));

    // A look at the three windows.
    splash.ShowVersion();
    splash.show();
    SaveShot(&splash, "splash");
    SaveShot(AboutBox, "about");
    AboutBox->close();
    // An RTF message is written to UpdateFiles::Path(Message) before the update window is shown,
    // so its shot has text in it.
    QFile note(UpdateFiles::Path(UpdateFiles::Message));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("{\\rtf1 Version 2.6.0 is out.\\par Faster runs and labels.}");
    note.close();
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    SaveShot(NewUpdatesForm, "updates");
    NewUpdatesForm->close();
}

TEST_F(SplashAndAboutTest, EscapeAndEnterCloseTheAboutWindowOtherKeysDoNot)
{
    // For each key the window is opened again; A and Space must leave it open, then the key must
    // close it; streaming the key names the failing case.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        AboutBox->show();
        QTest::keyClick(AboutBox, Qt::Key_A);
        QTest::keyClick(AboutBox, Qt::Key_Space);
        EXPECT_TRUE(AboutBox->isVisible()) << key;
        QTest::keyClick(AboutBox, key);
        EXPECT_FALSE(AboutBox->isVisible()) << key;
    }
}

TEST_F(SplashAndAboutTest, TheCaptionComesFromTheLanguageOrIsAboutBrivanto)
{
    const QString dir = ProgramPaths::LanguageDir();
    QDir().mkpath(dir);
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir + name + ".lng");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The files are INI-style sections with CRLF line ends; only the first has a Caption key under
    // AboutBox.
    write("withcaption", "[AboutBox]\r\nCaption=Despre Brivanto\r\n");
    write("without", "[Menu]\r\nAbout=Despre\r\n");
    LangForm->ApplyLanguage("withcaption");
    EXPECT_EQ(AboutBox->windowTitle(), "Despre Brivanto");
    // Switching to a language without that key must bring back the default title, not keep the
    // previous language's caption.
    LangForm->ApplyLanguage("without");
    EXPECT_EQ(AboutBox->windowTitle(), "About Brivanto");
}
