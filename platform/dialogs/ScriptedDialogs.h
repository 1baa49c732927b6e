#pragma once
// The dialog seam for tests: every dialog is answered at once from a script
// of answers queued beforehand, and every request is recorded.
//
// A message box whose only button is OK is answered OK without taking an
// answer from the script, so that notices and error reports need no script.
// Any other request takes the next answer; when the script is empty it is
// cancelled (a message box gets Cancel, else No, else OK) and counted in
// Unanswered(), so a test can tell that something asked more than expected.

#include "Dialogs.h"

#include <deque>
#include <vector>

enum class TDialogKind { Message, Input, OpenFile, SaveFile, Folder, Font, Color };

struct TDialogRequest
{
    TDialogKind Kind = TDialogKind::Message;
    QString Title;   // caption of the box or dialog
    QString Text;    // message text or input prompt
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons = 0;
    QString Initial; // initial text, folder or file name
    QString Filter;
    int Result = mrNone; // the button a message box was answered with
};

struct TDialogAnswer
{
    bool Accepted = true;
    int Button = mrOK;            // message boxes
    QString Text;                 // input text, file or folder name
    int FilterIndex = 1;          // file dialogs
    QFont Font;                   // font dialog
    std::vector<QFont> Applied;   // fonts "applied" before the font dialog ends
    QColor Color;                 // colour dialog

    static TDialogAnswer Press(int button);
    static TDialogAnswer Cancel();
    static TDialogAnswer WithText(const QString &text, int filterIndex = 1);
    static TDialogAnswer WithFont(const QFont &font, std::vector<QFont> applied = {});
    static TDialogAnswer WithColor(const QColor &color);
};

class TScriptedDialogs : public TDialogs
{
public:
    void Queue(const TDialogAnswer &answer) { m_script.push_back(answer); }
    const std::vector<TDialogRequest> &Requests() const { return m_requests; }
    // Texts of the message boxes shown, in order.
    QStringList Messages() const;
    int Unanswered() const { return m_unanswered; }
    bool ScriptDone() const { return m_script.empty(); }
    void Clear();

    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                   const QString &title = QString()) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    std::optional<TFileDialogResult> OpenFileDialog(const TFileDialogOptions &options) override;
    std::optional<TFileDialogResult> SaveFileDialog(const TFileDialogOptions &options) override;
    std::optional<QString> SelectDirectory(const QString &caption, const QString &initialDir) override;
    std::optional<QFont> FontDialog(const TFontDialogOptions &options) override;
    std::optional<QColor> ColorDialog(const QColor &initial, const QString &title = QString()) override;
    // Counted, not sounded.
    void Beep() override { ++m_beeps; }
    int Beeps() const { return m_beeps; }

private:
    // The next answer, or nullopt (and one more unanswered) when none is left.
    std::optional<TDialogAnswer> Next();
    std::optional<TFileDialogResult> File(TDialogKind kind, const TFileDialogOptions &options);

    std::deque<TDialogAnswer> m_script;
    std::vector<TDialogRequest> m_requests;
    int m_unanswered = 0;
    int m_beeps = 0;
};
