/*
 * Runs the update window: when it shows with CheckNow set, a one-shot timer fetches the server's
 * offer, which must look like an INI text before it atomically replaces the local update config.
 * The offer's version is compared with the skipped version (MinVersion) and the running version to
 * choose a message page, which is shown as plain text. "Get the update" downloads the package and
 * then its ".sig", and keeps the package only if VerifyDetachedSignature accepts it under the
 * publisher key. Every transfer goes through the one client NMHTTP1, and success or failure is
 * routed by the file name the body was written to. AutoClose is shared by all handlers and decides
 * whether a finished or failed step closes the window.
 */
#include "NewUpdatesUnit.h"

#include "AtomicFile.h"
#include "Dialogs.h"
#include "Gauge.h"
#include "IniFile.h"
#include "LangUnit.h"
#include "ProgramIdentity.h"
#include "ProgramPaths.h"
#include "RtfText.h"
#include "Shell.h"
#include "SignatureCheck.h"
#include "TextCodec.h"
#include "Unit1.h"
#include "WindowFit.h"
#include "setari.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

// Global pointer to the update window; starts null.
TNewUpdatesForm *NewUpdatesForm = nullptr;

namespace {

// The window's size at the designed font.
constexpr QSize kDesignedSize(460, 330);

// Section of the update config holding the offer's Major, Minor, Release and DownloadUrl.
const QString kVersionSection = QStringLiteral("Version");
// Section of the same file holding the program's own keys, LastUpdated and ExeDownloaded.
const QString kDateSection = QStringLiteral("Date");

// The package's address as the offer names it, else the server's default.
QString PackageUrl(const TIniFile &cfg)
{
    // Without SettingsForm the fallback is an empty string, so a missing DownloadUrl then yields
    // an empty address.
    const QString fallback =
        SettingsForm ? SettingsForm->UpdateServer + "/downloads/" + UpdateFiles::Package : QString();
    return cfg.ReadString(kVersionSection, QStringLiteral("DownloadUrl"), fallback);
}

// "LastUpdated" becomes now: the server answered.
void StampLastUpdated()
{
    UpdateFiles::WriteDateKey(QStringLiteral("LastUpdated"), QString::number(double(UpdateFiles::Now()), 'f', 1));
}

// Takes a pointer to one of TLangForm's string fields; before LangForm exists every text is empty
// rather than a null dereference.
QString LangText(QString TLangForm::*field) { return LangForm ? LangForm->*field : QString(); }

// Empty when SettingsForm is missing, which Button3Click reports as no key set.
QString PublisherKey() { return SettingsForm ? SettingsForm->UpdatePublisherKey : QString(); }

} // namespace

// ---------------------------------------------------------------------------
// The update files

QString UpdateFiles::Path(const QString &name) { return ProgramPaths::ProgramDir() + name; }

int32_t UpdateFiles::VersionCode(int64_t major, int64_t minor, int64_t release)
{
    auto part = [](int64_t v) { return v >= 0 && v <= 9999 ? int32_t(v) : 0; };
    return part(major) * 100 + part(minor) * 10 + part(release);
}

// A missing key reads as 0, and so does any value outside 0..9999.
UpdateFiles::TOffer UpdateFiles::ReadOffer(const TIniFile &cfg)
{
    auto part = [&](const char *key) {
        const int v = cfg.ReadInteger(kVersionSection, QString::fromLatin1(key), 0);
        return v >= 0 && v <= 9999 ? v : 0;
    };
    return {part("Major"), part("Minor"), part("Release")};
}

// An unparsable, infinite, negative or future stamp (later than now) reads as 0, so a damaged
// value or a clock set back counts as never updated.
double UpdateFiles::ReadLastUpdated(const TIniFile &cfg, int64_t now)
{
    bool ok = false;
    const double last = cfg.ReadString(kDateSection, QStringLiteral("LastUpdated"), QStringLiteral("0")).toDouble(&ok);
    if (!ok || !std::isfinite(last) || last < 0 || last > double(now))
        return 0;
    return last;
}

// Loads the update config, sets one key in the Date section and saves it; on failure the reason is
// logged and false returned, which the callers here ignore.
bool UpdateFiles::WriteDateKey(const QString &key, const QString &value)
{
    TIniFile cfg(Path(Config));
    cfg.WriteString(kDateSection, key, value);
    QString why;
    if (cfg.Save(&why))
        return true;
    qWarning().noquote() << why;
    return false;
}

// Rejects any body holding a NUL byte. Every other line must be blank, a ";" or "#" comment, a
// "[section]" line, or key=value with "=" after the first character; a line starting with "<" is
// refused even with "=", so "<meta charset=utf-8>" fails. An empty body passes, and its offer then
// reads as 0.0.0.
bool UpdateFiles::LooksLikeIni(const QByteArray &body)
{
    if (body.contains('\0'))
        return false;
    const QString text = DecodeText(body);
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')) ||
            (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) ||
            (line.indexOf(QLatin1Char('=')) > 0 && !line.startsWith(QLatin1Char('<'))))
            continue;
        return false;
    }
    return true;
}

int64_t UpdateFiles::Now() { return Clock().CurrentDateTime().toSecsSinceEpoch(); }

// Splits each line longer than longest characters, preferring the break just after the last space
// or tab in the piece's back half, else cutting hard. "aaaaaaa bbbbbb" with longest 10 becomes
// "aaaaaaa \nbbbbbb". When nothing needs breaking, the input is returned unchanged.
QString UpdateFiles::BreakLongLines(const QString &text, qsizetype longest)
{
    // A limit of 0 or 1 could leave the cut where it started and loop forever, so it is ignored.
    if (longest < 2)
        return text;
    QString out;
    qsizetype lineStart = 0;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype end = lineEnd < 0 ? size : lineEnd;
        while (end - at > longest) {
            qsizetype cut = at + longest;
            // Only spaces past the half are taken, so each piece has more than longest/2
            // characters and the loop always advances.
            for (qsizetype i = cut - 1; i > at + longest / 2; --i)
                if (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')) {
                    cut = i + 1;
                    break;
                }
            // A hard cut never splits a surrogate pair; stepping back one still moves forward
            // because longest is at least 2.
            if (cut == at + longest && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate())
                --cut;
            // The buffer is reserved only once a break is needed, with room for one extra newline
            // per longest characters.
            if (out.isEmpty())
                out.reserve(size + size / longest + 1);
            // Copies from lineStart, so earlier lines that needed no break are copied in the same
            // step as the first piece of this line.
            out += QStringView(text).mid(lineStart, cut - lineStart);
            out += QLatin1Char('\n');
            lineStart = at = cut;
        }
        // Moves past the newline, but lineStart stays put, so unbroken lines pile up until the
        // next cut or the final tail.
        at = end + 1;
    }
    // lineStart is still 0 only if no line was broken.
    if (lineStart == 0)
        return text;
    out += QStringView(text).mid(lineStart);
    return out;
}

// ---------------------------------------------------------------------------
// The window

TNewUpdatesForm::TNewUpdatesForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("NewUpdatesForm"));
    setWindowTitle(QStringLiteral("Brivanto Updates"));
    setModal(false);
    setFixedSize(kDesignedSize);
    // Larger where the font in force needs it for the buttons' texts.
    WindowFit::KeepFitted(this, kDesignedSize);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // The panel is filled with the palette's tooltip background colour.
    Panel1->setBackgroundRole(QPalette::ToolTipBase);
    outer->addWidget(Panel1);

    auto *layout = new QVBoxLayout(Panel1);
    RichEdit1 = new QPlainTextEdit(Panel1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEdit1, 1);

    CGauge1 = new TGauge(Panel1);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    // Range 0..100 matches the percentage NMHTTP1PacketRecvd computes.
    CGauge1->SetRange(0, 100);
    CGauge1->SetForeColor(QColor(0, 128, 0));
    CGauge1->setFixedHeight(15);
    layout->addWidget(CGauge1);

    auto *row = new QHBoxLayout;
    CheckBoxUpdates = new QCheckBox(QStringLiteral("Automatically check for updates"), Panel1);
    CheckBoxUpdates->setObjectName(QStringLiteral("CheckBoxUpdates"));
    row->addWidget(CheckBoxUpdates);
    row->addStretch(1);
    auto *homePage = new THomePageLabel(Panel1, true);
    homePage->setToolTip(QStringLiteral("Visit home page"));
    homePage->setMinimumWidth(200);
    homePage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    homePage->OnClick = [this] { Label6Click(); };
    Label6 = homePage;
    row->addWidget(Label6);
    layout->addLayout(row);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Do not install this update"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Remind me tomorrow"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Get the update"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Button3 is the default, but no button becomes default by focus. All three stay disabled
    // until ShowStoredMessage finds a message.
    Button3->setDefault(true);
    for (QPushButton *b : {Button1, Button2, Button3}) {
        b->setEnabled(false);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Connected with this as context, so the lambdas are dropped when the window is destroyed.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(CheckBoxUpdates, &QCheckBox::clicked, this, [this] { CheckBoxUpdatesClick(); });

    // One client serves the offer, message, package and signature requests in turn.
    NMHTTP1.setTransferTimeout(30000);
    NMHTTP1.OnSuccess = [this] { NMHTTP1Success(); };
    NMHTTP1.OnFailure = [this](const QString &reason) {
        qWarning().noquote() << "Update check:" << reason;
        NMHTTP1Failure();
    };
    // A connection failure is logged and then handled like any other failed transfer.
    NMHTTP1.OnConnectionFailed = [this](const QString &reason) {
        qWarning().noquote() << "Update check:" << reason;
        NMHTTP1ConnectionFailed();
    };
    NMHTTP1.OnPacketRecvd = [this](qint64 received, qint64 announced) { NMHTTP1PacketRecvd(received, announced); };

    // FormShow starts it, so a check begins one second after each showing; Timer1Timer stops it
    // again.
    Timer1.SetInterval(1000);
    Timer1.SetOneShot(true);
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

// Stops any running transfer, whose callbacks hold this window, before the window goes away.
TNewUpdatesForm::~TNewUpdatesForm() { NMHTTP1.Disconnect(); }

QString TNewUpdatesForm::VerificationFailedText()
{
    return QStringLiteral("The downloaded update failed verification: it is not signed by the publisher, or its "
                          "signature could not be checked. The download has been deleted.");
}

// %1 is the package's file name, to which the server adds ".sig".
QString TNewUpdatesForm::MissingSignatureText()
{
    return QStringLiteral("The update package has no signature on the update server (%1.sig was not found), so it "
                          "cannot be checked. The downloaded package has been deleted.")
        .arg(UpdateFiles::Package);
}

QString TNewUpdatesForm::SignatureNotFetchedText()
{
    return QStringLiteral("The signature of the update package could not be downloaded, so the package cannot be "
                          "checked. The downloaded package has been deleted.");
}

QString TNewUpdatesForm::NoPublisherKeyText()
{
    return QStringLiteral("No publisher key is set: the setting UpdatePublisherKey in brivanto.cfg is empty, so no "
                          "update package can be checked. Nothing has been downloaded.");
}

QString TNewUpdatesForm::BadPublisherKeyText()
{
    return QStringLiteral("The setting UpdatePublisherKey in brivanto.cfg is not an Ed25519 public key, so no update "
                          "package can be checked. Nothing has been downloaded.");
}

QString TNewUpdatesForm::PackageReadyText(const QString &path)
{
    return QStringLiteral("The update package has been verified:\n%1\n\nInstall it with your package installer. "
                          "Brivanto Pro closes now.")
        .arg(QDir::toNativeSeparators(path));
}

// A hidden window is fitted, centred on its parent and shown, and show() triggers FormShow through
// showEvent.
void TNewUpdatesForm::ShowWindow()
{
    if (isVisible()) {
        // Shown again while open: the same steps as a first showing.
        FormShow();
        raise();
        return;
    }
    // Centred at the size it shows with.
    WindowFit::FitFixedWindow(this, kDesignedSize);
    if (QWidget *main = parentWidget())
        move(main->geometry().center() - rect().center());
    show();
}

void TNewUpdatesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window brought back from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

// The timer and any transfer stop before the window closes, so no reply arrives at a closed
// window.
void TNewUpdatesForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Resets the window for a new round: buttons disabled, check box from settings, and the text
// cleared. Without CheckNow only the stored message is shown, and Timer1Timer then returns without
// contacting the server.
void TNewUpdatesForm::FormShow()
{
    SetButtons(false);
    const TIniFile settings(ProgramPaths::SettingsFile());
    // A missing CheckUpdates key counts as checked.
    CheckBoxUpdates->setChecked(settings.ReadInteger(QStringLiteral("Settings"), QStringLiteral("CheckUpdates"), 1) != 0);
    Label6->setText(HomePageAddress());
    RichEdit1->clear();
    if (CheckNow)
        AddLine(LangText(&TLangForm::CheckingForUpdates));
    else
        ShowStoredMessage();
    CGauge1->SetProgress(0);
    Timer1.SetEnabled(true);
}

void TNewUpdatesForm::FormClose()
{
    Timer1.SetEnabled(false);
    NMHTTP1.Disconnect();
}

void TNewUpdatesForm::SetButtons(bool enabled)
{
    for (QPushButton *b : {Button1, Button2, Button3})
        b->setEnabled(enabled);
}

void TNewUpdatesForm::AddLine(const QString &line) { RichEdit1->appendPlainText(line); }

// False when SettingsForm does not exist.
bool TNewUpdatesForm::SaveSettings() { return SettingsForm && SettingsForm->SaveSettings(false); }

// Get compares every address with ServerUrl of an empty path, the home page address itself.
QString TNewUpdatesForm::ServerUrl(const QString &path) { return HomePageAddress() + path; }

// The address is parsed strictly and must share scheme, host and port with the update server, else
// std::runtime_error is thrown for the caller to catch. The body is written to the named file in
// the program folder.
void TNewUpdatesForm::Get(const QString &url, const QString &file, qint64 maxBody, int deadlineMs)
{
    const QUrl address(url, QUrl::StrictMode);
    // The server names the package's address: it may only lead to the
    // update server itself, the same scheme, host and port.
    if (!THttpClient::SameOrigin(address, QUrl(ServerUrl(QString()))))
        throw std::runtime_error("The address " + url.toStdString() + " is not on the update server");
    NMHTTP1.Get(address, UpdateFiles::Path(file), maxBody, deadlineMs);
}

// If starting the request fails while AutoClose is still false, the window stays open showing the
// error and AutoClose is set, so later failures close it.
void TNewUpdatesForm::Timer1Timer()
{
    Timer1.SetEnabled(false);
    if (!CheckNow)
        return;
    CGauge1->SetProgress(0);
    // Drops any earlier transfer, since replies are told apart only by their target file.
    NMHTTP1.Disconnect();
    try {
        Get(ServerUrl(QStringLiteral("/updates")), UpdateFiles::ConfigDownload, UpdateFiles::kMaxConfig);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Update check:" << e.what();
        AddLine(LangText(&TLangForm::ErrorCheckingForUpdates));
        if (AutoClose)
            close();
        else
            AutoClose = true;
    }
}

// With an unknown or zero announced size the gauge is left as it is. For example, 512 of 2048
// bytes gives 25, and the clamp holds 100 if more arrives than was announced.
void TNewUpdatesForm::NMHTTP1PacketRecvd(qint64 received, qint64 announced)
{
    if (announced > 0)
        CGauge1->SetProgress(int(std::clamp<qint64>(received * 100 / announced, 0, 100)));
}

// The finished request is recognised by the name of its body file, so the four file names must
// differ; any other name is ignored.
void TNewUpdatesForm::NMHTTP1Success()
{
    const QString file = QFileInfo(NMHTTP1.BodyFile()).fileName();
    if (file == UpdateFiles::ConfigDownload)
        ConfigArrived();
    else if (file == UpdateFiles::Message)
        MessageArrived();
    else if (file == UpdateFiles::Package)
        PackageArrived();
    else if (file == UpdateFiles::Signature)
        SignatureArrived();
}

// The downloaded offer is read and deleted at once. Only a body passing LooksLikeIni and written
// atomically replaces the config, so a bad answer keeps the previous offer and goes through
// NMHTTP1Failure.
void TNewUpdatesForm::ConfigArrived()
{
    const QString download = UpdateFiles::Path(UpdateFiles::ConfigDownload);
    QFile in(download);
    const QByteArray body = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    in.close();
    QFile::remove(download);
    // Only an INI text replaces the offer; anything else is a failed check.
    QString why;
    if (!UpdateFiles::LooksLikeIni(body) || !WriteFileAtomically(UpdateFiles::Path(UpdateFiles::Config), body, &why)) {
        qWarning().noquote() << "Update check: the server's offer is not usable." << why;
        NMHTTP1Failure();
        return;
    }
    const UpdateFiles::TOffer offer = UpdateFiles::ReadOffer(TIniFile(UpdateFiles::Path(UpdateFiles::Config)));
    // Stamped after the config is replaced, because the Date keys live in that same file.
    StampLastUpdated();
    CGauge1->SetProgress(0);
    NMHTTP1.Disconnect();

    const int32_t code = offer.Code();
    // An offer at or below MinVersion means no update: after "Do not install" sets MinVersion to
    // 234, an offer of 234 is silent and 235 goes on.
    if (!SettingsForm || code <= SettingsForm->MinVersion) {
        AddLine(LangText(&TLangForm::NoUpdatesAvailable));
        CloseIfAllowed();
    } else {
        SettingsForm->RemindInterval = 1;
        SaveSettings();
        const int32_t major = Form1 ? Form1->VersionMajor : 0;
        const int32_t minor = Form1 ? Form1->VersionMinor : 0;
        const int32_t release = Form1 ? Form1->VersionRelease : 0;
        QString path;
        // When running 2.3.4, an offer of 2.3.5 loads regmsg.rtf and 3.0.0 loads regmsgupd.rtf. An
        // older major such as 1.9.9, or the same version, shows "no updates".
        if (offer.Major == major && (offer.Minor > minor || (offer.Minor == minor && offer.Release > release)))
            path = QStringLiteral("/regmsg.rtf");
        else if (major < offer.Major)
            path = QStringLiteral("/regmsgupd.rtf");
        if (path.isEmpty()) {
            AddLine(LangText(&TLangForm::NoUpdatesAvailable));
            CloseIfAllowed();
        } else {
            try {
                Get(ServerUrl(path), UpdateFiles::Message, UpdateFiles::kMaxMessage);
            } catch (const std::exception &e) {
                qWarning().noquote() << "Update check:" << e.what();
                AddLine(LangText(&TLangForm::ErrorCheckingForUpdates));
                CloseIfAllowed();
            }
        }
    }
    // Set only after the CloseIfAllowed calls above, so a first check with AutoClose false leaves
    // its result visible.
    AutoClose = true;
}

// Showing the message also enables the three buttons.
void TNewUpdatesForm::MessageArrived()
{
    StampLastUpdated();
    CGauge1->SetProgress(0);
    AutoClose = true;
    ShowStoredMessage();
}

void TNewUpdatesForm::PackageArrived()
{
    // The signature comes from the package's address followed by ".sig".
    const QString url = PackageUrl(TIniFile(UpdateFiles::Path(UpdateFiles::Config)));
    try {
        // The signature is capped at the config's size limit and, once stored, leads to
        // SignatureArrived.
        Get(url + QStringLiteral(".sig"), UpdateFiles::Signature, UpdateFiles::kMaxConfig);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Update download:" << e.what();
        DownloadFailed(SignatureNotFetchedText());
    }
}

void TNewUpdatesForm::SignatureArrived()
{
    AutoClose = true;
    // Checked the moment it is whole: a package that is not the
    // publisher's is never kept, whatever the user answers afterwards.
    if (!PackageVerified())
        return;
    // Records the verified package, so a later Button3Click offers to install instead of
    // downloading again.
    UpdateFiles::WriteDateKey(QStringLiteral("ExeDownloaded"), QStringLiteral("1"));
    if (MessageDlg(LangText(&TLangForm::ConfirmInstall), mtConfirmation, mbYes | mbNo) == mrYes) {
        InstallDownloaded();
        return;
    }
    // Button3 is enabled again so the user can install later from the window.
    if (isMinimized())
        showNormal();
    Button3->setEnabled(true);
}

// Removes package and signature together and clears ExeDownloaded, so no half of a download is
// reused.
void TNewUpdatesForm::DeleteDownload()
{
    QFile::remove(UpdateFiles::Path(UpdateFiles::Package));
    QFile::remove(UpdateFiles::Path(UpdateFiles::Signature));
    UpdateFiles::WriteDateKey(QStringLiteral("ExeDownloaded"), QStringLiteral("0"));
}

// Cleans up after a failed download and enables Button3 again for a retry.
void TNewUpdatesForm::DownloadFailed(const QString &message)
{
    NMHTTP1.Disconnect();
    DeleteDownload();
    CGauge1->SetProgress(0);
    AutoClose = true;
    MessageDlg(message, mtError, mbOK);
    Button3->setEnabled(true);
}

// Only a Valid verdict keeps the package. Any other verdict is logged as mismatch or unable to
// check, then the files are deleted and the error shown.
bool TNewUpdatesForm::PackageVerified()
{
    const TSignatureResult verdict = VerifyDetachedSignature(
        UpdateFiles::Path(UpdateFiles::Package), UpdateFiles::Path(UpdateFiles::Signature), PublisherKey());
    if (verdict == TSignatureResult::Valid)
        return true;
    qWarning().noquote() << "Update package:"
                         << (verdict == TSignatureResult::Invalid ? "the signature does not match"
                                                                  : "the signature cannot be checked");
    DeleteDownload();
    MessageDlg(VerificationFailedText(), mtError, mbOK);
    if (isMinimized())
        showNormal();
    Button3->setEnabled(true);
    return false;
}

void TNewUpdatesForm::InstallDownloaded()
{
    // Checked again: the file may have changed since it arrived.
    if (!PackageVerified())
        return;
    const QString package = UpdateFiles::Path(UpdateFiles::Package);
    // Never run: the user installs it with their own package tool.
    Shell::OpenUrl(QUrl::fromLocalFile(QFileInfo(package).absolutePath()));
    MessageDlg(PackageReadyText(package), mtInformation, mbOK);
    // Closing the main window ends the program, as PackageReadyText tells the user.
    if (Form1)
        Form1->close();
}

// Package and signature failures clean up through DownloadFailed, and a 404 on the signature gets
// its own text. Offer and message failures set AutoClose first, so they always close the window.
void TNewUpdatesForm::NMHTTP1Failure()
{
    const QString file = QFileInfo(NMHTTP1.BodyFile()).fileName();
    if (file == UpdateFiles::Package) {
        DownloadFailed(LangText(&TLangForm::ErrorCheckingForUpdates));
        return;
    }
    if (file == UpdateFiles::Signature) {
        DownloadFailed(NMHTTP1.Status() == 404 ? MissingSignatureText() : SignatureNotFetchedText());
        return;
    }
    AddLine(LangText(&TLangForm::ErrorCheckingForUpdates));
    AutoClose = true;
    CloseIfAllowed();
}

void TNewUpdatesForm::NMHTTP1ConnectionFailed() { NMHTTP1Failure(); }

// Without a message file the text stays empty and the buttons keep their state. If the file
// exists, the buttons are enabled even when it cannot be opened.
void TNewUpdatesForm::ShowStoredMessage()
{
    RichEdit1->clear();
    QFile file(UpdateFiles::Path(UpdateFiles::Message));
    if (!file.exists())
        return;
    SetButtons(true);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most kMaxMessage bytes are read; RTF is converted to text, anything else decoded, and the
    // view scrolled to the top.
    const QByteArray bytes = file.read(UpdateFiles::kMaxMessage);
    const std::string raw = bytes.toStdString();
    // Shown as plain text, never as rich text.
    const QString text = RtfText::IsRtf(raw) ? QString::fromStdString(RtfText::ToText(raw)) : DecodeText(bytes);
    RichEdit1->setPlainText(UpdateFiles::BreakLongLines(text));
    RichEdit1->verticalScrollBar()->setValue(0);
}

void TNewUpdatesForm::CloseIfAllowed()
{
    if (AutoClose)
        close();
}

// A package already marked as downloaded is only offered for installation and checked again there.
// Otherwise Button3 is disabled while the package downloads with deadline 0.
void TNewUpdatesForm::Button3Click()
{
    // Without the publisher's key no package could be checked: none is
    // fetched, and one fetched before stays until the key is set.
    if (!IsPublicKey(PublisherKey())) {
        MessageDlg(PublisherKey().trimmed().isEmpty() ? NoPublisherKeyText() : BadPublisherKeyText(), mtError, mbOK);
        return;
    }
    const TIniFile cfg(UpdateFiles::Path(UpdateFiles::Config));
    const bool downloaded = cfg.ReadBool(kDateSection, QStringLiteral("ExeDownloaded"), false);
    const QString url = PackageUrl(cfg);
    if (downloaded) {
        if (MessageDlg(LangText(&TLangForm::ConfirmInstall), mtConfirmation, mbYes | mbNo) == mrYes)
            InstallDownloaded();
        return;
    }
    Button3->setEnabled(false);
    if (SettingsForm) {
        SettingsForm->RemindInterval = 1;
        SaveSettings();
    }
    CGauge1->SetProgress(0);
    NMHTTP1.Disconnect();
    try {
        Get(url, UpdateFiles::Package, UpdateFiles::kMaxPackage, 0);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Update download:" << e.what();
        MessageDlg(LangText(&TLangForm::ErrorCheckingForUpdates), mtError, mbOK);
        AutoClose = true;
        Button3->setEnabled(true);
    }
}

// Records the offered version as MinVersion, so ConfigArrived treats this offer and any with a
// lower or equal code as no update.
void TNewUpdatesForm::Button1Click()
{
    const UpdateFiles::TOffer offer = UpdateFiles::ReadOffer(TIniFile(UpdateFiles::Path(UpdateFiles::Config)));
    if (SettingsForm) {
        SettingsForm->RemindInterval = 0;
        SettingsForm->MinVersion = offer.Code();
        SaveSettings();
    }
    close();
}

void TNewUpdatesForm::Button2Click()
{
    if (SettingsForm) {
        // Sets the reminder interval to 86400 seconds, one day.
        SettingsForm->RemindInterval = 86400;
        SaveSettings();
    }
    close();
}

void TNewUpdatesForm::CheckBoxUpdatesClick()
{
    // Saved at once, with no separate apply step.
    if (SettingsForm) {
        SettingsForm->CheckUpdates = CheckBoxUpdates->isChecked();
        SaveSettings();
    }
}

void TNewUpdatesForm::Label6Click() { OpenHomePage(); }
