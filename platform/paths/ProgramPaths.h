#pragma once
// Where the program's files live.
//
// The program folder holds the settings file, the language folder, the
// update files, the saved-files folder and the default data folder: the
// user's files. It is $BRIVANTO_HOME when set; else the executable's folder
// when that already holds the program folder of an earlier installation (a
// "db" folder or "brivanto.cfg"), writable or not, so that nobody's data
// moves or is left behind; else $XDG_DATA_HOME/BrivantoPro
// (~/.local/share/BrivantoPro by default), which is created at first start.
// A build folder or a system folder thus never receives a user's data.
// Whichever it is, its language folder is given each shipped language file
// it lacks. Shipped read-only files are found beside the executable or in
// the installed share folder (<prefix>/share/brivanto).
//
// Every folder returned here ends with '/'.

#include <QString>
#include <QStringList>

namespace ProgramPaths {

// What the program folder is chosen from; empty texts count as unset.
struct TInputs
{
    QString Home;           // $BRIVANTO_HOME
    QString ExecutableDir;  // folder of the running program
    QString DataHome;       // $XDG_DATA_HOME, or empty for ~/.local/share
    QStringList SharedDirs; // where shipped files are looked for
};

// The inputs of the running program, from its environment.
TInputs CurrentInputs();

// Chooses the program folder, creates it when missing, and copies into its
// language folder the shipped language files that folder lacks.
QString ResolveProgramDir(const TInputs &inputs);

// The program folder, resolved once from CurrentInputs().
QString ProgramDir();
// Makes ProgramDir() return dir (tests, or a caller that knows better);
// an empty text forgets the override and resolves again on the next call.
void SetProgramDir(const QString &dir);

// The folder of the running program, or the one set by SetExecutableDir.
QString ExecutableDir();
// Makes the program behave as if started from dir (tests): the program
// folder is resolved again, and the default shared folders follow; an
// empty text restores the running program's own folder.
void SetExecutableDir(const QString &dir);

// The folders searched for shipped files, first match wins.
QStringList SharedDirs();
// Replaces them (tests); an empty list restores the defaults.
void SetSharedDirs(const QStringList &dirs);
// Full path of a shipped file, or empty when no shared folder has it.
QString FindSharedFile(const QString &relativePath);

// "Lang/" in the program folder: the language files.
QString LanguageDir();
// "brivanto.cfg" in the program folder: the settings file.
QString SettingsFile();

// The shipped help file, "brivanto-help.rcc": the first found in the
// shared folders; when none has it, where it belongs beside the executable
// (the first shared folder), so that its absence can be reported.
QString HelpFile();

// dir with a trailing '/' (the empty text stays empty).
QString WithSlash(const QString &dir);

} // namespace ProgramPaths
