/*
 * Each dialog method records a TDialogRequest in m_requests and takes its reply from Next(), which
 * pops the front of the queued script or, when the script is empty, adds one to the unanswered
 * count. A message box is recorded after its reply is settled, so that Result holds the button it
 * returned; every other dialog is recorded before it asks for a reply. The TDialogAnswer factories
 * set only the fields their dialog reads, and the rest keep their defaults. Clear empties the
 * script and the record and zeroes both counters.
 */
#include "ScriptedDialogs.h"

#include <QStringList>

// Accepted is read only by the dialogs other than message boxes: Press(mrOK) given to an input
// query accepts it with an empty text, and Press(mrNo) refuses it.
TDialogAnswer TDialogAnswer::Press(int button)
{
    TDialogAnswer a;
    a.Button = button;
    a.Accepted = button == mrOK || button == mrYes;
    return a;
}

// Button is mrCancel, so the same answer returns mrCancel from a message box and refuses any other
// dialog.
TDialogAnswer TDialogAnswer::Cancel()
{
    TDialogAnswer a;
    a.Accepted = false;
    a.Button = mrCancel;
    return a;
}

// Button stays mrOK, so this answer, if a message box takes it, presses OK.
TDialogAnswer TDialogAnswer::WithText(const QString &text, int filterIndex)
{
    TDialogAnswer a;
    a.Text = text;
    a.FilterIndex = filterIndex;
    return a;
}

TDialogAnswer TDialogAnswer::WithFont(const QFont &font, std::vector<QFont> applied)
{
    TDialogAnswer a;
    a.Font = font;
    a.Applied = std::move(applied);
    return a;
}

TDialogAnswer TDialogAnswer::WithColor(const QColor &color)
{
    TDialogAnswer a;
    a.Color = color;
    return a;
}

// Only message requests are kept, in the order they were recorded.
QStringList TScriptedDialogs::Messages() const
{
    QStringList texts;
    for (const TDialogRequest &r : m_requests)
        if (r.Kind == TDialogKind::Message)
            texts << r.Text;
    return texts;
}

void TScriptedDialogs::Clear()
{
    m_script.clear();
    m_requests.clear();
    m_unanswered = 0;
    m_beeps = 0;
}

std::optional<TDialogAnswer> TScriptedDialogs::Next()
{
    if (m_script.empty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    TDialogAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

int TScriptedDialogs::MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                                 const QString &title)
{
    // No buttons counts as OK alone, so such a box takes nothing from the script.
    if (buttons == 0)
        buttons = mbOK;
    TDialogRequest request;
    request.Kind = TDialogKind::Message;
    request.Title = title.isEmpty() ? DefaultMessageTitle(type) : title;
    request.Text = text;
    request.Type = type;
    request.Buttons = buttons;
    if (buttons == mbOK) {
        request.Result = mrOK;
    } else {
        const std::optional<TDialogAnswer> answer = Next();
        // With an empty script, Next has already counted this box as unanswered, and DismissResult
        // picks the button it returns.
        request.Result = answer ? answer->Button : DismissResult(buttons);
    }
    m_requests.push_back(request);
    return request.Result;
}

bool TScriptedDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Input;
    request.Title = caption;
    request.Text = prompt;
    // Value is left as it was when the answer refuses or none is left.
    request.Initial = value;
    m_requests.push_back(request);
    const std::optional<TDialogAnswer> answer = Next();
    if (!answer || !answer->Accepted)
        return false;
    value = answer->Text;
    return true;
}

std::optional<TFileDialogResult> TScriptedDialogs::File(TDialogKind kind, const TFileDialogOptions &options)
{
    TDialogRequest request;
    request.Kind = kind;
    request.Title = options.Title;
    // The file name is recorded when one is given, otherwise the initial folder.
    request.Initial = options.FileName.isEmpty() ? options.InitialDir : options.FileName;
    request.Filter = options.Filter;
    m_requests.push_back(request);
    const std::optional<TDialogAnswer> answer = Next();
    if (!answer || !answer->Accepted)
        return std::nullopt;
    // The answered name goes through WithDefaultExt with the options' default extension, and the
    // filter index is passed on as queued.
    return TFileDialogResult{WithDefaultExt(answer->Text, options.DefaultExt), answer->FilterIndex};
}

std::optional<TFileDialogResult> TScriptedDialogs::OpenFileDialog(const TFileDialogOptions &options)
{
    return File(TDialogKind::OpenFile, options);
}

std::optional<TFileDialogResult> TScriptedDialogs::SaveFileDialog(const TFileDialogOptions &options)
{
    return File(TDialogKind::SaveFile, options);
}

std::optional<QString> TScriptedDialogs::SelectDirectory(const QString &caption, const QString &initialDir)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Folder;
    request.Title = caption;
    request.Initial = initialDir;
    m_requests.push_back(request);
    const std::optional<TDialogAnswer> answer = Next();
    if (!answer || !answer->Accepted)
        return std::nullopt;
    return answer->Text;
}

std::optional<QFont> TScriptedDialogs::FontDialog(const TFontDialogOptions &options)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Font;
    request.Title = options.Title;
    // Only the family is recorded, not the size or style.
    request.Initial = options.Initial.family();
    m_requests.push_back(request);
    const std::optional<TDialogAnswer> answer = Next();
    if (!answer)
        return std::nullopt;
    // Applied fonts reach OnApply in order before acceptance is checked, so a refused answer can
    // still apply fonts; with no answer at all, nothing is applied.
    if (options.OnApply)
        for (const QFont &font : answer->Applied)
            options.OnApply(font);
    if (!answer->Accepted)
        return std::nullopt;
    return answer->Font;
}

std::optional<QColor> TScriptedDialogs::ColorDialog(const QColor &initial, const QString &title)
{
    TDialogRequest request;
    request.Kind = TDialogKind::Color;
    request.Title = title;
    // The colour is recorded by its name, which leaves out alpha.
    request.Initial = initial.name();
    m_requests.push_back(request);
    const std::optional<TDialogAnswer> answer = Next();
    if (!answer || !answer->Accepted)
        return std::nullopt;
    return answer->Color;
}
