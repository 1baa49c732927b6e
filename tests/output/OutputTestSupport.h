#pragma once
// What the printed documents need around them in a test: a temporary
// program folder with default settings and the built-in English texts, the
// fixed test printer, a clock standing at a known moment, scripted dialogs
// and a point as the decimal separator (the expected texts are written with
// it, whatever the locale the tests run under). Installed for the life of
// the object and removed afterwards.

#include "Clock.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "OVPrintout.h"
#include "ProgramPaths.h"
#include "ScriptedDialogs.h"
#include "setari.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TOutputEnvironment
{
    QTemporaryDir m_tmp;
    QByteArray m_oldConfig;
    TManualClock m_clock;
    TClockScope m_clockScope;

public:
    TOutputEnvironment()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_clock(QDateTime(QDate(2024, 5, 12), QTime(14, 30))),
          m_clockScope(m_clock), m_dialogsScope(Dialogs)
    {
        ProgramPaths::SetProgramDir(m_tmp.path());
        qputenv("XDG_CONFIG_HOME", ConfigDir().toUtf8());
        SetLocaleDecimalSeparator('.');
        SetPrinter(TPrinter::TestPrinter());
        Settings = std::make_unique<TSettingsForm>();
        SettingsForm = Settings.get();
        Settings->LoadSettings();
        Lang = std::make_unique<TLangForm>();
        LangForm = Lang.get();
        Lang->ApplyLanguage(QStringLiteral("english"));
    }
    ~TOutputEnvironment()
    {
        LangForm = nullptr;
        SettingsForm = nullptr;
        SetPrinter(nullptr);
        SetPrintDialog(nullptr);
        SetPrinterSetupDialog(nullptr);
        ProgramPaths::SetProgramDir({});
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QString Home() const { return m_tmp.path() + "/"; }
    QString ConfigDir() const { return m_tmp.path() + "/config"; }

    TScriptedDialogs Dialogs;
    std::unique_ptr<TSettingsForm> Settings;
    std::unique_ptr<TLangForm> Lang;

private:
    TDialogsScope m_dialogsScope;
};

// The texts of one page, in drawing order.
inline QStringList TextsOf(const TOVPrintout &doc, int page)
{
    QStringList texts;
    for (const TDrawOp *op : doc.Page(page).Texts())
        texts << op->Str;
    return texts;
}

// The first text op on the page whose text is `text`, or null.
inline const TDrawOp *FindText(const TOVPrintout &doc, int page, const QString &text)
{
    for (const TDrawOp *op : doc.Page(page).Texts())
        if (op->Str == text)
            return op;
    return nullptr;
}

// Runs a poppler tool on a file and gives its standard output.
inline QString RunTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The folder for pictures people look at ($BRIVANTO_TEST_OUTPUT), created;
// empty when unset.
inline QString PictureDir()
{
    const QString dir = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}
