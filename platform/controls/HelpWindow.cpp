/*
 * Builds the help window: a tool bar with Contents, Back and Forward, and a splitter with a
 * contents tree beside a text browser. Load reads the resource folder's "contents" list through
 * ParseContents, takes each topic's title from its page with TitleOf, and builds one tree item per
 * topic, kept in m_items at the same index as its topic in m_topics. Every page change goes
 * through the browser: setSource fires sourceChanged, and SourceChanged selects the matching tree
 * item, sets the window title and updates the buttons. TopicOf matches addresses to topics while
 * ignoring fragment and query, and the tree's selection signal is blocked whenever the code moves
 * the selection itself.
 */
#include "HelpWindow.h"

#include "Application.h"
#include "Glyphs.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Drops "#place" and "?query" so that a link to a place inside a page still counts as that page's
// topic: "qrc:/h/a.html#x" compares as "qrc:/h/a.html".
QString WithoutFragment(const QUrl &url) { return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString(); }

// Without a program title the window is called just "Help".
QString WindowTitle()
{
    const QString program = TApplication::Title();
    return program.isEmpty() ? QStringLiteral("Help") : program + QStringLiteral(" Help");
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // An open help window never keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(WindowTitle());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *bar = new QHBoxLayout();
    bar->setSpacing(2);
    // Makes one flat tool button with icon and text; a non-empty key sequence becomes its shortcut
    // and is added to the tooltip in the platform's own notation, such as "Back (Alt+Left)".
    auto button = [this, bar](const char *name, const QString &text, TGlyph glyph, const QKeySequence &keys) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(GlyphIcon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        if (!keys.isEmpty()) {
            b->setShortcut(keys);
            b->setToolTip(text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
        }
        bar->addWidget(b);
        return b;
    };
    ContentsButton = button("ContentsButton", QStringLiteral("Contents"), TGlyph::Help, QKeySequence());
    BackButton = button("BackButton", QStringLiteral("Back"), TGlyph::Previous, QKeySequence(QKeySequence::Back));
    ForwardButton = button("ForwardButton", QStringLiteral("Forward"), TGlyph::Next, QKeySequence(QKeySequence::Forward));
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *splitter = m_splitter = new QSplitter(Qt::Horizontal, this);
    Contents = new QTreeWidget(splitter);
    Contents->setObjectName(QStringLiteral("HelpContents"));
    Contents->setHeaderHidden(true);
    Contents->setColumnCount(1);
    Contents->setRootIsDecorated(true);
    Contents->header()->setStretchLastSection(true);
    Browser = new QTextBrowser(splitter);
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here, and only to the topics of the help file.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);
    splitter->addWidget(Contents);
    splitter->addWidget(Browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    // Sizes follow the font: about 36 average characters for the contents and 90 for the page, a
    // window 130 characters wide and 44 lines high, cut to nine tenths of the primary screen's
    // available area. Load resets the splitter through FitContents once the titles are known.
    const QFontMetrics fm(font());
    const int contentsWidth = fm.averageCharWidth() * 36;
    splitter->setSizes({contentsWidth, fm.averageCharWidth() * 90});
    QSize size(contentsWidth + fm.averageCharWidth() * 94, fm.height() * 44);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);

    // The check keeps a click with no topics loaded from touching an empty list.
    connect(ContentsButton, &QToolButton::clicked, this, [this] {
        TApplication::Guard([this] {
            if (!m_topics.empty())
                Browser->setSource(TopicUrl(m_topics.front()));
        });
    });
    connect(BackButton, &QToolButton::clicked, this, [this] { TApplication::Guard([this] { Back(); }); });
    connect(ForwardButton, &QToolButton::clicked, this, [this] { TApplication::Guard([this] { Forward(); }); });
    // With setOpenLinks(false) the browser only reports a clicked link, and FollowLink decides
    // whether it is opened.
    connect(Browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { TApplication::Guard([this, &url] { FollowLink(url); }); });
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &url) { TApplication::Guard([this, &url] { SourceChanged(url); }); });
    // historyChanged follows every change of the browser's back and forward stacks, so the buttons
    // match them.
    connect(Browser, &QTextBrowser::historyChanged, this, [this] { UpdateButtons(); });
    // The topic of a contents entry chosen with the mouse or the keys.
    connect(Contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        TApplication::Guard([this, item] {
            // An item's index in m_items is its topic's index; a null item or one not found is
            // ignored.
            const auto found = std::find(m_items.begin(), m_items.end(), item);
            if (found == m_items.end() || size_t(found - m_items.begin()) >= m_topics.size())
                return;
            const THelpTopic &topic = m_topics[size_t(found - m_items.begin())];
            // The page is set only when the chosen entry's topic is not the one already shown.
            if (TopicOf(Browser->source()) != &topic)
                Browser->setSource(TopicUrl(topic));
        });
    });
    // close() hides the window here, since nothing sets it to be deleted on close.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Nothing is loaded yet and there is no history, so all three buttons start disabled.
    UpdateButtons();
}

std::vector<THelpTopic> THelpWindow::ParseContents(const QString &text)
{
    // A contents line is leading spaces, a decimal context number, whitespace, then one word
    // without spaces as the file, with trailing whitespace allowed; a tab in the indent or a space
    // in a file name makes the line unreadable.
    static const QRegularExpression line(QStringLiteral("^( *)(\\d+)\\s+(\\S+)\\s*$"));
    std::vector<THelpTopic> topics;
    for (const QString &raw : text.split(u'\n')) {
        QString row = raw;
        // Drops the '\r' of CRLF line endings so that "$" can match.
        if (row.endsWith(u'\r'))
            row.chop(1);
        if (row.trimmed().isEmpty() || row.trimmed().startsWith(u'#'))
            continue;
        const QRegularExpressionMatch m = line.match(row);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        // A number too large for an int fails here and its line is dropped.
        const int context = m.captured(2).toInt(&ok);
        if (!ok)
            continue;
        THelpTopic topic;
        topic.Context = context;
        topic.File = m.captured(3);
        // A level deeper than one below the entry before is read as that.
        const int level = int(m.captured(1).size()) / 2;
        topic.Level = std::min(level, topics.empty() ? 0 : topics.back().Level + 1);
        topics.push_back(topic);
    }
    return topics;
}

QString THelpWindow::TitleOf(const QString &html)
{
    // Non-greedy, case-insensitive and across line breaks, so the first title is taken even when
    // split over lines or when its tag has attributes.
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    if (!m.hasMatch())
        return {};
    // Reading the captured text as HTML resolves references such as "&amp;" and drops inner tags;
    // simplified also collapses inner runs of whitespace.
    return QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
}

bool THelpWindow::Load(const QString &root)
{
    // Clearing first means a failed load leaves the window empty rather than showing the previous
    // file.
    Clear();
    QFile contents(root + QStringLiteral("contents"));
    if (!contents.open(QIODevice::ReadOnly))
        return false;
    std::vector<THelpTopic> topics = ParseContents(QString::fromUtf8(contents.readAll()));
    if (topics.empty())
        return false;
    for (THelpTopic &topic : topics) {
        // A page that cannot be opened, or has no title, is listed under its file name.
        QFile page(root + topic.File);
        if (page.open(QIODevice::ReadOnly))
            topic.Title = TitleOf(QString::fromUtf8(page.readAll()));
        if (topic.Title.isEmpty())
            topic.Title = topic.File;
    }
    m_root = root;
    m_topics = std::move(topics);
    // Blocks currentItemChanged while the tree is built, so adding items shows no topic.
    const QSignalBlocker block(Contents);
    std::vector<QTreeWidgetItem *> parents;
    // parents holds the chain of items from the top level down to the last one added; cutting it
    // to a topic's level leaves that topic's parent last. Levels 0, 1, 1, 0 put the second and
    // third items under the first and the fourth at the top again. Because ParseContents caps each
    // level, resize never grows the chain with null entries.
    for (const THelpTopic &topic : m_topics) {
        parents.resize(size_t(topic.Level));
        auto *item = parents.empty() ? new QTreeWidgetItem(Contents) : new QTreeWidgetItem(parents.back());
        item->setText(0, topic.Title);
        item->setToolTip(0, topic.Title);
        parents.push_back(item);
        m_items.push_back(item);
    }
    Contents->expandAll();
    FitContents();
    UpdateButtons();
    return true;
}

void THelpWindow::Clear()
{
    // With signals blocked, clearing the tree does not run the selection handler for items being
    // deleted.
    const QSignalBlocker block(Contents);
    Contents->clear();
    m_items.clear();
    m_topics.clear();
    m_root.clear();
    Browser->clear();
    // Without this, Back could return to a page of the previous file.
    Browser->clearHistory();
    UpdateButtons();
}

bool THelpWindow::ShowContext(int context)
{
    if (m_topics.empty())
        return false;
    // When several topics share a number, the first of them is shown.
    const auto found = std::find_if(m_topics.begin(), m_topics.end(),
                                    [context](const THelpTopic &t) { return t.Context == context; });
    const THelpTopic &topic = found != m_topics.end() ? *found : m_topics.front();
    // Asking for the topic already shown leaves the page, and the place within it, as they are.
    if (TopicOf(Browser->source()) != &topic)
        Browser->setSource(TopicUrl(topic));
    return found != m_topics.end();
}

const THelpTopic *THelpWindow::CurrentTopic() const { return TopicOf(Browser->source()); }

QString THelpWindow::CurrentTitle() const { return Browser->documentTitle().simplified(); }

void THelpWindow::Back() { Browser->backward(); }

void THelpWindow::Forward() { Browser->forward(); }

bool THelpWindow::CanGoBack() const { return Browser->isBackwardAvailable(); }

bool THelpWindow::CanGoForward() const { return Browser->isForwardAvailable(); }

QUrl THelpWindow::TopicUrl(const THelpTopic &topic) const
{
    // ":/x/" is the resource folder; its address is "qrc:/x/".
    return QUrl(QStringLiteral("qrc") + m_root + topic.File);
}

// The pointer points into m_topics and holds only until the next Load or Clear.
const THelpTopic *THelpWindow::TopicOf(const QUrl &url) const
{
    const QString page = WithoutFragment(url);
    for (const THelpTopic &topic : m_topics)
        if (WithoutFragment(TopicUrl(topic)) == page)
            return &topic;
    return nullptr;
}

void THelpWindow::FollowLink(const QUrl &url)
{
    // A relative link resolves against the page shown: "b.html#x" from "qrc:/h/a.html" becomes
    // "qrc:/h/b.html#x", and "#x" alone stays on the same page.
    const QUrl target = Browser->source().resolved(url);
    // Another place in the page shown, or a topic of the help file; any
    // other address is not opened from the help.
    if (TopicOf(target))
        Browser->setSource(target);
}

void THelpWindow::SourceChanged(const QUrl &url)
{
    const THelpTopic *topic = TopicOf(url);
    if (topic) {
        // The pointer difference is the topic's index, which is also the index of its item in
        // m_items.
        const size_t index = size_t(topic - m_topics.data());
        // Blocked so that moving the selection does not set the source again through the tree's
        // handler.
        const QSignalBlocker block(Contents);
        Contents->setCurrentItem(m_items[index]);
        Contents->scrollToItem(m_items[index]);
    }
    const QString title = CurrentTitle();
    // A titled page gives "Topic - Program Help"; an untitled page, or one titled like the
    // program, gives the plain help title.
    const bool plain = title.isEmpty() || title == TApplication::Title();
    setWindowTitle(plain ? WindowTitle() : title + QStringLiteral(" - ") + WindowTitle());
    UpdateButtons();
}

void THelpWindow::FitContents()
{
    const QFontMetrics fm(Contents->font());
    int widest = 0;
    for (size_t i = 0; i < m_topics.size(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(m_topics[i].Title) + Contents->indentation() * (m_topics[i].Level + 1));
    // Room for the frame, the item margins and a scroll bar.
    widest += fm.averageCharWidth() * 4 + Contents->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Before the window is first laid out the splitter has no width yet.
    const QList<int> sizes = m_splitter->sizes();
    // The larger of the splitter's current sizes and the window's inner width, so the result stays
    // usable before the first layout.
    const int total = std::max(sizes.value(0) + sizes.value(1), width() - layout()->contentsMargins().left()
                                                                     - layout()->contentsMargins().right());
    // The contents get between 16 characters and two fifths of the width, never below 16. With
    // 7-pixel characters and a total of 1000, the limits are 112 and 400, so a widest entry of 500
    // gives 400 and leaves the page 600.
    const int contents = std::clamp(widest, fm.averageCharWidth() * 16, std::max(fm.averageCharWidth() * 16, total * 2 / 5));
    m_splitter->setSizes({contents, std::max(1, total - contents)});
}

void THelpWindow::UpdateButtons()
{
    BackButton->setEnabled(Browser->isBackwardAvailable());
    ForwardButton->setEnabled(Browser->isForwardAvailable());
    ContentsButton->setEnabled(!m_topics.empty());
}
