#pragma once
// Help topics of the program's help file, shown by the desktop's own viewer
// for that kind of file. Topics are addressed by context numbers; the viewer
// gets the file's address with the context number as its fragment,
// through the shell seam (Shell.h).

#include <QString>
#include <QUrl>

class THelpViewer
{
public:
    explicit THelpViewer(const QString &helpFile = QString()) : m_helpFile(helpFile) {}

    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString &helpFile) { m_helpFile = helpFile; }
    bool Exists() const;

    // The notice for a missing help file: the words, a line break, the path.
    static QString MissingFileText(const QString &path);
    // Shows that notice when the help file is missing; true when it exists.
    bool ReportIfMissing() const;

    static QUrl TopicUrl(const QString &path, int context);
    // Hands the topic to the desktop's viewer, also when the file is missing
    // (the viewer then says so); a viewer that cannot be started is reported.
    bool ShowTopic(int context) const;

private:
    QString m_helpFile;
};
