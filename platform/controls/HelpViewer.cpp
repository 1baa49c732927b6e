#include "HelpViewer.h"

#include "Dialogs.h"
#include "HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QResource>

namespace {

// The help file mapped into the resources, and the window showing it.
struct THelpState
{
    QString MappedFile;
    QPointer<THelpWindow> Window;
    bool Loaded = false; // the window holds the mapped file's contents
};

THelpState &State()
{
    static THelpState state;
    return state;
}

void Unmap(THelpState &state)
{
    if (!state.MappedFile.isEmpty())
        QResource::unregisterResource(state.MappedFile, THelpViewer::ResourceRoot());
    state.MappedFile.clear();
    state.Loaded = false;
}

// Maps the help file, in place of the one mapped before.
bool Map(THelpState &state, const QString &file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (state.MappedFile == path)
        return true;
    if (state.Window)
        state.Window->Clear();
    Unmap(state);
    if (!QResource::registerResource(path, THelpViewer::ResourceRoot()))
        return false;
    state.MappedFile = path;
    return true;
}

} // namespace

bool THelpViewer::Exists() const { return !m_helpFile.isEmpty() && QFileInfo(m_helpFile).isFile(); }

QString THelpViewer::MissingFileText(const QString &path) { return QStringLiteral("Help file not found\n") + path; }

bool THelpViewer::ReportIfMissing() const
{
    if (Exists())
        return true;
    ShowMessage(MissingFileText(m_helpFile));
    return false;
}

QString THelpViewer::UnreadableFileText(const QString &path)
{
    return QStringLiteral("The help file cannot be read:\n") + path;
}

QString THelpViewer::ResourceRoot() { return QStringLiteral("/brivanto-help"); }

bool THelpViewer::ShowTopic(int context) const
{
    if (!ReportIfMissing())
        return false;
    THelpState &state = State();
    if (!Map(state, m_helpFile)) {
        MessageDlg(UnreadableFileText(m_helpFile), mtError, mbOK);
        return false;
    }
    // A modal window blocks every window but its own: the help window
    // becomes one of the modal window's, or stands alone when none is open.
    QWidget *modal = QApplication::activeModalWidget();
    if (!state.Window) {
        state.Window = new THelpWindow(modal);
        state.Loaded = false;
    } else if (state.Window->parentWidget() != modal) {
        const QRect bounds = state.Window->geometry();
        state.Window->setParent(modal, Qt::Window);
        state.Window->setGeometry(bounds);
    }
    if (!state.Loaded) {
        state.Loaded = state.Window->Load(QStringLiteral(":") + ResourceRoot() + QStringLiteral("/"));
        if (!state.Loaded) {
            Unmap(state);
            MessageDlg(UnreadableFileText(m_helpFile), mtError, mbOK);
            return false;
        }
    }
    state.Window->ShowContext(context);
    state.Window->show();
    state.Window->raise();
    state.Window->activateWindow();
    return true;
}

THelpWindow *THelpViewer::Window() { return State().Window; }

void THelpViewer::CloseWindow()
{
    THelpState &state = State();
    delete state.Window.data();
    state.Window.clear();
    Unmap(state);
}
