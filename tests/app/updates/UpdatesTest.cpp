// The update check as the user meets it: the first-start question, the
// decision whether a check is due, the offers the server makes, the
// buttons of the update window and the signed package.

#include "FormsFixture.h"
#include "Gauge.h"
#include "IniFile.h"
#include "LangUnit.h"
#include "NewUpdatesUnit.h"
#include "RtfText.h"
#include "Shell.h"
#include "SigningKey.h"
#include "TestHttpServer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace {

// Builds the INI text of an offer: a version section with CRLF line ends. It serves both as the
// server's reply and as the content of updates.cfg.
QByteArray Offer(int major, int minor, int release)
{
    return QStringLiteral("[version]\r\nMajor=%1\r\nMinor=%2\r\nRelease=%3\r\n")
        .arg(major)
        .arg(minor)
        .arg(release)
        .toLatin1();
}

// Conversion drops the font table and the bold group, which leaves the two lines of kNoteText.
const QByteArray kNote = "{\\rtf1{\\fonttbl{\\f0 Arial;}}New {\\b version}\\par Faster runs.}";
const QString kNoteText = "New version\nFaster runs.";

} // namespace

// Combines a manual UTC clock, a local HTTP server set as the update server, and a recorder of
// shell opens. The settings start with no skipped version and a reminder of 86400, and are saved.
class UpdatesTest : public TFormsFixture
{
protected:
    TManualClock Time{QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc())};
    TClockScope TimeScope{Time};
    TTestHttpServer Server;
    TShellRecorder Shell;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormsFixture::SetUp());
        ASSERT_TRUE(Server.Listening());
        StartForms();
        SettingsForm->UpdateServer = Server.Url();
        SettingsForm->MinVersion = 0;
        // The cases later expect RemindInterval 1 after an offer is shown and 86400 after errors
        // or a skipped version.
        SettingsForm->RemindInterval = 86400;
        SettingsForm->SaveSettings(false);
    }

    static QString File(const QString &name) { return UpdateFiles::Path(name); }
    static qint64 Now() { return UpdateFiles::Now(); }
    static QString Lines() { return NewUpdatesForm->RichEdit1->toPlainText(); }
    static bool WindowOpen() { return NewUpdatesForm->isVisible(); }

    static void WriteFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString &name)
    {
        QFile f(File(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits until the window's requests are over (each may start the next).
    static void Settle()
    {
        // Polls every 30 ms while the HTTP client stays connected, for at most 8 seconds of real
        // time. One more wait then lets the handlers of the last reply run.
        QDeadlineTimer deadline(8000);
        do {
            QTest::qWait(30);
        } while (NewUpdatesForm->NMHTTP1.Connected() && !deadline.hasExpired());
        QTest::qWait(30);
    }
    // The window's own timer fires and its requests run to their end.
    void RunCheck()
    {
        // One second on the manual clock lets the window's timer fire; Settle then waits in real
        // time for the requests.
        Time.Advance(1000);
        Settle();
    }
    void CloseWindow()
    {
        // The server log and the scripted answers are cleared too, so each case starts with none.
        NewUpdatesForm->close();
        Server.ClearLog();
        Answers.Clear();
    }
    // Reads the updates.cfg written beside the other update files.
    static TIniFile Cfg() { return TIniFile(File(UpdateFiles::Config)); }
};

// Yes records both the question and the check and opens the window. No records the question only.
// Cancel stores neither, so the question is not marked as asked.
TEST_F(UpdatesTest, TheFirstStartAsksOnceWhetherToCheck)
{
    struct
    {
        const char *Name;
        int Answer;
        bool Asked, Checks, WindowShown;
    } cases[] = {
        {"yes", mrYes, true, true, true},
        {"no", mrNo, true, false, false},
        {"cancel", mrCancel, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindow();
        SettingsForm->AskedUpdates = false;
        SettingsForm->CheckUpdates = false;
        SettingsForm->SaveSettings(false);
        Answers.Queue(TDialogAnswer::Press(c.Answer));
        Form1->TimerUpdateTimer();
        ASSERT_EQ(Answers.Requests().size(), 1u);
        EXPECT_EQ(Answers.Requests()[0].Text, LangForm->AskCheckUpdates);
        EXPECT_EQ(Answers.Requests()[0].Buttons, unsigned(mbYes | mbNo | mbCancel));
        // The update timer is off after the question, whatever the answer.
        EXPECT_FALSE(Form1->TimerUpdate.Enabled());
        const TIniFile stored(ProgramPaths::SettingsFile());
        EXPECT_EQ(stored.ReadBool("Settings", "AskedUpdates", false), c.Asked);
        EXPECT_EQ(stored.ReadBool("Settings", "CheckUpdates", false), c.Checks);
        EXPECT_EQ(WindowOpen(), c.WindowShown);
        EXPECT_TRUE(Server.Requests().isEmpty()); // the window waits a second
    }
    // Answered No: never asked again, never checked.
    CloseWindow();
    SettingsForm->AskedUpdates = true;
    SettingsForm->CheckUpdates = false;
    Form1->TimerUpdateTimer();
    // Five seconds of the clock pass with no question, window or request.
    Time.Advance(5000);
    EXPECT_TRUE(Answers.Requests().empty());
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(UpdatesTest, ACheckIsDueAfterTheIntervalAndTheNoteComesBackAfterTheReminder)
{
    // Checks are due weekly. Cases with no file, a week-old stamp, a future stamp or a non-number
    // all check. A stamp two days old with a note shows the note, even with ".0" after the number.
    // An hour-old stamp, a reminder of 0, a missing note or an offer of 2.5.1 show nothing. A
    // one-second reminder shows the note after two seconds.
    SettingsForm->UpdateInterval = 604800;
    struct
    {
        const char *Name;
        QString LastUpdated; // empty: no "updates.cfg"
        int Remind;
        bool Note;
        QByteArray Offered;
        const char *Expected; // "check", "note" or "nothing"
    } cases[] = {
        {"no file", QString(), 86400, false, {}, "check"},
        {"a week ago", QString::number(Now() - 604800), 86400, true, Offer(2, 6, 0), "check"},
        {"in the future", QString::number(Now() + 1000), 86400, true, Offer(2, 6, 0), "check"},
        {"not a number", "yesterday", 86400, true, Offer(2, 6, 0), "check"},
        {"two days ago with a note", QString::number(Now() - 172800) + ".0", 86400, true, Offer(2, 6, 0), "note"},
        {"an hour ago", QString::number(Now() - 3600), 86400, true, Offer(2, 6, 0), "nothing"},
        {"reminder off", QString::number(Now() - 172800), 0, true, Offer(2, 6, 0), "nothing"},
        {"no note", QString::number(Now() - 172800), 86400, false, Offer(2, 6, 0), "nothing"},
        {"offer not newer", QString::number(Now() - 172800), 86400, true, Offer(2, 5, 1), "nothing"},
        {"reminder of one second", QString::number(Now() - 2), 1, true, Offer(3, 0, 0), "note"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindow();
        QFile::remove(File(UpdateFiles::Config));
        QFile::remove(File(UpdateFiles::Message));
        if (!c.LastUpdated.isEmpty())
            WriteFile(UpdateFiles::Config, c.Offered + "[Date]\r\nLastUpdated=" + c.LastUpdated.toLatin1() + "\r\n");
        if (c.Note)
            WriteFile(UpdateFiles::Message, kNote);
        SettingsForm->RemindInterval = c.Remind;
        // The server offers 2.5.1, which the other cases treat as not newer, so a check made here
        // finds no update.
        Server.Script("/updates", TScriptedResponse::Ok(Offer(2, 5, 1)));

        Form1->CheckForUpdates();
        const QString expected = c.Expected;
        EXPECT_EQ(WindowOpen(), expected != "nothing");
        // A check opens with only the checking line and CheckNow set; the request goes out once
        // the timer fires.
        if (expected == "check") {
            EXPECT_TRUE(NewUpdatesForm->CheckNow);
            EXPECT_EQ(Lines(), LangForm->CheckingForUpdates);
            RunCheck();
            EXPECT_EQ(Server.Requests(), QStringList{"/updates"});
        } else if (expected == "note") {
            EXPECT_FALSE(NewUpdatesForm->CheckNow);
            EXPECT_EQ(Lines(), kNoteText);
            EXPECT_TRUE(NewUpdatesForm->Button1->isEnabled());
            RunCheck();
            EXPECT_TRUE(Server.Requests().isEmpty());
            EXPECT_TRUE(WindowOpen());
        }
    }
}

// Each case runs from the timer path and from the menu. The offer decides which note is fetched
// and shown, the reminder stored, whether updates.cfg is replaced and whether the window closes.
TEST_F(UpdatesTest, TheServersOfferDecidesWhatIsFetchedAndShown)
{
    Server.Script("/regmsg.rtf", TScriptedResponse::Ok(kNote));
    Server.Script("/regmsgupd.rtf", TScriptedResponse::Ok("{\\rtf1 A new major version\\par}"));
    // The body is the offer padded with 2000 semicolons, but the server cuts it after 30 bytes.
    TScriptedResponse cut = TScriptedResponse::Ok(Offer(2, 6, 0) + QByteArray(2000, ';'));
    cut.CutAfter = 30;
    const QString none = "No updates available";
    const QString error = "An error occured while trying to retrieve updates informations.\n\nPlease check if "
                          "internet connection is available!";
    struct
    {
        const char *Name;
        TScriptedResponse Response;
        int MinVersion;
        QStringList Paths;
        QString Shown;   // what follows the "Checking" line
        int Remind;      // RemindInterval afterwards
        bool Replaced;   // "updates.cfg" holds the body
        bool ClosesOnTimer, ClosesOnMenu;
    } cases[] = {
        {"same version", TScriptedResponse::Ok(Offer(2, 5, 1)), 0, {"/updates"}, none, 1, true, true, false},
        {"newer release", TScriptedResponse::Ok(Offer(2, 6, 0)), 0, {"/updates", "/regmsg.rtf"}, kNoteText, 1, true,
         false, false},
        {"new major", TScriptedResponse::Ok(Offer(3, 0, 0)), 0, {"/updates", "/regmsgupd.rtf"},
         "A new major version\n", 1, true, false, false},
        {"older", TScriptedResponse::Ok(Offer(1, 9, 9)), 0, {"/updates"}, none, 1, true, true, false},
        {"skipped version", TScriptedResponse::Ok(Offer(2, 6, 0)), 260, {"/updates"}, none, 86400, true, true,
         false},
        {"after the skipped one", TScriptedResponse::Ok(Offer(2, 6, 1)), 260, {"/updates", "/regmsg.rtf"}, kNoteText,
         1, true, false, false},
        {"2.10.0 counts as 3.0.0", TScriptedResponse::Ok(Offer(2, 10, 0)), 300, {"/updates"}, none, 86400, true,
         true, false},
        {"not a number", TScriptedResponse::Ok("[version]\r\nMajor=abc\r\n"), 0, {"/updates"}, none, 86400, true,
         true, false},
        {"too large", TScriptedResponse::Ok("[version]\r\nMajor=99999999\r\nMinor=1\r\n"), 0, {"/updates"}, none,
         1, true, true, false},
        {"not an INI text", TScriptedResponse::Ok("<html><body>Moved</body></html>"), 0, {"/updates"}, error, 86400,
         false, true, true},
        {"a cut body", cut, 0, {"/updates"}, error, 86400, false, true, true},
        {"not found", TScriptedResponse::NotFound(), 0, {"/updates"}, error, 86400, false, true, true},
    };
    // A newer release fetches regmsg.rtf and a new major version fetches regmsgupd.rtf. With 260
    // stored, 2.6.0 shows nothing and 2.6.1 the note. Against 300, 2.10.0 shows nothing. Errors
    // keep the old file and close the window from either path; "No updates available" closes it
    // only on the timer path.
    for (const bool fromMenu : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (fromMenu ? " (menu)" : " (timer)"));
            CloseWindow();
            QFile::remove(File(UpdateFiles::Config));
            QFile::remove(File(UpdateFiles::Message));
            SettingsForm->MinVersion = c.MinVersion;
            SettingsForm->RemindInterval = 86400;
            SettingsForm->SaveSettings(false);
            Server.Script("/updates", c.Response);
            if (fromMenu)
                Form1->Updates1Click();
            else
                Form1->CheckForUpdates();
            RunCheck();
            EXPECT_EQ(Server.Requests(), c.Paths);
            const QString lines = Lines();
            // A shown note replaces the checking line, while any other result is added beneath it.
            if (c.Shown == kNoteText || c.Shown.startsWith("A new"))
                EXPECT_EQ(lines, c.Shown);
            else
                EXPECT_EQ(lines, LangForm->CheckingForUpdates + "\n" + c.Shown);
            EXPECT_EQ(SettingsForm->RemindInterval, c.Remind);
            EXPECT_EQ(TIniFile(ProgramPaths::SettingsFile()).ReadInteger("Settings", "RemindInterval", -1), c.Remind);
            // The file counts as replaced when it begins with the first 20 bytes of the served
            // body and holds LastUpdated.
            EXPECT_EQ(ReadFile(UpdateFiles::Config).startsWith(c.Response.Body.left(20)), c.Replaced);
            EXPECT_EQ(Cfg().ValueExists("Date", "LastUpdated"), c.Replaced);
            // The temporary download file is never left behind, whatever the outcome.
            EXPECT_FALSE(QFile::exists(File(UpdateFiles::ConfigDownload)));
            EXPECT_EQ(WindowOpen(), !(fromMenu ? c.ClosesOnMenu : c.ClosesOnTimer));
        }
    }
}

// While a slow server keeps the request open, the window stays open until exactly kCheckDeadlineMs
// on the manual clock. It then disconnects, shows the error, closes and keeps no note file.
TEST_F(UpdatesTest, ATricklingServerEndsTheCheckAtItsDeadline)
{
    TScriptedResponse trickle;
    trickle.TrickleMs = 100;
    const struct
    {
        const char *Name;
        QString Slow; // the path that trickles
        QStringList Paths;
    } cases[] = {
        {"the offer", "/updates", {"/updates"}},
        {"the note", "/regmsg.rtf", {"/updates", "/regmsg.rtf"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindow();
        QFile::remove(File(UpdateFiles::Config));
        QFile::remove(File(UpdateFiles::Message));
        Server.Script("/updates", TScriptedResponse::Ok(Offer(2, 6, 0)));
        Server.Script("/regmsg.rtf", TScriptedResponse::Ok(kNote));
        trickle.Body = c.Slow == "/updates" ? Offer(2, 6, 0) : kNote;
        Server.Script(c.Slow, trickle);
        Form1->Updates1Click();
        Time.Advance(1000);
        QDeadlineTimer wait(8000);
        // Waits until the expected requests were made and the gauge shows incoming bytes, for at
        // most 8 seconds of real time.
        while ((Server.Requests().size() < c.Paths.size() || NewUpdatesForm->CGauge1->Progress() == 0) &&
               !wait.hasExpired())
            QTest::qWait(10);
        ASSERT_EQ(Server.Requests(), c.Paths);
        ASSERT_TRUE(NewUpdatesForm->NMHTTP1.Connected());
        Time.Advance(UpdateFiles::kCheckDeadlineMs - 1);
        EXPECT_TRUE(WindowOpen());
        // The final millisecond reaches the deadline.
        Time.Advance(1);
        EXPECT_FALSE(NewUpdatesForm->NMHTTP1.Connected());
        EXPECT_TRUE(Lines().endsWith(LangForm->ErrorCheckingForUpdates));
        EXPECT_FALSE(WindowOpen());
        EXPECT_FALSE(QFile::exists(File(UpdateFiles::Message)));
    }
}

// When nothing answers at the address, the check ends with the error and the window closes.
TEST_F(UpdatesTest, NothingListeningIsAnErrorAndTheWindowCloses)
{
    SettingsForm->UpdateServer = "http://127.0.0.1:9";
    Form1->Updates1Click();
    RunCheck();
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(Lines().endsWith(LangForm->ErrorCheckingForUpdates));
}

// A folder at the download file's path stops the request before it is sent. An automatic check
// closes with the error. A menu check stays open showing the checking line and the error, with
// AutoClose set and no request made.
TEST_F(UpdatesTest, ARequestThatCannotStartClosesAnAutomaticCheckOnly)
{
    // The offer's download file cannot be written: a folder stands there.
    ASSERT_TRUE(QDir().mkpath(File(UpdateFiles::ConfigDownload)));
    Server.Script("/updates", TScriptedResponse::Ok(Offer(2, 6, 0)));
    Form1->CheckForUpdates();
    RunCheck();
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(Lines().endsWith(LangForm->ErrorCheckingForUpdates));

    Form1->Updates1Click();
    RunCheck();
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(Lines(), LangForm->CheckingForUpdates + "\n" + LangForm->ErrorCheckingForUpdates);
    EXPECT_TRUE(NewUpdatesForm->AutoClose);
    EXPECT_TRUE(Server.Requests().isEmpty());
}

// Button1 stores reminder 0 and MinVersion 260 for the offer 2.6.0, both saved to the settings
// file. Button2 restores the one-day reminder.
TEST_F(UpdatesTest, TheButtonsSkipOrPostponeTheOffer)
{
    WriteFile(UpdateFiles::Config, Offer(2, 6, 0));
    WriteFile(UpdateFiles::Message, kNote);
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    EXPECT_EQ(Lines(), kNoteText);
    NewUpdatesForm->Button1->click();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(SettingsForm->RemindInterval, 0);
    EXPECT_EQ(SettingsForm->MinVersion, 260);
    TSettingsForm stored;
    stored.LoadSettings();
    EXPECT_EQ(stored.RemindInterval, 0);
    EXPECT_EQ(stored.MinVersion, 260);

    NewUpdatesForm->ShowWindow();
    NewUpdatesForm->Button2->click();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(SettingsForm->RemindInterval, 86400);

    // The check box and the home page.
    NewUpdatesForm->ShowWindow();
    // The check box starts unchecked here, and a click saves CheckUpdates at once.
    EXPECT_FALSE(NewUpdatesForm->CheckBoxUpdates->isChecked());
    NewUpdatesForm->CheckBoxUpdates->click();
    EXPECT_TRUE(TIniFile(ProgramPaths::SettingsFile()).ReadBool("Settings", "CheckUpdates", false));
    EXPECT_EQ(NewUpdatesForm->Label6->text(), Server.Url());
    // Label6 shows the server URL and opens it through the shell without making any request.
    NewUpdatesForm->Label6Click();
    ASSERT_EQ(Shell.Opened().size(), 1u);
    EXPECT_EQ(Shell.Opened()[0], QUrl(Server.Url()));
    EXPECT_TRUE(Server.Requests().isEmpty());
}

// A note without the RTF header is shown as text: the markup stays, and CRLF becomes one line
// break.
TEST_F(UpdatesTest, ANoteThatIsNotRtfShowsAsItIs)
{
    WriteFile(UpdateFiles::Message, "Plain <b>note</b>\r\nwith \xE9t\xE9");
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    EXPECT_EQ(Lines(), QString::fromUtf8("Plain <b>note</b>\nwith \xC3\xA9t\xC3\xA9"));
}

// With a limit of 10, a line of exactly 10 stays whole and a line without spaces is cut every 10.
// "abc defg " is cut after its space at index 8, which lies in the second half. A space only in
// the first half is ignored. A pair starting at index 9 moves whole to the next line, leaving 9
// units.
TEST(NoteLinesTest, ALineLongerThanTheLimitIsCutAfterASpaceOrAtTheLimit)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const struct
    {
        const char *Name;
        QString Text, Shown;
    } cases[] = {
        {"short lines stay", "one two\nthree", "one two\nthree"},
        {"a line of the limit stays", "abcdefghij\nabc", "abcdefghij\nabc"},
        {"no space: cut at the limit", "abcdefghijklmnopqrstuvwxy", "abcdefghij\nklmnopqrst\nuvwxy"},
        {"after the last space of the second half", "abc defg hijklmn", "abc defg \nhijklmn"},
        {"a space in the first half only", "ab cdefghijklmn", "ab cdefghi\njklmn"},
        {"a tab counts as a space", "abcdef\tghijkl", "abcdef\t\nghijkl"},
        {"each line on its own", "abcdefghijkl\nab\nabcdefghijkl", "abcdefghij\nkl\nab\nabcdefghij\nkl"},
        {"never inside a pair", "abcdefghi" + pair + "z", "abcdefghi\n" + pair + "z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(UpdateFiles::BreakLongLines(c.Text, 10), c.Shown);
    }
}

TEST_F(UpdatesTest, ANoteOfTheLargestSizeIsShownWhateverItsLines)
{
    // Each note is built up to kMaxMessage bytes.
    const qint64 cap = UpdateFiles::kMaxMessage;
    QByteArray shortLines = "{\\rtf1 ";
    // Lines are added until the note is within 40 bytes of the cap, leaving room for the closing
    // brace; each line's number varies its text.
    while (shortLines.size() < cap - 40)
        shortLines += "A short line of the note, number " + QByteArray::number(shortLines.size() % 997) + "\\par ";
    QByteArray words = "{\\rtf1 ";
    while (words.size() < cap - 10)
        words += "word ";
    const struct
    {
        const char *Name;
        QByteArray Note;
        bool AsItIs; // no line is cut
    } cases[] = {
        {"one line of letters", "{\\rtf1 " + QByteArray(cap - 8, 'a') + "}", false},
        {"one line of words", words + "}", false},
        {"short lines", shortLines + "}", true},
        {"plain text of letters", QByteArray(cap, 'b'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_LE(c.Note.size(), cap);
        WriteFile(UpdateFiles::Message, c.Note);
        NewUpdatesForm->CheckNow = false;
        NewUpdatesForm->ShowWindow();
        QCoreApplication::processEvents();
        const std::string raw = c.Note.toStdString();
        // RTF notes are compared with RtfText's output, and other notes with their raw bytes as a
        // QString.
        const QString text = RtfText::IsRtf(raw) ? QString::fromStdString(RtfText::ToText(raw)) : QString(c.Note);
        const QString shown = Lines();
        qsizetype longest = 0;
        for (const QStringView line : QStringView(shown).split(u'\n'))
            longest = std::max(longest, line.size());
        // No shown line may exceed kLongestNoteLine, whatever the note's lines.
        EXPECT_LE(longest, UpdateFiles::kLongestNoteLine);
        if (c.AsItIs) {
            EXPECT_EQ(shown, text);
        }
        // Removing the line breaks must give back the converted text, so cutting only inserts
        // breaks.
        EXPECT_EQ(QString(shown).remove(u'\n'), QString(text).remove(u'\n'));
        EXPECT_TRUE(NewUpdatesForm->Button3->isEnabled());
        CloseWindow();
    }
}

// ---------------------------------------------------------------------------
// The signed package

class PackageTest : public UpdatesTest
{
protected:
    // Two generated keys: one that signs the package and is configured, and one that is not
    // configured.
    TSigningKey Publisher, Stranger;
    const QByteArray Package = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(50000, 'd');

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UpdatesTest::SetUp());
        ASSERT_TRUE(Publisher.Valid() && Stranger.Valid());
        SettingsForm->UpdatePublisherKey = Publisher.PublicKeyBase64();
        WriteFile(UpdateFiles::Config, Offer(2, 6, 0));
        WriteFile(UpdateFiles::Message, kNote);
        // The fixture serves the package and its publisher signature at the default download path,
        // with an offer of 2.6.0 and the note already stored.
        ServePackage(Package, Publisher.Sign(Package));
    }
    void ServePackage(const QByteArray &package, const QByteArray &signature)
    {
        Server.Script("/downloads/Brivanto_update.deb", TScriptedResponse::Ok(package));
        // An empty signature removes the .sig route, and the cases expect a 404 there.
        if (signature.isEmpty())
            Server.Forget("/downloads/Brivanto_update.deb.sig");
        else
            Server.Script("/downloads/Brivanto_update.deb.sig", TScriptedResponse::Ok(signature));
    }
    void OpenAndGet(int answer)
    {
        NewUpdatesForm->CheckNow = false;
        NewUpdatesForm->ShowWindow();
        ASSERT_TRUE(NewUpdatesForm->Button3->isEnabled());
        Answers.Queue(TDialogAnswer::Press(answer));
        NewUpdatesForm->Button3->click();
        // Button3 must stay disabled while the download runs.
        EXPECT_FALSE(NewUpdatesForm->Button3->isEnabled());
        Settle();
    }
    // A refusal leaves no package or signature file and no ExeDownloaded flag, with an error as
    // the last message. Nothing is opened, both windows stay shown and Button3 is usable again.
    void ExpectRefused(const QString &message)
    {
        EXPECT_FALSE(QFile::exists(File(UpdateFiles::Package)));
        EXPECT_FALSE(QFile::exists(File(UpdateFiles::Signature)));
        EXPECT_FALSE(Cfg().ReadBool("Date", "ExeDownloaded", false));
        ASSERT_FALSE(Answers.Messages().isEmpty());
        EXPECT_EQ(Answers.Messages().back(), message);
        EXPECT_EQ(Answers.Requests().back().Type, mtError);
        EXPECT_TRUE(Shell.Opened().empty());
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_TRUE(WindowOpen());
        EXPECT_TRUE(NewUpdatesForm->Button3->isEnabled());
    }
};

TEST_F(PackageTest, AVerifiedPackageIsShownInItsFolderAndTheProgramCloses)
{
    OpenAndGet(mrYes);
    // The package is fetched before its signature.
    EXPECT_EQ(Server.Requests(),
              QStringList({"/downloads/Brivanto_update.deb", "/downloads/Brivanto_update.deb.sig"}));
    EXPECT_EQ(ReadFile(UpdateFiles::Package), Package);
    EXPECT_TRUE(Cfg().ReadBool("Date", "ExeDownloaded", false));
    EXPECT_EQ(SettingsForm->RemindInterval, 1);
    ASSERT_EQ(Answers.Requests().size(), 2u);
    EXPECT_EQ(Answers.Requests()[0].Text, LangForm->ConfirmInstall);
    EXPECT_EQ(Answers.Requests()[1].Type, mtInformation);
    EXPECT_TRUE(Answers.Requests()[1].Text.contains(File(UpdateFiles::Package)));
    ASSERT_EQ(Shell.Opened().size(), 1u);
    // The shell opens the home folder, where the package is saved, and the main window is hidden.
    EXPECT_EQ(Shell.Opened()[0], QUrl::fromLocalFile(Home.path()));
    EXPECT_FALSE(Form1->isVisible());
}

// No keeps the verified package and ExeDownloaded. The next Get asks again without any request,
// and Yes then opens the folder.
TEST_F(PackageTest, AnAnsweredNoKeepsThePackageAndTheNextGetAsksWithoutARequest)
{
    OpenAndGet(mrNo);
    EXPECT_TRUE(Cfg().ReadBool("Date", "ExeDownloaded", false));
    EXPECT_TRUE(NewUpdatesForm->Button3->isEnabled());
    EXPECT_TRUE(Shell.Opened().empty());
    Server.ClearLog();
    Answers.Clear();

    Answers.Queue(TDialogAnswer::Press(mrYes));
    NewUpdatesForm->Button3->click();
    Settle();
    EXPECT_TRUE(Server.Requests().isEmpty());
    EXPECT_EQ(Answers.Requests()[0].Text, LangForm->ConfirmInstall);
    EXPECT_EQ(Shell.Opened().size(), 1u);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(PackageTest, APackageThatFailsItsCheckIsDeletedAtOnceWhateverTheAnswer)
{
    QByteArray changedSignature = Publisher.Sign(Package);
    // Flipping the 0x20 bit of byte 7 corrupts the signature, and byte 3000 of the package is
    // overwritten.
    changedSignature[7] = char(changedSignature[7] ^ 0x20);
    QByteArray changedPackage = Package;
    changedPackage[3000] = 'X';
    TScriptedResponse brokenSignature = TScriptedResponse::Ok("oops");
    brokenSignature.Status = 500;
    const QString failed = TNewUpdatesForm::VerificationFailedText();
    const QStringList both = {"/downloads/Brivanto_update.deb", "/downloads/Brivanto_update.deb.sig"};
    struct
    {
        const char *Name;
        QByteArray Served, Signature; // no signature: 404
        QString Key;                  // "publisher", "stranger" or the key's text
        QString Message;
        QStringList Paths;
        TScriptedResponse SignatureResponse = {};
    } cases[] = {
        {"a byte of the package changed", changedPackage, Publisher.Sign(Package), "publisher", failed, both},
        {"a byte of the signature changed", Package, changedSignature, "publisher", failed, both},
        {"signed by another key", Package, Stranger.Sign(Package), "publisher", failed, both},
        {"the key of a stranger", Package, Publisher.Sign(Package), "stranger", failed, both},
        {"no signature on the server", Package, QByteArray(), "publisher", TNewUpdatesForm::MissingSignatureText(),
         both},
        {"the signature's server fails", Package, "-", "publisher", TNewUpdatesForm::SignatureNotFetchedText(), both,
         brokenSignature},
        {"no key", Package, Publisher.Sign(Package), " ", TNewUpdatesForm::NoPublisherKeyText(), {}},
        {"not a key", Package, Publisher.Sign(Package), "MCowBQYDK2VwAyEA", TNewUpdatesForm::BadPublisherKeyText(),
         {}},
    };
    // Each case runs for both answers. The first six fetch both files. A blank key, or a text that
    // is not accepted as a key, stops before any request.
    for (const int answer : {mrYes, mrNo}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (answer == mrYes ? " (yes)" : " (no)"));
            CloseWindow();
            Shell.Clear();
            ServePackage(c.Served, c.Signature);
            // The "-" signature marks the case whose .sig route answers with status 500.
            if (c.Signature == "-")
                Server.Script("/downloads/Brivanto_update.deb.sig", c.SignatureResponse);
            // "publisher" and "stranger" select a generated key; any other text is used as the key
            // as it stands.
            SettingsForm->UpdatePublisherKey = c.Key == "publisher"  ? Publisher.PublicKeyBase64()
                                               : c.Key == "stranger" ? Stranger.PublicKeyBase64()
                                                                     : c.Key;
            NewUpdatesForm->CheckNow = false;
            NewUpdatesForm->ShowWindow();
            Answers.Queue(TDialogAnswer::Press(answer));
            NewUpdatesForm->Button3->click();
            Settle();
            EXPECT_EQ(Server.Requests(), c.Paths);
            ExpectRefused(c.Message);
            // Nothing is asked about a package that is gone.
            EXPECT_FALSE(Answers.Messages().contains(LangForm->ConfirmInstall));
            // The error is the only dialog.
            EXPECT_EQ(Answers.Requests().size(), 1u);
        }
    }
}

// A kept package changed on disk is verified again at install: the confirmation comes first, then
// the refusal.
TEST_F(PackageTest, AKeptPackageThatChangedOnDiskIsRefusedAtInstall)
{
    OpenAndGet(mrNo);
    ASSERT_TRUE(Cfg().ReadBool("Date", "ExeDownloaded", false));
    QByteArray changed = Package;
    changed[100] = 'Y';
    WriteFile(UpdateFiles::Package, changed);
    Answers.Clear();
    Answers.Queue(TDialogAnswer::Press(mrYes));
    NewUpdatesForm->Button3->click();
    ExpectRefused(TNewUpdatesForm::VerificationFailedText());
    EXPECT_EQ(Answers.Requests()[0].Text, LangForm->ConfirmInstall);
}

// Refused URLs are: another host name for the same address, another port, https and no scheme.
// Each is refused before any request, with the error shown and the window and Button3 still
// usable.
TEST_F(PackageTest, ThePackageComesOnlyFromTheUpdateServerItself)
{
    TTestHttpServer other;
    ASSERT_TRUE(other.Listening());
    other.Script("/downloads/Brivanto_update.deb", TScriptedResponse::Ok(Package));
    other.Script("/downloads/Brivanto_update.deb.sig", TScriptedResponse::Ok(Publisher.Sign(Package)));
    const QString path = "/downloads/Brivanto_update.deb";
    const struct
    {
        const char *Name;
        QString Url;
    } refused[] = {
        {"another host name", QStringLiteral("http://localhost:%1").arg(Server.Port()) + path},
        {"another port", other.Url(path)},
        {"another scheme", QStringLiteral("https://127.0.0.1:%1").arg(Server.Port()) + path},
        {"no scheme", QStringLiteral("127.0.0.1:%1").arg(Server.Port()) + path},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Name);
        CloseWindow();
        // A DownloadUrl in updates.cfg replaces the default download path.
        WriteFile(UpdateFiles::Config, Offer(2, 6, 0) + "DownloadUrl=" + c.Url.toLatin1() + "\r\n");
        NewUpdatesForm->CheckNow = false;
        NewUpdatesForm->ShowWindow();
        NewUpdatesForm->Button3->click();
        Settle();
        EXPECT_TRUE(Server.Requests().isEmpty());
        EXPECT_TRUE(other.Requests().isEmpty());
        EXPECT_EQ(Answers.Messages(), QStringList{LangForm->ErrorCheckingForUpdates});
        EXPECT_FALSE(QFile::exists(File(UpdateFiles::Package)));
        EXPECT_TRUE(NewUpdatesForm->AutoClose);
        EXPECT_TRUE(WindowOpen());
        EXPECT_TRUE(NewUpdatesForm->Button3->isEnabled());
    }

    // A download address on the update server itself is taken, its signature beside it.
    CloseWindow();
    Server.Script("/elsewhere/pkg.deb", TScriptedResponse::Ok(Package));
    Server.Script("/elsewhere/pkg.deb.sig", TScriptedResponse::Ok(Publisher.Sign(Package)));
    // A path on the update server itself is fetched, and ".sig" is added to it for the signature.
    WriteFile(UpdateFiles::Config, Offer(2, 6, 0) + "DownloadUrl=" + Server.Url("/elsewhere/pkg.deb").toLatin1() + "\r\n");
    OpenAndGet(mrNo);
    EXPECT_EQ(Server.Requests(), QStringList({"/elsewhere/pkg.deb", "/elsewhere/pkg.deb.sig"}));
    EXPECT_EQ(ReadFile(UpdateFiles::Package), Package);
    EXPECT_TRUE(other.Requests().isEmpty());
}

// The download continues after an hour on the manual clock and is dropped when the window closes,
// leaving no file. The signature fetch, however, ends at kCheckDeadlineMs.
TEST_F(PackageTest, APackageDownloadHasNoDeadlineButItsSignatureHas)
{
    TScriptedResponse trickle = TScriptedResponse::Ok(Package.left(200));
    trickle.TrickleMs = 100;
    Server.Script("/downloads/Brivanto_update.deb", trickle);
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    NewUpdatesForm->Button3->click();
    QDeadlineTimer wait(8000);
    while (NewUpdatesForm->CGauge1->Progress() == 0 && !wait.hasExpired())
        QTest::qWait(10);
    ASSERT_GT(NewUpdatesForm->CGauge1->Progress(), 0);
    // An hour passes with no deadline firing and no dialog.
    Time.Advance(3600 * 1000);
    EXPECT_TRUE(NewUpdatesForm->NMHTTP1.Connected());
    EXPECT_TRUE(Answers.Requests().empty());
    NewUpdatesForm->close(); // closing the window drops it
    EXPECT_FALSE(NewUpdatesForm->NMHTTP1.Connected());
    EXPECT_FALSE(QFile::exists(File(UpdateFiles::Package)));

    // The signature is a check of its own: it ends at the deadline.
    ServePackage(Package, {});
    trickle.Body = Publisher.Sign(Package);
    Server.Script("/downloads/Brivanto_update.deb.sig", trickle);
    Server.ClearLog();
    NewUpdatesForm->ShowWindow();
    NewUpdatesForm->Button3->click();
    wait = QDeadlineTimer(8000);
    while (Server.Requests().size() < 2 && !wait.hasExpired())
        QTest::qWait(10);
    // Both requests, the package and then its slow signature, must have started before the clock
    // reaches the deadline.
    ASSERT_EQ(Server.Requests().size(), 2);
    Time.Advance(UpdateFiles::kCheckDeadlineMs);
    ExpectRefused(TNewUpdatesForm::SignatureNotFetchedText());
}

// A stalled package download stays connected. ToolButton30 disconnects it and hides the main
// window, with no message shown and no package file left.
TEST_F(PackageTest, ExitFromTheToolBarDropsTheDownload)
{
    TScriptedResponse slow = TScriptedResponse::Ok(Package);
    slow.Stall = true;
    slow.CutAfter = 100;
    Server.Script("/downloads/Brivanto_update.deb", slow);
    NewUpdatesForm->CheckNow = false;
    NewUpdatesForm->ShowWindow();
    NewUpdatesForm->Button3->click();
    QDeadlineTimer deadline(3000);
    while (Server.Requests().isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    ASSERT_TRUE(NewUpdatesForm->NMHTTP1.Connected());
    Form1->ToolButton30Click();
    EXPECT_FALSE(NewUpdatesForm->NMHTTP1.Connected());
    EXPECT_FALSE(Form1->isVisible());
    // Waits 100 ms of real time so that any late message would have been recorded.
    QTest::qWait(100);
    EXPECT_TRUE(Answers.Messages().isEmpty());
    EXPECT_FALSE(QFile::exists(File(UpdateFiles::Package)));
}
