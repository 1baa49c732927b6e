#include "ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ProgramPaths {

namespace {

const QString kLanguageFolder = QStringLiteral("Lang");
const QString kHelpFile = QStringLiteral("brivanto-help.rcc");
const QString kSettingsFile = QStringLiteral("brivanto.cfg");

QString &ProgramDirOverride()
{
    static QString dir;
    return dir;
}

QString &ResolvedProgramDir()
{
    static QString dir;
    return dir;
}

QString &ExecutableDirOverride()
{
    static QString dir;
    return dir;
}

QStringList &SharedDirsOverride()
{
    static QStringList dirs;
    return dirs;
}

QStringList DefaultSharedDirs(const QString &exeDir)
{
    if (exeDir.isEmpty())
        return {};
    return {WithSlash(exeDir), WithSlash(QDir::cleanPath(exeDir + QStringLiteral("/../share/brivanto")))};
}

// Gives the program folder's language folder every shipped language file it
// lacks, so that English can always be chosen again; a file already there
// (the user's, or an earlier copy) stays as it is. Shipped language files
// may sit in "Lang" (installed) or "lang" (the source tree's spelling).
QString WithShippedLanguages(const QString &programDir, const QStringList &sharedDirs)
{
    const QString target = programDir + kLanguageFolder + u'/';
    for (const QString &shared : sharedDirs) {
        for (const QString &folder : {kLanguageFolder, kLanguageFolder.toLower()}) {
            const QDir from(shared + folder);
            if (!from.exists())
                continue;
            for (const QString &name : from.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
                if (!QFileInfo::exists(target + name) && QDir().mkpath(target))
                    QFile::copy(from.filePath(name), target + name);
            }
        }
    }
    return programDir;
}

// Whether dir holds the program folder of an earlier installation: a data
// folder or a settings file. Two looks at the folder, nothing written.
bool HoldsProgramFolder(const QString &dir)
{
    const QString base = WithSlash(dir);
    return QFileInfo(base + QStringLiteral("db")).isDir() || QFileInfo(base + kSettingsFile).isFile();
}

} // namespace

QString WithSlash(const QString &dir)
{
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

TInputs CurrentInputs()
{
    TInputs in;
    in.Home = qEnvironmentVariable("BRIVANTO_HOME");
    in.ExecutableDir = ExecutableDir();
    in.DataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.SharedDirs = SharedDirs();
    return in;
}

QString ResolveProgramDir(const TInputs &inputs)
{
    if (!inputs.Home.isEmpty()) {
        QDir().mkpath(inputs.Home);
        return WithShippedLanguages(WithSlash(inputs.Home), inputs.SharedDirs);
    }
    // An earlier installation's folder stays in use even where it can no
    // longer be written: the failures to write are reported then, where a
    // fresh folder elsewhere would hide the user's data without a word.
    if (!inputs.ExecutableDir.isEmpty() && HoldsProgramFolder(inputs.ExecutableDir))
        return WithShippedLanguages(WithSlash(inputs.ExecutableDir), inputs.SharedDirs);
    // The XDG rules ignore a relative data home.
    QString dataHome = inputs.DataHome;
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = WithSlash(dataHome) + QStringLiteral("BrivantoPro/");
    QDir().mkpath(dir);
    return WithShippedLanguages(dir, inputs.SharedDirs);
}

QString ProgramDir()
{
    if (!ProgramDirOverride().isEmpty())
        return ProgramDirOverride();
    if (ResolvedProgramDir().isEmpty())
        ResolvedProgramDir() = ResolveProgramDir(CurrentInputs());
    return ResolvedProgramDir();
}

void SetProgramDir(const QString &dir)
{
    ProgramDirOverride() = WithSlash(dir);
    ResolvedProgramDir().clear();
}

QString ExecutableDir()
{
    if (!ExecutableDirOverride().isEmpty())
        return ExecutableDirOverride();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void SetExecutableDir(const QString &dir)
{
    ExecutableDirOverride() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
    ResolvedProgramDir().clear();
}

QStringList SharedDirs()
{
    if (!SharedDirsOverride().isEmpty())
        return SharedDirsOverride();
    return DefaultSharedDirs(ExecutableDir());
}

void SetSharedDirs(const QStringList &dirs)
{
    QStringList withSlash;
    for (const QString &d : dirs)
        withSlash << WithSlash(d);
    SharedDirsOverride() = withSlash;
}

QString FindSharedFile(const QString &relativePath)
{
    for (const QString &dir : SharedDirs()) {
        const QString path = dir + relativePath;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QString LanguageDir()
{
    return ProgramDir() + kLanguageFolder + u'/';
}

QString SettingsFile()
{
    return ProgramDir() + kSettingsFile;
}

QString HelpFile()
{
    const QString found = FindSharedFile(kHelpFile);
    if (!found.isEmpty())
        return found;
    const QStringList dirs = SharedDirs();
    return dirs.isEmpty() ? kHelpFile : dirs.first() + kHelpFile;
}

} // namespace ProgramPaths
