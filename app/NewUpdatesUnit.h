#pragma once
// The update window: created once at start-up and kept to the end. It asks
// the update server whether a newer version exists, shows the publisher's
// note about it as plain text, and fetches the package with its detached
// signature. A package is kept only when the signature proves it is the
// publisher's; nothing downloaded is ever run or handed to a handler: the
// user gets the folder and the path and installs it with their own tool.

#include "Clock.h"
#include "HttpClient.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TGauge;
class TIniFile;

// The update files in the program folder, and what is read from them.
namespace UpdateFiles {
inline const QString Config = QStringLiteral("updates.cfg");
inline const QString Message = QStringLiteral("updates.rtf");
inline const QString Package = QStringLiteral("Brivanto_update.deb");
inline const QString Signature = QStringLiteral("Brivanto_update.deb.sig");
// The server's "/updates" body before it is found to be an INI text.
inline const QString ConfigDownload = QStringLiteral("updates.cfg.download");

// Largest bodies taken: the offer and the signature, the note, the package.
constexpr qint64 kMaxConfig = 64 * 1024;
constexpr qint64 kMaxMessage = 1024 * 1024;
constexpr qint64 kMaxPackage = 512ll * 1024 * 1024;
// The longest the offer, the note and the signature may take, each; the
// package is limited only by silence (the client's time-out).
constexpr int kCheckDeadlineMs = 60000;

// The file's path in the program folder.
QString Path(const QString &name);

// major × 100 + minor × 10 + release; a part outside 0 to 9999 counts as 0
// (so 2.10.0 is 300, as 3.0.0 is).
int32_t VersionCode(int64_t major, int64_t minor, int64_t release);

struct TOffer
{
    int32_t Major = 0, Minor = 0, Release = 0;
    int32_t Code() const { return VersionCode(Major, Minor, Release); }
};
// The version offered in "updates.cfg" (missing or bad parts: 0).
TOffer ReadOffer(const TIniFile &cfg);

// "LastUpdated" in seconds since 1970; 0 when missing, not a number or
// later than now (a clock that was wrong once must not stop checks).
double ReadLastUpdated(const TIniFile &cfg, int64_t now);
// Writes one key of section "Date" into "updates.cfg"; false when the
// file cannot be written.
bool WriteDateKey(const QString &key, const QString &value);

// Whether a body reads as an INI text (no binary bytes; every line blank,
// a comment, a section header or a key).
bool LooksLikeIni(const QByteArray &body);

// Seconds since 1970 on the program's clock.
int64_t Now();

// The longest line a note is shown with. The text box lays out a line
// with a cost that grows with the square of its length when it has no
// place to break, so a longer line is cut into lines of at most this many
// characters, after its last space or tab in the second half of a piece
// when there is one, else at the limit (never inside a surrogate pair).
constexpr qsizetype kLongestNoteLine = 2000;
QString BreakLongLines(const QString &text, qsizetype longest = kLongestNoteLine);
} // namespace UpdateFiles

class TNewUpdatesForm : public QDialog
{
public:
    explicit TNewUpdatesForm(QWidget *owner = nullptr);
    ~TNewUpdatesForm() override;

    QWidget *Panel1;
    QCheckBox *CheckBoxUpdates;
    QPushButton *Button1; // "Do not install this update"
    QLabel *Label6;       // the home page
    QPushButton *Button2; // "Remind me tomorrow"
    THttpClient NMHTTP1;
    TTimer Timer1;
    QPushButton *Button3; // "Get the update"
    TGauge *CGauge1;
    QPlainTextEdit *RichEdit1;

    // The window asks the server when it shows (else it shows the stored
    // note), and may close itself after a check that found nothing.
    bool CheckNow = false;
    bool AutoClose = true;

    // Shows the window (centred on the main window) or brings it up.
    void ShowWindow();

    void FormShow();
    void FormClose();
    void Timer1Timer();
    void NMHTTP1Success();
    void NMHTTP1Failure();
    void NMHTTP1PacketRecvd(qint64 received, qint64 announced);
    void NMHTTP1ConnectionFailed();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void CheckBoxUpdatesClick();
    void Label6Click();
    void ShowStoredMessage();
    void CloseIfAllowed();

    // Verifies the downloaded package and, when it is the publisher's,
    // shows its folder and path and closes the main window; otherwise
    // deletes it with its signature and says so.
    void InstallDownloaded();

    // Texts of the boxes this window shows.
    static QString VerificationFailedText();
    static QString MissingSignatureText();
    static QString SignatureNotFetchedText();
    static QString NoPublisherKeyText();
    static QString BadPublisherKeyText();
    static QString PackageReadyText(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The update server's address followed by path.
    static QString ServerUrl(const QString &path);
    // A GET of an address on the update server into a program-folder file,
    // with a deadline unless deadlineMs is 0; throws when it cannot start
    // (another scheme, host or port among the reasons).
    void Get(const QString &url, const QString &file, qint64 maxBody, int deadlineMs = UpdateFiles::kCheckDeadlineMs);
    void AddLine(const QString &line);
    void ConfigArrived();
    void MessageArrived();
    void PackageArrived();
    void SignatureArrived();
    // A package or signature download that failed: its files go, the
    // user is told `message`, "Get the update" can be pressed again.
    void DownloadFailed(const QString &message);
    // Whether the downloaded package carries the publisher's signature;
    // when not, it is deleted with its signature and the user is told.
    bool PackageVerified();
    void DeleteDownload();
    void SetButtons(bool enabled);
    bool SaveSettings();
};

extern TNewUpdatesForm *NewUpdatesForm;
