#pragma once
// The program started as a user starts it, but inside a test: temporary
// program and config folders, the fixed test printer, scripted dialogs, and
// the main window, the long-lived forms and the data module made by the
// start-up and destroyed after the test.

#include "LangUnit.h"
#include "Printer.h"
#include "ProgramPaths.h"
#include "ScriptedDialogs.h"
#include "SplashUnit.h"
#include "Startup.h"
#include "Unit1.h"
#include "setari.h"

#include <QApplication>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program's folders and printer for the life of the object: a temporary
// program folder (BRIVANTO_HOME and the program folder, so the data folder
// lands inside it), a temporary config folder (XDG_CONFIG_HOME) and the test
// printer. Removed again in the destructor. Its settings file has update
// checks off, the question about them answered and the update server on
// this machine, so that no test asks or reaches out.
class TProgramSandbox
{
public:
    TProgramSandbox()
    {
        qputenv("BRIVANTO_HOME", Home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
        ProgramPaths::SetProgramDir(Home.path());
        SetPrinter(TPrinter::TestPrinter());
        QFile settings(Home.filePath("brivanto.cfg"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[Settings]\r\nCheckUpdates=0\r\nAskedUpdates=1\r\n"
                           "UpdateServer=http://127.0.0.1:9\r\n");
    }
    ~TProgramSandbox()
    {
        SetPrinter(nullptr);
        ProgramPaths::SetProgramDir(QString());
        qunsetenv("BRIVANTO_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    TProgramSandbox(const TProgramSandbox &) = delete;
    TProgramSandbox &operator=(const TProgramSandbox &) = delete;

    bool Valid() const { return Home.isValid() && Config.isValid(); }

    QTemporaryDir Home;
    QTemporaryDir Config;
};

// How a test starts the forms; the defaults are a user's start with the
// main window on screen and the start-up's notices put aside.
struct TFormsStart
{
    // Shows the main window and lets it settle, as after a start.
    bool Show = true;
    // The main window's size before it shows; empty: the program's own.
    QSize Size = {};
    // Keeps the start-up's messages (the missing help file) for the test.
    bool KeepNotices = false;
    // Told each start-up step, as the splash gauge is.
    TStartupStep OnStep = {};
};

// A test of the running program. A suite that starts the forms in its own
// SetUp calls this SetUp first: ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp()).
class TFormsFixture : public ::testing::Test, protected TProgramSandbox
{
protected:
    TScriptedDialogs Answers;
    TDialogsScope Scope{Answers};

    void SetUp() override { ASSERT_TRUE(Valid()); }
    void TearDown() override { DestroyForms(); }

    // Starts the forms as the program does, over those of an earlier start
    // (the registry and the data folder stay, as for the user's next start).
    void StartForms(const TFormsStart &how = {})
    {
        DestroyForms();
        TSplashForm splash;
        CreateForms(splash, how.OnStep);
        // The test program's own arguments name no files to open.
        Form1->Arguments.clear();
        if (!how.Size.isEmpty())
            Form1->resize(how.Size);
        if (how.Show)
            ShowMainWindow();
        if (!how.KeepNotices)
            Answers.Clear();
    }

    static void ShowMainWindow()
    {
        Form1->show();
        QApplication::processEvents();
    }

    // Gives the lists a column order as the settings dialog holds it: the
    // positions of Description, Length, Width, Qty, Turn, Material and Part
    // code ("1234567" is the default). Applying the English texts again
    // lays the grids out anew in that order.
    static void SetColumnOrder(const char *order)
    {
        int32_t *numbers[] = {&SettingsForm->DescColNumber,    &SettingsForm->LengthColNumber,
                              &SettingsForm->WidthColNumber,   &SettingsForm->QtyColNumber,
                              &SettingsForm->TurnColNumber,    &SettingsForm->MaterialColNumber,
                              &SettingsForm->PartcodeColNumber};
        for (int i = 0; i < 7; ++i)
            *numbers[i] = order[i] - '0';
        LangForm->ApplyLanguage("english");
    }
};
