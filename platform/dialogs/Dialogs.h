#pragma once
// Every question the program puts to the user goes through one seam: message
// boxes, input queries and the file, folder, font and colour dialogs, and
// the beep of a refused key. The
// program uses the Qt implementation (QtDialogs.h); tests install the
// scripted one (ScriptedDialogs.h), which answers from a script and records
// what was asked, so that no test ever waits on a modal window.

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box, combined with |.
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

// What a message box returns: the button pressed. Closing the box counts as
// Cancel when it has one, else No, else OK.
enum TModalResult { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TFileDialogOptions
{
    QString Title;
    QString InitialDir;
    QString FileName;
    // Pairs of description and pattern separated by '|', as in
    // "Plan files (*.pln)|*.pln|Text files|*.txt"; patterns of one pair are
    // separated by ';'.
    QString Filter;
    int FilterIndex = 1; // 1-based, like the pairs of Filter
    QString DefaultExt;  // without the dot; added when the name has none
};

struct TFileDialogResult
{
    QString FileName;
    int FilterIndex = 1;
};

struct TFontDialogOptions
{
    QString Title;
    QFont Initial;
    int MinSize = 0; // point sizes the answer is kept within; 0 = no limit
    int MaxSize = 0;
    bool ScalableOnly = false;
    // When set, the dialog has an Apply button that hands over the font
    // chosen so far while the dialog stays open.
    std::function<void(const QFont &)> OnApply;
};

class TDialogs
{
public:
    virtual ~TDialogs() = default;

    // Shows `text` as plain text. An empty title takes the one of the type.
    virtual int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                           const QString &title = QString()) = 0;
    // Asks for one line of text starting with `value`; true and the answer
    // in `value` on OK, false and `value` untouched on Cancel.
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    virtual std::optional<TFileDialogResult> OpenFileDialog(const TFileDialogOptions &options) = 0;
    // Does not ask before overwriting: callers ask in their own words.
    virtual std::optional<TFileDialogResult> SaveFileDialog(const TFileDialogOptions &options) = 0;
    virtual std::optional<QString> SelectDirectory(const QString &caption, const QString &initialDir) = 0;
    virtual std::optional<QFont> FontDialog(const TFontDialogOptions &options) = 0;
    virtual std::optional<QColor> ColorDialog(const QColor &initial, const QString &title = QString()) = 0;
    // The short warning sound of a refused key: a character the cell being
    // edited does not take.
    virtual void Beep() = 0;

    // A plain notice with an OK button.
    void ShowMessage(const QString &text) { MessageDlg(text, mtCustom, mbOK); }
};

// The seam in use: the Qt dialogs unless a test installed others.
TDialogs &Dialogs();
// Installs `dialogs` (not owned); nullptr goes back to the Qt dialogs.
void SetDialogs(TDialogs *dialogs);

// Installs a set of dialogs for the life of a scope (tests).
class TDialogsScope
{
public:
    explicit TDialogsScope(TDialogs &dialogs);
    ~TDialogsScope();
    TDialogsScope(const TDialogsScope &) = delete;
    TDialogsScope &operator=(const TDialogsScope &) = delete;

private:
    TDialogs *m_previous;
};

inline int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                      const QString &title = QString())
{
    return Dialogs().MessageDlg(text, type, buttons, title);
}
inline void ShowMessage(const QString &text) { Dialogs().ShowMessage(text); }
inline void Beep() { Dialogs().Beep(); }
inline bool InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    return Dialogs().InputQuery(caption, prompt, value);
}

// The application's title: the caption of a plain message box. Kept apart
// from Qt's application display name, which the window system would add to
// the caption of every window.
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();
// The title a message box of `type` gets when the caller gives none.
QString DefaultMessageTitle(TMsgDlgType type);
// The answer of a box closed without a button: Cancel, else No, else OK.
int DismissResult(TMsgDlgButtons buttons);
// Converts a '|'-separated filter into Qt's ";;"-separated name filters.
QString QtNameFilters(const QString &filter);
// Adds `defaultExt` to a file name that has no extension.
QString WithDefaultExt(const QString &fileName, const QString &defaultExt);
// The folder a file dialog opens at: `folder`, or when it does not exist
// its nearest parent that does (a missing folder would otherwise be taken
// for a file name); empty for an empty folder.
QString ExistingStartFolder(const QString &folder);
