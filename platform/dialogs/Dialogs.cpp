/*
 * Holds the process-wide dialogs seam: a pointer to an installed TDialogs, with a fallback
 * TQtDialogs that is created on first use. It also keeps the application title and the helpers
 * that implementations share for default titles, results of dismissed boxes, filter conversion,
 * default extensions and start folders.
 */
#include "Dialogs.h"

#include "QtDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// Not owned. Whoever installs the object keeps it alive while it is installed.
TDialogs *g_installed = nullptr;
}

TDialogs &Dialogs()
{
    if (g_installed)
        return *g_installed;
    static TQtDialogs qtDialogs;
    return qtDialogs;
}

void SetDialogs(TDialogs *dialogs) { g_installed = dialogs; }

// Saving the previous pointer lets nested scopes restore each other in reverse order.
TDialogsScope::TDialogsScope(TDialogs &dialogs) : m_previous(g_installed) { g_installed = &dialogs; }

TDialogsScope::~TDialogsScope() { g_installed = m_previous; }

namespace {

QString &Title()
{
    static QString title;
    return title;
}

} // namespace

void SetApplicationTitle(const QString &title) { Title() = title; }

QString ApplicationTitle() { return Title(); }

QString DefaultMessageTitle(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    // Plain notices take the application title, or "Message" while no title is set.
    return Title().isEmpty() ? QStringLiteral("Message") : Title();
}

int DismissResult(TMsgDlgButtons buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return mrOK;
}

QString QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Entries are read in description and pattern pairs, and a description left without patterns
    // is dropped. "Text files|*.txt;*.text" gives "Text files (*.txt *.text)", and "Plan files
    // (*.pln)|*.pln" keeps a single "(*.pln)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of an entry.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            result << description.left(description.lastIndexOf(QLatin1Char('('))).trimmed() + " (" + joined + ")";
        else
            result << description + " (" + joined + ")";
    }
    return result.join(QStringLiteral(";;"));
}

QString ExistingStartFolder(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    QString path = QDir::cleanPath(folder);
    // Walks up one level at a time. For a missing "/a/b" the result is "/a". The loop stops when
    // the parent equals the path, as at a root or at "." for a relative name.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

QString WithDefaultExt(const QString &fileName, const QString &defaultExt)
{
    // A name that already has a suffix is left alone. "plan" with ".pln" or "pln" gives
    // "plan.pln".
    if (fileName.isEmpty() || defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return fileName + QLatin1Char('.') + ext;
}
