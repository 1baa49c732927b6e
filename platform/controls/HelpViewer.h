#pragma once
// Help topics of the program's help file, addressed by context numbers and
// shown in the program's own help window (HelpWindow.h). The help file is
// a resource file made at build time from the topics' HTML; it is mapped
// into the program's resources while the window shows it.
//
// There is one help window for the whole program; each request shows the
// asked topic in it and brings it to the front. Asked while a modal window
// is open, the help window becomes a window of that one, so that it can
// be used before the modal window is closed.

#include <QString>

class THelpWindow;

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

    // The text shown for a help file that is there but cannot be read.
    static QString UnreadableFileText(const QString &path);
    // Shows the topic of the context number in the help window (the first
    // topic when the file has none of that number). A missing file gives
    // the missing-file notice, an unreadable one its error; false then.
    bool ShowTopic(int context) const;

    // Where help files are mapped in the resources.
    static QString ResourceRoot();

    // The help window of the last request, or null.
    static THelpWindow *Window();
    // Closes and destroys the help window and lets the help file go (the
    // end of the program, tests).
    static void CloseWindow();

private:
    QString m_helpFile;
};
