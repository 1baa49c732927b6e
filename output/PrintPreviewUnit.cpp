/*
 * Builds a printable document from whichever part of the main window is in use (the materials
 * editor, the lists, cutting plan, totals, labels or stock tab) and shows it in a TOVPreview with
 * page navigation, zoom and print options. The dialog reaches the main window only through a
 * TPrintPreviewHost of callbacks, which MainWindow fills from Form1 and Form3, with fallbacks for
 * when those windows are absent. The constructor builds the widgets, binds the language texts and
 * puts the saved zoom in the zoom box. Each showing by the program mirrors the settings into the
 * option boxes, shows the active tab's option panel and rebuilds the document. The plan and column
 * options write to SettingsForm, save and rebuild, while closing drops the document (for labels,
 * rebuilds it) and stores the plan keys.
 */
#include "PrintPreviewUnit.h"

#include "Application.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "FlowLayout.h"
#include "Glyphs.h"
#include "LangUnit.h"
#include "OVPreview.h"
#include "StatusBar.h"
#include "Unit1.h"
#include "Unit3.h"
#include "UserRegistry.h"
#include "WindowFit.h"
#include "setari.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

TPrintPreviewForm *PrintPreviewForm = nullptr;

namespace {

// Used both as the dialog's object name and as the form key under which every language binding
// below is registered.
const QString kForm = QStringLiteral("PrintPreviewForm");

// The widths of the two option panels at the designed font.
constexpr int kPlanOptionsWidth = 550;
constexpr int kColumnOptionsWidth = 500;

// Shows an option panel at least as wide as designed (no wider than the
// screen leaves), and as much wider as its texts need.
void ShowOptionPanel(QWidget *panel, int designedWidth, const QWidget *window)
{
    // An empty available area falls back to the designed width; otherwise 8 pixels are kept free.
    // For example, with a designed 550 and a 500-wide area, the minimum is 492, and with a
    // 1920-wide area it is 550.
    const QRect area = WindowFit::AvailableArea(window);
    const int room = area.isEmpty() ? designedWidth : area.width() - 8;
    panel->setMinimumWidth(std::max(1, std::min(designedWidth, room)));
    // The maximum is lifted so the flow layout can widen the panel for longer texts, and so the
    // fixed width of 1 set in FormShow is undone.
    panel->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->setVisible(true);
}

// The hourglass for the life of a scope.
struct TWaitCursor
{
    // Qt keeps override cursors on a stack, so this pair pushes and pops exactly one cursor, even
    // when the scope is left by an exception.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden because a copy would restore the cursor a second time.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// A handler run from a Qt signal: nothing it throws may travel through Qt.
template <class F>
auto Guarded(F handler)
{
    // The arguments are taken as a pack and ignored, so one wrapper fits toggled(bool),
    // activated(int), clicked(bool) and argument-free signals alike.
    return [handler](auto &&...) { TApplication::Guard(handler); };
}

// The settings dialog on one of its pages, modally.
void ShowSettingsDialogOnPage(int page)
{
    if (!SettingsForm)
        return;
    // The tab widget is found by its object name; when it is not there, the dialog opens on
    // whichever page it last showed.
    if (auto *pages = SettingsForm->findChild<QTabWidget *>(QStringLiteral("PageControl1")))
        pages->setCurrentIndex(page);
    // exec blocks until the dialog is closed, so a caller can rebuild afterwards with the settings
    // as they were left.
    SettingsForm->exec();
}

QToolButton *MakeButton(QWidget *parent, const QString &name, TGlyph glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(GlyphIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

// Parses a trimmed, base-10 whole number; " 75 " gives 75, while "", "7.5" and "abc" throw
// invalid_argument, naming the text.
int WholeNumberOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("'" + text + "' is not a valid integer value").toStdString());
    return value;
}

// The three keywords must match exactly and are case-sensitive. Any other text is read as a
// percentage up to an optional '%': "150 %" becomes 150 and "150" also becomes 150. A text that is
// not a number throws out of this function.
void ApplyZoomText(TOVPreview &preview, const QString &text)
{
    if (text == QLatin1String("fitPage")) {
        preview.SetZoomKind(zkWholePage);
    } else if (text == QLatin1String("fitWidth")) {
        preview.SetZoomKind(zkPageWidth);
    } else if (text == QLatin1String("fitHeight")) {
        preview.SetZoomKind(zkPageHeight);
    } else {
        const int percentSign = text.indexOf(QLatin1Char('%'));
        preview.SetZoom(WholeNumberOf(percentSign >= 0 ? text.left(percentSign).trimmed() : text));
    }
}

// Each unprintable or path-special character becomes '_', leading dots are dropped, and the name
// is cut to 120 characters and trimmed. For example, "  Job: A/B " gives "Job_ A_B.pdf" and "..x"
// gives "x.pdf"; an empty result falls back to a fixed default name.
QString PdfFileNameOf(const QString &title)
{
    // A title is the user's text: it names a file in the folder, never
    // another folder.
    QString name;
    for (const QChar c : title.trimmed())
        name += c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c) ? c : QChar(u'_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.left(120).trimmed();
    return (name.isEmpty() ? QStringLiteral("Brivanto") : name) + QStringLiteral(".pdf");
}

// Expects LangForm to be set. With current 2 and count 5, it reads as the language's "Page: 2 of
// 5".
QString PageStatusText(int current, int count)
{
    return LangForm->Page + QStringLiteral(": ") + QString::number(current) + QLatin1Char(' ') + LangForm->Of +
           QLatin1Char(' ') + QString::number(count);
}

// A single page or no pages disables all four buttons. With 5 pages, page 1 enables only next and
// last, page 5 only first and previous, and page 3 all four.
void EnablePageButtons(int current, int count, QWidget *first, QWidget *previous, QWidget *next, QWidget *last)
{
    const bool back = count > 1 && current != 1;
    const bool forward = count > 1 && current != count;
    first->setEnabled(back);
    previous->setEnabled(back);
    next->setEnabled(forward);
    last->setEnabled(forward);
}

namespace {

// Filters the preview's viewport: the wheel's vertical delta goes to a callback, and a button
// release is reported before being passed on.
class TPreviewMouse : public QObject
{
public:
    TPreviewMouse(std::function<void(int)> wheel, std::function<void()> released, QObject *parent)
        : QObject(parent), m_wheel(std::move(wheel)), m_released(std::move(released))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A wheel event is consumed, so the viewport never scrolls by itself; scrolling is left
        // entirely to the wheel callback.
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            TApplication::Guard([&] { m_wheel(delta); });
            return true;
        }
        // The release is not consumed: the viewport still handles it after the callback.
        if (event->type() == QEvent::MouseButtonRelease)
            TApplication::Guard([this] { m_released(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_wheel;
    std::function<void()> m_released;
};

} // namespace

void ForwardPreviewMouse(TOVPreview &preview, std::function<void(int delta)> wheel, std::function<void()> released)
{
    // The filter goes on the viewport, where a scroll area receives its mouse events; it is
    // parented to the preview, so it lives as long as the preview does.
    preview.viewport()->installEventFilter(new TPreviewMouse(std::move(wheel), std::move(released), &preview));
}

namespace {

// Enter in a zoom box applies its text once and goes no further. A key
// from the window system reaches the focused combo box, which hands it to
// its text field without passing that field's filters, and by itself
// activates a typed text only when it is one of the list's items; left to
// it, one key press may also reach the text twice and activate it once
// more, so a bad text would be reported several times over.
class TZoomEnter : public QObject
{
public:
    // The apply callback is called once for each Return or Enter press that this filter sees.
    TZoomEnter(std::function<void()> apply, QObject *parent) : QObject(parent), m_apply(std::move(apply)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true swallows the press, so neither the combo box nor its text field
                // sees it, and textActivated cannot fire a second time.
                TApplication::Guard(m_apply);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

} // namespace

void ConnectZoomBox(QComboBox &box, std::function<void()> apply)
{
    // A typed text is applied, never added to the list.
    box.setInsertPolicy(QComboBox::NoInsert);
    // Handles a choice from the list; an Enter press never gets here, because the filters below
    // take it first.
    QObject::connect(&box, &QComboBox::textActivated, &box, [apply](const QString &) { TApplication::Guard(apply); });
    // The box is where the focus and the keys are; a key that is sent to
    // its text field straight is taken there too. One press is taken by
    // whichever sees it first and reaches neither again.
    box.installEventFilter(new TZoomEnter(apply, &box));
    // Each filter is parented to the widget it watches, so it is deleted with that widget.
    if (QLineEdit *edit = box.lineEdit())
        edit->installEventFilter(new TZoomEnter(apply, edit));
}

// Every callback looks up Form1 or Form3 at the moment it is called, not when the host is made.
// The host therefore works in any order of window creation, falling back to the lists tab, help
// topic 1001, row 0, empty texts or a null list.
TPrintPreviewHost TPrintPreviewHost::MainWindow()
{
    TPrintPreviewHost host;
    host.ActiveTab = [] { return Form1 ? Form1->PageControl1->currentIndex() : int(tabLists); };
    host.MaterialsEditorVisible = [] { return Form3 && Form3->isVisible(); };
    host.Busy = [] { return Form1 && Form1->Busy; };
    // The page control carries the help topic of the visible tab.
    host.HelpContext = [] { return Form1 ? Form1->PageControl1->property("HelpContext").toInt() : 1001; };
    host.ShowHelpTopic = [](int context) {
        if (Form1)
            Form1->ShowHelpTopic(context);
    };
    host.ShowSettingsDialog = ShowSettingsDialogOnPage;
    host.Layouts = []() -> const TLayoutList * { return Form1 ? &Form1->Layouts : nullptr; };
    host.JobName = [] { return Form1 ? Form1->CurrentJobName() : QString(); };
    host.JobDescription = [] { return Form1 ? Form1->CurrentJobDescription() : QString(); };
    host.CurrentJobRow = [] { return Form1 ? Form1->JobsGrid->Row() : 0; };
    // Maps a report source to its grid's table. The materials grid is found by object name inside
    // Form3; an absent window or an unknown source gives nullptr.
    host.Grid = [](TReportGrid source) -> const TCellTable * {
        const TCellGrid *grid = nullptr;
        if (source == TReportGrid::Materials) {
            // The materials editor's grid comes with the editor.
            if (Form3)
                grid = Form3->findChild<TCellGrid *>(QStringLiteral("MaterialsGrid"));
        } else if (Form1) {
            switch (source) {
            case TReportGrid::Jobs: grid = Form1->JobsGrid; break;
            case TReportGrid::Panels: grid = Form1->PanelsGrid; break;
            case TReportGrid::Parts: grid = Form1->PartsGrid; break;
            case TReportGrid::PanelTotals: grid = Form1->StringGrid1; break;
            case TReportGrid::PartTotals: grid = Form1->StringGrid2; break;
            case TReportGrid::OffcutTotals: grid = Form1->StringGrid4; break;
            case TReportGrid::Stock: grid = Form1->StocGrid; break;
            default: break;
            }
        }
        return grid ? &grid->Table() : nullptr;
    };
    host.StockUpdatedText = [] { return Form1 ? Form1->LastUpdatedLabel->text() : QString(); };
    host.JobFolder = [] { return Form1 ? Form1->JobFolder() : QString(); };
    return host;
}

// Order matters here: the widgets must exist before BindTexts attaches setters to them, and before
// FormCreate writes the saved zoom into ComboBox1.
TPrintPreviewForm::TPrintPreviewForm(QWidget *parent, TPrintPreviewHost host) : QDialog(parent), Host(std::move(host))
{
    setObjectName(kForm);
    // Read when the first document is made: the window is made at start-up,
    // before anything needs the system's printers.
    TakeOrientationFromPrinter();
    BuildComponents();
    BindTexts();
    WindowFit::Maximize(this);
    FormCreate();
}

// Removes the setters bound to this dialog, so later language changes do not reach widgets that
// are gone.
TPrintPreviewForm::~TPrintPreviewForm()
{
    if (LangForm)
        LangForm->Unbind(this);
}

// The layout is the tool bar, then the preview taking all spare height (stretch 1), then the
// status bar.
void TPrintPreviewForm::BuildComponents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar6 = new QFrame(this);
    ToolBar6->setObjectName(QStringLiteral("ToolBar6"));
    // The tool bar goes on in a second line where the screen is too narrow
    // for it at the font in force, so that the window never passes the
    // screen's edge and every text stays whole.
    auto *bar = new TFlowLayout(ToolBar6);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    SpeedButton48 = MakeButton(ToolBar6, "SpeedButton48", TGlyph::Settings);
    SpeedButton60 = MakeButton(ToolBar6, "SpeedButton60", TGlyph::Print);
    SpeedButton1 = MakeButton(ToolBar6, "SpeedButton1", TGlyph::PrinterSetup);
    SpeedButton51 = MakeButton(ToolBar6, "SpeedButton51", TGlyph::First);
    SpeedButton52 = MakeButton(ToolBar6, "SpeedButton52", TGlyph::Previous);
    SpeedButton53 = MakeButton(ToolBar6, "SpeedButton53", TGlyph::Next);
    SpeedButton54 = MakeButton(ToolBar6, "SpeedButton54", TGlyph::Last);

    Panel1 = new QFrame(ToolBar6);
    auto *zoomLayout = new QHBoxLayout(Panel1);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // These are the three keywords and the percentages that ApplyZoomText understands; "fitPage"
    // stays the text unless FormCreate restores a saved zoom.
    ComboBox1->addItems({"fitPage", "fitWidth", "fitHeight", "50%", "100%", "200%"});
    ComboBox1->setEditText(QStringLiteral("fitPage"));
    zoomLayout->addWidget(ComboBox1);

    SpeedButton57 = MakeButton(ToolBar6, "SpeedButton57", TGlyph::Help);
    SpeedButton58 = MakeButton(ToolBar6, "SpeedButton58", TGlyph::Exit);

    Panel2 = new QFrame(ToolBar6);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *planLayout = new TFlowLayout(Panel2);
    planLayout->setContentsMargins(4, 0, 4, 0);
    planLayout->setSpacing(6);
    PanelDetailsCheckBox = new QCheckBox(Panel2);
    Label1 = new QLabel(QStringLiteral("Layouts per page"), Panel2);
    Label1->setTextFormat(Qt::PlainText);
    ComboBox2 = new QComboBox(Panel2);
    // Item index i means i+1 layouts per page; ComboBox2Change adds 1 and FormShow subtracts it.
    ComboBox2->addItems({"1", "2", "3", "4", "5", "6", "7"});
    HideLayoutsCheckBox = new QCheckBox(QStringLiteral("Hide layouts (for 1D projects)"), Panel2);
    planLayout->addWidget(PanelDetailsCheckBox);
    planLayout->addWidget(Label1);
    planLayout->addWidget(ComboBox2);
    planLayout->addWidget(HideLayoutsCheckBox);

    Panel3 = new QFrame(ToolBar6);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *columnLayout = new TFlowLayout(Panel3);
    columnLayout->setContentsMargins(4, 0, 4, 0);
    columnLayout->setSpacing(6);
    CheckBox1 = new QCheckBox(Panel3);
    CheckBox2 = new QCheckBox(Panel3);
    CheckBox3 = new QCheckBox(Panel3);
    CheckBox4 = new QCheckBox(Panel3);
    CheckBox5 = new QCheckBox(Panel3);
    // Both boxes stay in the layout, with texts bound and handlers connected, but they are never
    // shown.
    CheckBox1->setVisible(false);
    CheckBox2->setVisible(false);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        columnLayout->addWidget(box);

    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton48, SpeedButton60, SpeedButton1, SpeedButton51,
                                                       SpeedButton52, SpeedButton53, SpeedButton54, Panel1,
                                                       SpeedButton57, SpeedButton58, Panel2, Panel3})
        bar->addWidget(w);
    // Both option panels stay hidden until FormShow shows the one that belongs to the active tab.
    Panel2->setVisible(false);
    Panel3->setVisible(false);

    OVPreview = new TOVPreview(this);
    OVPreview->setObjectName(QStringLiteral("OVPreview"));
    // This zoom kind only lasts until the first rebuild, which sets the whole page and then
    // applies the zoom box's text.
    OVPreview->SetZoomKind(zkPageHeight);
    ForwardPreviewMouse(*OVPreview, [this](int delta) { OVPreviewMouseWheel(delta); }, [this] { OVPreviewMouseUp(); });

    StatusBar1 = new TStatusBar(this);
    // One panel, filled by UpdatePageStatus with the page text.
    StatusBar1->SetPanelWidths({120});

    layout->addWidget(ToolBar6);
    layout->addWidget(OVPreview, 1);
    layout->addWidget(StatusBar1);

    // A zoom is applied when chosen from the list or typed and confirmed
    // with Enter, not at every keystroke.
    ConnectZoomBox(*ComboBox1, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, Guarded([this] { ComboBox2Change(); }));
    connect(PanelDetailsCheckBox, &QCheckBox::toggled, this, Guarded([this] { PanelDetailsCheckBoxClick(); }));
    connect(HideLayoutsCheckBox, &QCheckBox::toggled, this, Guarded([this] { HideLayoutsCheckBoxClick(); }));
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded([this] { CheckBox1Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, Guarded([this] { CheckBox2Click(); }));
    connect(CheckBox3, &QCheckBox::toggled, this, Guarded([this] { CheckBox3Click(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
    connect(CheckBox5, &QCheckBox::toggled, this, Guarded([this] { CheckBox5Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton48, &QToolButton::clicked, this, Guarded([this] { SpeedButton48Click(); }));
    connect(SpeedButton51, &QToolButton::clicked, this, Guarded([this] { SpeedButton51Click(); }));
    connect(SpeedButton52, &QToolButton::clicked, this, Guarded([this] { SpeedButton52Click(); }));
    connect(SpeedButton53, &QToolButton::clicked, this, Guarded([this] { SpeedButton53Click(); }));
    connect(SpeedButton54, &QToolButton::clicked, this, Guarded([this] { SpeedButton54Click(); }));
    connect(SpeedButton57, &QToolButton::clicked, this, Guarded([this] { SpeedButton57Click(); }));
    connect(SpeedButton58, &QToolButton::clicked, this, Guarded([this] { SpeedButton58Click(); }));
    connect(SpeedButton60, &QToolButton::clicked, this, Guarded([this] { SpeedButton60Click(); }));
    // Keeps the page text and the four buttons in step when the preview reports that its page has
    // changed.
    connect(OVPreview, &TOVPreview::PageChange, this, Guarded([this] { OVPreviewPageChange(); }));
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    // The help key sends command 1 with the host's current help topic, which FormHelp shows.
    connect(help, &QShortcut::activated, this, Guarded([this] { FormHelp(1, Host.HelpContext()); }));
}

// Without a language form, the texts stay as built.
void TPrintPreviewForm::BindTexts()
{
    if (!LangForm)
        return;
    // A button shows its hint as its text when it has no picture.
    auto hint = [this](QToolButton *button) {
        // The setter holds a QPointer, so a text that arrives after the button is deleted is
        // dropped.
        LangForm->Bind(this, kForm, button->objectName(), TLangProp::Hint, [b = QPointer<QToolButton>(button)](const QString &v) {
            if (!b)
                return;
            b->setToolTip(v);
            b->setText(v);
        });
    };
    for (QToolButton *b : {SpeedButton48, SpeedButton51, SpeedButton52, SpeedButton53, SpeedButton54, SpeedButton57,
                           SpeedButton58, SpeedButton60, SpeedButton1})
        hint(b);
    auto caption = [this](const char *component, QObject *control) {
        LangForm->Bind(this, kForm, QString::fromLatin1(component), TLangProp::Caption, LangCaptionSetter(control));
    };
    // The empty component name binds the form's own caption.
    caption("", this);
    caption("PanelDetailsCheckBox", PanelDetailsCheckBox);
    caption("HideLayoutsCheckBox", HideLayoutsCheckBox);
    caption("Label1", Label1);
    caption("CheckBox1", CheckBox1);
    caption("CheckBox2", CheckBox2);
    caption("CheckBox3", CheckBox3);
    caption("CheckBox4", CheckBox4);
    caption("CheckBox5", CheckBox5);
}

// --- Life cycle ---------------------------------------------------------

void TPrintPreviewForm::FormCreate()
{
    // If nothing is stored, "fitPage" stays. The text is only placed in the box here; it takes
    // effect at the next rebuild through ApplyZoomChoice.
    const TUserRegistry registry;
    QString zoom;
    if (registry.ReadString(RegistryValue::ZoomState, zoom))
        ComboBox1->setEditText(zoom);
}

// Maximizing before showing means the window first appears already at its final size.
void TPrintPreviewForm::setVisible(bool visible)
{
    // Each showing opens on the whole available area of the screen.
    if (visible)
        WindowFit::Maximize(this);
    QDialog::setVisible(visible);
}

void TPrintPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a showing made by the program rebuilds the document; a spontaneous show event from the
    // window system, such as a restore, does not.
    if (!event->spontaneous())
        TApplication::Guard([this] { FormShow(); });
}

void TPrintPreviewForm::FormShow()
{
    // A fixed width of 1 collapses each panel; ShowOptionPanel lifts both limits again for the one
    // it shows.
    Panel2->setFixedWidth(1);
    Panel2->setVisible(false);
    Panel3->setFixedWidth(1);
    Panel3->setVisible(false);

    // The boxes mirror the settings without running their handlers: the
    // rebuild below makes the one document this showing needs.
    auto mirror = [](QCheckBox *box, bool checked) {
        const QSignalBlocker block(box);
        box->setChecked(checked);
    };
    // SettingsForm must be set when the dialog is shown.
    mirror(CheckBox3, SettingsForm->PrintTurnCol);
    mirror(CheckBox4, SettingsForm->PrintMaterialCol);
    mirror(CheckBox5, SettingsForm->PrintPartcodeCol);

    // With the materials editor open, no option panel is shown, matching RebuildPrintout's choice
    // of the materials document.
    if (!Host.MaterialsEditorVisible()) {
        switch (Host.ActiveTab()) {
        case tabCuttingPlan: {
            mirror(PanelDetailsCheckBox, SettingsForm->PanelDetails);
            // With panel details on, each page holds one layout, so the layouts-per-page box is
            // disabled.
            ComboBox2->setEnabled(!SettingsForm->PanelDetails);
            // LayoutsPerPage 3 selects index 2 ("3"); a value outside 1 to 7 leaves the box as it
            // was.
            const int index = SettingsForm->LayoutsPerPage - 1;
            if (index >= 0 && index < ComboBox2->count())
                ComboBox2->setCurrentIndex(index);
            ShowOptionPanel(Panel2, kPlanOptionsWidth, this);
            break;
        }
        case tabLists:
            CheckBox3->setEnabled(true);
            ShowOptionPanel(Panel3, kColumnOptionsWidth, this);
            break;
        case tabTotals:
            CheckBox3->setEnabled(false); // the totals have no Turn column
            ShowOptionPanel(Panel3, kColumnOptionsWidth, this);
            break;
        default:
            break;
        }
    }
    RebuildPrintout();
}

void TPrintPreviewForm::done(int result)
{
    // Guarding FormClose lets the dialog finish closing even when FormClose throws.
    TApplication::Guard([this] { FormClose(); });
    QDialog::done(result);
}

void TPrintPreviewForm::FormClose()
{
    const int tab = Host.ActiveTab();
    // The labels document is not dropped; it is rebuilt below, with false where RebuildPrintout
    // passes isVisible().
    if (Printout && tab != tabLabels) {
        Printout.reset();
        OVPreview->SetOVPrintout(nullptr);
    }
    if (tab == tabLabels)
        BuildLabelsPrintout(false);
    if (tab == tabCuttingPlan)
        SettingsForm->WritePrintPreviewKeys(); // a failure is reported by the store
}

// Only commands 1 and 8 show a topic, but every call reports itself handled by returning true.
bool TPrintPreviewForm::FormHelp(int command, int data)
{
    if (command == 1 || command == 8)
        Host.ShowHelpTopic(data);
    return true;
}

// --- The document -------------------------------------------------------

void TPrintPreviewForm::RebuildPrintout()
{
    // Both options are copied from the settings at every rebuild, so a change made in the settings
    // dialog takes effect here.
    PanelDetails = SettingsForm->PanelDetails;
    TableBorders = SettingsForm->TableBorders;
    const TWaitCursor wait;
    // The zoom kind is reset before the document is built; ApplyZoomChoice then puts the box's
    // zoom back once the pages exist.
    OVPreview->SetZoomKind(zkWholePage);
    if (Host.MaterialsEditorVisible()) {
        BuildMaterialsPrintout();
    } else {
        switch (Host.ActiveTab()) {
        case tabLists: BuildOptimizationListsPrintout(); break;
        case tabCuttingPlan: BuildCuttingPlansPrintout(); break;
        case tabTotals: BuildTotalsPrintout(); break;
        // The labels document gets whether the dialog is currently visible, which is false in a
        // rebuild that runs before the first showing.
        case tabLabels: BuildLabelsPrintout(isVisible()); break;
        case tabStock: BuildStockPrintout(); break;
        default: break;
        }
    }
    UpdatePageStatus();
    ApplyZoomChoice();
    FirstPage();
}

void TPrintPreviewForm::AttachPrintout() { OVPreview->SetOVPrintout(Printout); }


// --- Zoom and pages -----------------------------------------------------

void TPrintPreviewForm::ApplyZoomChoice() { ApplyZoomText(*OVPreview, ComboBox1->currentText()); }

// The focus goes back to the preview so that later keys move the pages rather than editing the
// zoom box.
void TPrintPreviewForm::ComboBox1Change()
{
    ApplyZoomChoice();
    OVPreview->setFocus();
}

// With no document, the count is 0, and all four buttons end up disabled.
void TPrintPreviewForm::UpdatePageStatus()
{
    const int count = Printout ? Printout->PageCount() : 0;
    const int current = OVPreview->CurrentPage();
    EnablePageButtons(current, count, SpeedButton51, SpeedButton52, SpeedButton53, SpeedButton54);
    StatusBar1->SetPanelText(0, PageStatusText(current, count));
}

// Each move refreshes the status and buttons itself, without waiting for a page-change signal.
void TPrintPreviewForm::FirstPage()
{
    OVPreview->SetCurrentPage(1);
    UpdatePageStatus();
}

void TPrintPreviewForm::PreviousPage()
{
    OVPreview->SetCurrentPage(OVPreview->CurrentPage() - 1);
    UpdatePageStatus();
}

void TPrintPreviewForm::NextPage()
{
    OVPreview->SetCurrentPage(OVPreview->CurrentPage() + 1);
    UpdatePageStatus();
}

void TPrintPreviewForm::LastPage()
{
    OVPreview->SetCurrentPage(Printout ? Printout->PageCount() : 0);
    UpdatePageStatus();
}

void TPrintPreviewForm::OVPreviewPageChange() { UpdatePageStatus(); }

void TPrintPreviewForm::OVPreviewMouseWheel(int delta) { OVPreview->WheelScroll(delta); }

void TPrintPreviewForm::OVPreviewMouseUp() { OVPreview->setFocus(); }

// --- Options --------------------------------------------------------------

bool TPrintPreviewForm::SaveSettings() { return SettingsForm->SaveSettings(false); }

void TPrintPreviewForm::PanelDetailsCheckBoxClick()
{
    SettingsForm->PanelDetails = PanelDetailsCheckBox->isChecked();
    ComboBox2->setEnabled(!PanelDetailsCheckBox->isChecked()); // one layout per page
    SaveSettings();
    RebuildPrintout();
    OVPreview->setFocus();
}

void TPrintPreviewForm::ComboBox2Change()
{
    SettingsForm->LayoutsPerPage = ComboBox2->currentIndex() + 1;
    SaveSettings();
    RebuildPrintout();
    OVPreview->setFocus();
}

// This changes no setting and saves nothing; it only rebuilds and moves the focus back to the
// preview.
void TPrintPreviewForm::HideLayoutsCheckBoxClick()
{
    RebuildPrintout();
    OVPreview->setFocus();
}

// The shared tail of the column boxes, run after each one has stored its flag in SettingsForm.
void TPrintPreviewForm::ColumnOptionChanged()
{
    SaveSettings();
    RebuildPrintout();
    OVPreview->setFocus();
}

void TPrintPreviewForm::CheckBox3Click()
{
    SettingsForm->PrintTurnCol = CheckBox3->isChecked();
    ColumnOptionChanged();
}

void TPrintPreviewForm::CheckBox4Click()
{
    SettingsForm->PrintMaterialCol = CheckBox4->isChecked();
    ColumnOptionChanged();
}

void TPrintPreviewForm::CheckBox5Click()
{
    SettingsForm->PrintPartcodeCol = CheckBox5->isChecked();
    ColumnOptionChanged();
}

// --- Buttons --------------------------------------------------------------

void TPrintPreviewForm::SpeedButton1Click()
{
    // A cancelled setup changes nothing. After an accepted setup, the printer's orientation is
    // copied before the rebuild, so the new document uses it.
    if (!Printer().ExecuteSetupDialog(this))
        return;
    Orientation = Printer().Orientation();
    RebuildPrintout();
}

void TPrintPreviewForm::SpeedButton48Click()
{
    // The rebuild runs after the modal dialog returns, whether or not anything was changed.
    Host.ShowSettingsDialog(2); // the printing page
    RebuildPrintout();
}

void TPrintPreviewForm::SpeedButton57Click() { Host.ShowHelpTopic(Host.HelpContext()); }

// For a QDialog, closing ends in done(), which runs FormClose.
void TPrintPreviewForm::SpeedButton58Click() { close(); }

QString TPrintPreviewForm::SuggestedPdfFile() const
{
    // The host's JobFolder callback may be empty. An empty or non-folder path falls back to the
    // home folder; for example, a job folder that has been deleted gives a name under the home
    // folder.
    QString folder = Host.JobFolder ? Host.JobFolder() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(PdfFileNameOf(Printout ? Printout->Title : QString()));
}

void TPrintPreviewForm::SpeedButton60Click()
{
    // With no document or no pages, the button does nothing.
    if (!Printout || Printout->PageCount() == 0)
        return;
    // Only a prFailed result is reported; any other result shows nothing.
    QString error;
    // A failure changes nothing: the document and the preview stay.
    if (Printout->Print(this, &error, SuggestedPdfFile()) == prFailed)
        MessageDlg(error, mtError, mbOK);
}
