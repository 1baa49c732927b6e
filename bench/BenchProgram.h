#pragma once
// The program's forms started as a user starts them, in temporary program
// and configuration folders, with the test printer and scripted dialogs:
// for benchmarks that time work inside the program. Needs a QApplication.

#include "Lengths.h"
#include "Printer.h"
#include "ProgramPaths.h"
#include "ScriptedDialogs.h"
#include "SplashUnit.h"
#include "Startup.h"
#include "Unit1.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

struct TBenchProgram
{
    QTemporaryDir Home;
    QTemporaryDir Config;
    TScriptedDialogs Answers;
    std::unique_ptr<TDialogsScope> Scope;

    TBenchProgram()
    {
        qputenv("BRIVANTO_HOME", Home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
        ProgramPaths::SetProgramDir(Home.path());
        SetPrinter(TPrinter::TestPrinter());
        Scope = std::make_unique<TDialogsScope>(Answers);
        TSplashForm splash;
        CreateForms(splash);
        Form1->Arguments.clear();
    }
    ~TBenchProgram()
    {
        DestroyForms();
        Scope.reset();
        SetPrinter(nullptr);
        ProgramPaths::SetProgramDir(QString());
    }
    // The main window shown at a fixed size, with '.' as the decimal
    // separator of every length shown.
    static void ShowMainWindow()
    {
        SetLocaleDecimalSeparator('.');
        Form1->resize(1200, 800);
        Form1->show();
        QApplication::processEvents();
    }
    TBenchProgram(const TBenchProgram &) = delete;
    TBenchProgram &operator=(const TBenchProgram &) = delete;
};
