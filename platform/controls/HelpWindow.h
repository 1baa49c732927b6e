#pragma once
// The program's help window: the topics of a help file with their contents
// on the left, the topic on the right, Back and Forward through the topics
// seen, and links between topics.
//
// A help file is a Qt resource file (made by rcc --binary) holding the
// topics as HTML and a text file "contents" that lists them in the order
// of the contents, one a line: the context number, a space and the topic's
// file, indented by two spaces per level below the first. A line that is
// empty or starts with '#' is a comment. A topic's title is the <title> of
// its HTML.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <vector>

class QSplitter;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

struct THelpTopic
{
    int Context = 0;
    QString File; // within the help file, e.g. "labels.html"
    QString Title;
    int Level = 0; // 0 for a topic at the top of the contents
};

class THelpWindow : public QWidget
{
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // The topics of a contents text, in order; a line that cannot be read
    // is left out. The titles stay empty.
    static std::vector<THelpTopic> ParseContents(const QString &text);
    // The text of the <title> of an HTML text, without its spaces at either
    // end and with character references resolved.
    static QString TitleOf(const QString &html);

    // Reads the contents of the help file mapped at `root` (a resource
    // folder such as ":/brivanto-help/"), with every topic's title, and
    // fills the contents tree. False when there is no readable contents
    // with at least one topic.
    bool Load(const QString &root);
    void Clear();

    // Shows the topic of the context number, remembering the topic shown
    // before for Back. A number the file has no topic for shows the first
    // topic; false then.
    bool ShowContext(int context);

    const std::vector<THelpTopic> &Topics() const { return m_topics; }
    // The topic shown, or null before any is shown.
    const THelpTopic *CurrentTopic() const;
    // The title of the page shown (the topic's own <title>).
    QString CurrentTitle() const;

    void Back();
    void Forward();
    bool CanGoBack() const;
    bool CanGoForward() const;

    QTreeWidget *Contents = nullptr;
    QTextBrowser *Browser = nullptr;
    QToolButton *BackButton = nullptr;
    QToolButton *ForwardButton = nullptr;
    QToolButton *ContentsButton = nullptr; // the first topic

private:
    QUrl TopicUrl(const THelpTopic &topic) const;
    const THelpTopic *TopicOf(const QUrl &url) const;
    void FollowLink(const QUrl &url);
    void SourceChanged(const QUrl &url);
    void UpdateButtons();

    // Gives the contents the width of their longest entry, within limits.
    void FitContents();

    QSplitter *m_splitter = nullptr;
    QString m_root;
    std::vector<THelpTopic> m_topics;
    std::vector<QTreeWidgetItem *> m_items; // one per topic
};
