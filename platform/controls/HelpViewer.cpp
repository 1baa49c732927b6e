#include "HelpViewer.h"

#include "Dialogs.h"

#include "Shell.h"

#include <QFileInfo>

bool THelpViewer::Exists() const { return !m_helpFile.isEmpty() && QFileInfo(m_helpFile).isFile(); }

QString THelpViewer::MissingFileText(const QString &path) { return QStringLiteral("Help file not found\n") + path; }

bool THelpViewer::ReportIfMissing() const
{
    if (Exists())
        return true;
    ShowMessage(MissingFileText(m_helpFile));
    return false;
}

QUrl THelpViewer::TopicUrl(const QString &path, int context)
{
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QString::number(context));
    return url;
}

bool THelpViewer::ShowTopic(int context) const
{
    const QUrl url = TopicUrl(m_helpFile, context);
    const bool opened = Shell::OpenUrl(url);
    if (!opened)
        MessageDlg(QStringLiteral("The help viewer could not be started for\n") + m_helpFile, mtError, mbOK);
    return opened;
}
