// The start of the program with a language file of very long texts, beside
// a start with the English texts: every text of the file 10,000 characters,
// every message 100,000 line breaks. Prints the wall and processor time
// from creating the forms to the main window shown and settled, and the
// peak resident memory of the process. One start per run of the program:
//   brivanto_lang_figures english|long
// The program's forms are started in a temporary program folder; Qt on the
// offscreen platform.
#include "BenchProgram.h"
#include "LangUnit.h"
#include "ProgramPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

// The language file: every key the program reads, once, with the English
// text or a long one.
QByteArray LanguageFile(bool longTexts)
{
    std::map<QString, std::map<QString, QString>> sections;
    for (const TLangUse &use : TLangForm::Catalogue())
        for (const TLangLookup &l : use.Lookups) {
            QString value = l.Default;
            if (longTexts) {
                if (l.Section == LangSection::Messages)
                    value = QStringLiteral("m|").repeated(100000);
                else
                    value = QStringLiteral("Word ").repeated(2000);
            }
            sections[l.Section].emplace(l.Key, value.replace(QLatin1Char('\n'), QLatin1Char('|')));
        }
    QByteArray file;
    for (const auto &[section, keys] : sections) {
        file += "[" + section.toUtf8() + "]\r\n";
        for (const auto &[key, value] : keys)
            file += key.toUtf8() + "=" + value.toUtf8() + "\r\n";
    }
    return file;
}

double Seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    const bool longTexts = argc > 1 && std::strcmp(argv[1], "long") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home, config;
    qputenv("BRIVANTO_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ProgramPaths::SetProgramDir(home.path());
    SetPrinter(TPrinter::TestPrinter());
    TScriptedDialogs answers;
    TDialogsScope scope(answers);
    QDir().mkpath(ProgramPaths::LanguageDir());
    {
        QFile lang(ProgramPaths::LanguageDir() + "figures.lng");
        QFile cfg(home.filePath("brivanto.cfg"));
        if (!lang.open(QIODevice::WriteOnly) || lang.write(LanguageFile(longTexts)) < 0 || !cfg.open(QIODevice::WriteOnly)
            || cfg.write("[Settings]\r\nCheckUpdates=0\r\nAskedUpdates=1\r\nLanguage=figures\r\n"
                         "UpdateServer=http://127.0.0.1:9\r\n") < 0) {
            std::fprintf(stderr, "cannot write the files\n");
            return 1;
        }
        std::printf("language file: %lld bytes\n", static_cast<long long>(lang.size()));
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer wall;
    wall.start();
    {
        TSplashForm splash;
        CreateForms(splash);
        Form1->Arguments.clear();
        TBenchProgram::ShowMainWindow();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const QSize least = Form1->minimumSizeHint();
        std::printf("%s texts: start %.2f s wall, %.2f s processor; peak resident %ld MB; "
                    "main window at least %d x %d\n",
                    longTexts ? "long" : "English", double(wall.nsecsElapsed()) / 1e9,
                    Seconds(after.ru_utime) + Seconds(after.ru_stime) - Seconds(before.ru_utime) - Seconds(before.ru_stime),
                    after.ru_maxrss / 1024, least.width(), least.height());
    }
    DestroyForms();
    SetPrinter(nullptr);
    return 0;
}
