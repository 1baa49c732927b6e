// Where a start keeps the user's files, through the start-up itself. The
// program is started as if from a folder laid out as the build leaves it
// (the shipped language files and sample lists beside the program), with
// BRIVANTO_HOME and XDG_DATA_HOME set or not, that folder writable or not,
// and holding an earlier installation's data folder, its settings file or
// neither. ~ is a temporary folder, so that no case reaches the real one.
// Whatever the program folder, a folder that is not it ends the program's
// life (start, window shown, closed, destroyed) as it was.

#include "FormsFixture.h"

#include "Application.h"
#include "CellGrid.h"
#include "Unit2.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace {

enum class TEarlier { None, DataFolder, Settings };

struct TProgramFolderCase
{
    const char *Name;
    bool Home;         // BRIVANTO_HOME names a folder of its own
    bool DataHome;     // XDG_DATA_HOME is set (else ~/.local/share serves)
    bool Writable;     // the executable's folder can be written
    TEarlier Earlier;  // what an earlier installation left beside the executable
    const char *Where; // the program folder: "home", "exe", "data home" or "~"
    bool Fails;        // the start ends with a report
};

void PrintTo(const TProgramFolderCase &c, std::ostream *out) { *out << c.Name; }

// Every entry below dir with its kind, size, times, permissions and content:
// a file written, added or removed, even one put there for a moment (its
// folder's time moves), shows as a difference.
QStringList Listing(const QString &dir)
{
    QStringList lines{QString::number(QFileInfo(dir).lastModified().toMSecsSinceEpoch())};
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString line = QDir(dir).relativeFilePath(info.filePath()) + (info.isDir() ? "/" : "") + ' '
                       + QString::number(info.size()) + ' '
                       + QString::number(info.lastModified().toMSecsSinceEpoch()) + ' '
                       + QString::number(int(info.permissions()), 16);
        QFile f(info.filePath());
        if (info.isFile() && f.open(QIODevice::ReadOnly))
            line += ' ' + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
        lines << line;
    }
    lines.sort();
    return lines;
}

// Makes dir and everything in it unwritable, as a system folder is to a
// user: by its permissions and, where they do not bind (root), by a
// read-only bind mount over it. Undone when the object goes.
class TReadOnlyFolder
{
public:
    explicit TReadOnlyFolder(const QString &dir) : m_dir(dir), m_native(QFile::encodeName(dir))
    {
        SetPermissions(false);
        if (access(m_native.constData(), W_OK) == 0) {
            m_mounted = mount(m_native.constData(), m_native.constData(), nullptr, MS_BIND, nullptr) == 0;
            if (m_mounted
                && mount(nullptr, m_native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                Unmount();
        }
        Done = access(m_native.constData(), W_OK) != 0;
        WriteError = m_mounted ? EROFS : EACCES;
    }
    ~TReadOnlyFolder()
    {
        Unmount();
        SetPermissions(true);
    }
    TReadOnlyFolder(const TReadOnlyFolder &) = delete;
    TReadOnlyFolder &operator=(const TReadOnlyFolder &) = delete;

    bool Done = false;
    int WriteError = 0; // what a write into the folder fails with

private:
    void Unmount()
    {
        if (m_mounted)
            umount2(m_native.constData(), MNT_DETACH);
        m_mounted = false;
    }
    void SetPermissions(bool writable)
    {
        const auto read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        const auto write = writable ? QFileDevice::WriteOwner : QFileDevice::Permissions();
        QDirIterator it(m_dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile::setPermissions(path, read | write | (QFileInfo(path).isDir() ? enter : QFileDevice::Permissions()));
        }
        QFile::setPermissions(m_dir, read | write | enter);
    }

    QString m_dir;
    QByteArray m_native;
    bool m_mounted = false;
};

// Sets an environment variable, or unsets it, for the life of the object.
class TEnvironmentScope
{
public:
    TEnvironmentScope(const char *name, const std::optional<QString> &value)
        : m_name(name), m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        Set(value ? std::optional(value->toUtf8()) : std::nullopt);
    }
    ~TEnvironmentScope() { Set(m_saved); }
    TEnvironmentScope(const TEnvironmentScope &) = delete;
    TEnvironmentScope &operator=(const TEnvironmentScope &) = delete;

private:
    void Set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_saved;
};

class ProgramFolderTest : public TFormsFixture, public ::testing::WithParamInterface<TProgramFolderCase>
{
protected:
    void TearDown() override
    {
        TFormsFixture::TearDown();
        m_readOnly.reset();
        ProgramPaths::SetExecutableDir({});
        ProgramPaths::SetProgramDir({});
    }

    QString Path(const QString &relative) const { return Home.filePath(relative); }

    // The executable's folder as the build leaves it: the shipped files of
    // the source tree beside a stand-in for the program.
    void LayOutBuildFolder(const QString &exe) const
    {
        const QString source = qEnvironmentVariable("BRIVANTO_SOURCE_DIR");
        for (const auto &[from, to, pattern] : {std::tuple{"lang", "Lang", "*.lng"}, {"sample", "sample", "*.p*"}}) {
            QDir().mkpath(exe + "/" + to);
            const QDir dir(source + "/" + from);
            for (const QString &name : dir.entryList({pattern}, QDir::Files))
                ASSERT_TRUE(QFile::copy(dir.filePath(name), exe + "/" + to + "/" + name)) << name.toStdString();
        }
        QFile program(exe + "/brivanto");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly) && program.write("\x7f" "ELF") == 4);
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }

    // An earlier installation's data beside the executable: the tables of a
    // start made there, with a second job added, and no settings file.
    void StartEarlierInstallation(const QString &exe)
    {
        ProgramPaths::SetProgramDir(exe);
        StartForms({.Show = false});
        Form1->JobsGrid->SetRow(Form1->JobsGrid->RowCount() - 1);
        Form1->NewJob();
        DestroyForms();
        ProgramPaths::SetProgramDir({});
        QFile::remove(exe + "/brivanto.cfg");
        ASSERT_TRUE(QFileInfo(exe + "/db/jobs.db").isFile());
    }

    std::unique_ptr<TReadOnlyFolder> m_readOnly;
};

TEST_P(ProgramFolderTest, TheStartChoosesTheFolderAndWritesNothingElsewhere)
{
    const TProgramFolderCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
    const QString exe = Path("app");
    ASSERT_NO_FATAL_FAILURE(LayOutBuildFolder(exe));
    // Settings an earlier installation kept beside the program, its data
    // elsewhere: they are in use when that folder is the program folder.
    const QString elsewhere = Path("shared data/");
    if (c.Earlier == TEarlier::DataFolder) {
        ASSERT_NO_FATAL_FAILURE(StartEarlierInstallation(exe));
    }
    if (c.Earlier == TEarlier::Settings) {
        QFile settings(exe + "/brivanto.cfg");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\r\nCheckUpdates=0\r\nAskedUpdates=1\r\nUpdateServer=http://127.0.0.1:9\r\n"
                       "ScreenFontSize=13\r\nDBDir=" + elsewhere.toUtf8() + "\r\n");
    }
    if (!c.Writable) {
        m_readOnly = std::make_unique<TReadOnlyFolder>(exe);
        if (!m_readOnly->Done)
            GTEST_SKIP() << "no way to make a folder unwritable here";
    }

    const TEnvironmentScope home("BRIVANTO_HOME", c.Home ? std::optional(Path("home")) : std::nullopt);
    const TEnvironmentScope dataHome("XDG_DATA_HOME", c.DataHome ? std::optional(Path("data home")) : std::nullopt);
    const TEnvironmentScope user("HOME", Path("user"));
    QDir().mkpath(Path("user"));
    ProgramPaths::SetProgramDir({});
    ProgramPaths::SetExecutableDir(exe);

    const QString where = std::string(c.Where) == "home"        ? Path("home/")
                          : std::string(c.Where) == "exe"       ? exe + "/"
                          : std::string(c.Where) == "data home" ? Path("data home/BrivantoPro/")
                                                                : Path("user/.local/share/BrivantoPro/");
    const QStringList candidates = {Path("home"), exe, Path("data home"), Path("user")};
    std::map<QString, QStringList> before;
    for (const QString &dir : candidates)
        before[dir] = Listing(dir);

    // As the program's own start runs it: a failure is shown, and ends it.
    bool started = false;
    try {
        TSplashForm splash;
        CreateForms(splash);
        Form1->Arguments.clear();
        started = true;
    } catch (...) {
        TApplication::HandleException(std::current_exception());
    }
    EXPECT_EQ(ProgramPaths::ProgramDir(), where);
    ASSERT_EQ(started, !c.Fails) << Answers.Messages().join("|").toStdString();
    if (c.Fails) {
        // The earlier data stays where it is, and nothing takes its place:
        // the start says why it cannot go on (after the missing help file,
        // which this stand-in for a build folder lacks).
        EXPECT_EQ(Answers.Messages(),
                  (QStringList{"Help file not found\n" + exe + "/brivanto-help.rcc",
                               "The data directory " + exe + "/db/ cannot be created or written to.",
                               QString("The lock file %1/db/brivanto.lock cannot be made: %2")
                                   .arg(exe, QString::fromLocal8Bit(strerror(m_readOnly->WriteError)))}));
    } else {
        ShowMainWindow();
        const QString data = c.Earlier == TEarlier::Settings && where == exe + "/" ? elsewhere : where + "db/";
        EXPECT_EQ(Form1->DataDir, data);
        EXPECT_TRUE(QFileInfo(data + "jobs.db").isFile());
        EXPECT_TRUE(QFileInfo(where + "Lang/english.lng").isFile());
        // The earlier installation's jobs, or the sample job of a first start.
        const bool earlierData = c.Earlier == TEarlier::DataFolder && where == exe + "/";
        EXPECT_EQ(Form1->JobsGrid->RowCount(), earlierData ? 3 : 2);
        EXPECT_EQ(SettingsForm->ScreenFontSize, c.Earlier == TEarlier::Settings && where == exe + "/" ? 13 : 9);
        Form1->close();
        DestroyForms();
    }

    for (const QString &dir : candidates) {
        if (!where.startsWith(dir + "/")) {
            EXPECT_EQ(Listing(dir), before[dir]) << dir.toStdString();
        }
    }
}

constexpr TEarlier None = TEarlier::None, Db = TEarlier::DataFolder, Cfg = TEarlier::Settings;

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFolderTest,
    ::testing::Values(
        // BRIVANTO_HOME wins over everything.
        TProgramFolderCase{"Home_DataHome_Writable_Nothing", true, true, true, None, "home", false},
        TProgramFolderCase{"Home_DataHome_Writable_DataFolder", true, true, true, Db, "home", false},
        TProgramFolderCase{"Home_DataHome_Writable_Settings", true, true, true, Cfg, "home", false},
        TProgramFolderCase{"Home_DataHome_ReadOnly_Nothing", true, true, false, None, "home", false},
        TProgramFolderCase{"Home_DataHome_ReadOnly_DataFolder", true, true, false, Db, "home", false},
        TProgramFolderCase{"Home_DataHome_ReadOnly_Settings", true, true, false, Cfg, "home", false},
        TProgramFolderCase{"Home_Writable_Nothing", true, false, true, None, "home", false},
        TProgramFolderCase{"Home_Writable_DataFolder", true, false, true, Db, "home", false},
        TProgramFolderCase{"Home_Writable_Settings", true, false, true, Cfg, "home", false},
        TProgramFolderCase{"Home_ReadOnly_Nothing", true, false, false, None, "home", false},
        TProgramFolderCase{"Home_ReadOnly_DataFolder", true, false, false, Db, "home", false},
        TProgramFolderCase{"Home_ReadOnly_Settings", true, false, false, Cfg, "home", false},
        // A build or system folder: the data home, written or not.
        TProgramFolderCase{"DataHome_Writable_Nothing", false, true, true, None, "data home", false},
        TProgramFolderCase{"DataHome_ReadOnly_Nothing", false, true, false, None, "data home", false},
        TProgramFolderCase{"Writable_Nothing", false, false, true, None, "~", false},
        TProgramFolderCase{"ReadOnly_Nothing", false, false, false, None, "~", false},
        // An earlier installation's folder stays in use; where it cannot be
        // written the start says so, and no data moves.
        TProgramFolderCase{"DataHome_Writable_DataFolder", false, true, true, Db, "exe", false},
        TProgramFolderCase{"DataHome_Writable_Settings", false, true, true, Cfg, "exe", false},
        TProgramFolderCase{"DataHome_ReadOnly_DataFolder", false, true, false, Db, "exe", true},
        TProgramFolderCase{"DataHome_ReadOnly_Settings", false, true, false, Cfg, "exe", false},
        TProgramFolderCase{"Writable_DataFolder", false, false, true, Db, "exe", false},
        TProgramFolderCase{"Writable_Settings", false, false, true, Cfg, "exe", false},
        TProgramFolderCase{"ReadOnly_DataFolder", false, false, false, Db, "exe", true},
        TProgramFolderCase{"ReadOnly_Settings", false, false, false, Cfg, "exe", false}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
