// The widget tree of the main window with its design values. Captions set
// here are the designed ones; the interface texts replace them when the
// language is applied. Panes that the user can resize sit in splitters
// whose handles carry the splitter names; a splitter's fixed panes keep
// their size when the window grows and the pane that fills the rest takes
// the difference.

#include "Unit1.h"

#include "CellGrid.h"
#include "Colors.h"
#include "Gauge.h"
#include "Glyphs.h"
#include "OVPreview.h"
#include "PaintBox.h"
#include "RadioGroup.h"
#include "StatusBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The selection colour of every grid (Windows colour value 15387318).
const QColor kSelectionColor(182, 202, 234);

// Every named widget is built here. The parent takes ownership through Qt's object tree. The
// object name is the key that ConnectHandlers and the later findChild calls search for, so a
// widget renamed here without renaming its kWiring entry is left unconnected. Names are read as
// Latin-1.
template <class T> T *Make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QWidget *Panel(QWidget *parent, const char *name) { return Make<QWidget>(parent, name); }

// Installs a vertical layout with zero margins on w, with the given spacing between items (0 by
// default). A widget holds only one layout, and calling this on a widget that already has one
// leaves the first in place, so each widget gets its layout once.
QVBoxLayout *VBox(QWidget *w, int spacing = 0)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// The horizontal counterpart of VBox, with the same zero margins and the same
// one-layout-per-widget rule.
QHBoxLayout *HBox(QWidget *w, int spacing = 0)
{
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// With bold set, the box's own font is made bold. Qt hands a widget's font down to children that
// set none of their own, so the box's contents can turn bold as well.
QGroupBox *Group(QWidget *parent, const char *name, const QString &title, bool bold = false)
{
    auto *g = Make<QGroupBox>(parent, name);
    g->setTitle(title);
    if (bold) {
        QFont f = g->font();
        f.setBold(true);
        g->setFont(f);
    }
    return g;
}

// The style follows from what is given. A glyph and a text put the text beside the icon, a glyph
// alone gives an icon-only button and a text alone a text-only one. With neither, the button is
// text-only with no text. Every button is auto-raised, drawing its frame only under the mouse.
QToolButton *Button(QWidget *parent, const char *name, const QString &text = QString(),
                    std::optional<TGlyph> glyph = std::nullopt)
{
    auto *b = Make<QToolButton>(parent, name);
    if (!text.isEmpty())
        b->setText(text);
    if (glyph)
        b->setIcon(GlyphIcon(*glyph));
    b->setToolButtonStyle(glyph && !text.isEmpty() ? Qt::ToolButtonTextBesideIcon
                          : glyph                 ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Adds the action at the end of menu and names it for the wiring table. An empty key sequence, the
// default, leaves the action without a shortcut.
QAction *Item(QMenu *menu, const char *name, const QString &text, const QKeySequence &key = {})
{
    auto *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// A white pane with a lowered bevel.
void WhiteBevel(QWidget *w)
{
    // Only the window background is filled and made white. The sunken frame comes from the QFrame
    // settings of the callers, Panel7 and Panel18.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}

// What stands on a white pane is written in a colour that reads on white,
// whatever the desktop's palette. Each widget gets it itself: inside the
// tabs, which have a style sheet, a palette is not handed down.
void WriteOnWhite(QWidget *pane)
{
    // findChildren searches the whole subtree, so nested panels are covered. Only widgets that
    // exist at call time are reached, which is why CreateLabelsTab calls this after the options
    // row is fully built.
    QList<QWidget *> widgets = pane->findChildren<QWidget *>();
    widgets.prepend(pane);
    for (QWidget *w : widgets) {
        QPalette p; // the text colour alone; the rest follows the desktop
        // Only the Active and Inactive groups get the computed colour, while the Disabled group
        // keeps the default palette's. Each widget's colour is chosen against white, starting from
        // that widget's own current text colour.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, QPalette::WindowText,
                       ReadableTextColor(Qt::white, w->palette().color(group, QPalette::WindowText)));
        w->setPalette(p);
    }
}

// Every grid starts from the same design values and takes its behaviour from options. Callers may
// change these afterwards, as StringGrid9 does with 3 columns and 17 rows and JobsGrid does with a
// hint width of 400.
TCellGrid *Grid(QWidget *parent, const char *name, const TGridOptions &options)
{
    auto *g = Make<TCellGrid>(parent, name);
    g->SetFixed(1, 1);
    g->SetDefaultColWidth(64);
    g->SetDefaultRowHeight(18);
    g->SetColCount(2);
    g->SetRowCount(2);
    g->SetSelectionColor(kSelectionColor);
    g->SetHintMaxWidth(300);
    g->SetOptions(options);
    return g;
}

// The first flag drives three options at once: an editable grid also moves with Tab and Enter and
// clears cells on Delete, and a read-only one does none of these. For JobsGrid, (true, false,
// true, true, false, true, false) gives editing, single selection, copy, paste, no rows added on
// paste, sorting by header click and an editor without the cell look. rowSizing defaults to true.
TGridOptions Options(bool editing, bool multi, bool copy, bool paste, bool addRows, bool sort, bool editorLook,
                     bool rowSizing = true)
{
    TGridOptions o;
    o.Editing = editing;
    o.TabEnterMoves = editing;
    o.DeleteClears = editing;
    o.MultiSelect = multi;
    o.UserRowSizing = rowSizing;
    o.AllowCopy = copy;
    o.AllowPaste = paste;
    o.AddRowsOnPaste = addRows;
    o.SortOnHeaderClick = sort;
    o.EditorTakesCellLook = editorLook;
    return o;
}

// The list, stock and stock-adjustment grids.
TGridOptions ListOptions() { return Options(true, true, true, true, true, true, true); }

// Children are made non-collapsible, so dragging a handle stops at a pane's minimum size instead
// of hiding the pane.
QSplitter *Splitter(QWidget *parent, Qt::Orientation orientation, int handleWidth)
{
    auto *s = new QSplitter(orientation, parent);
    s->setHandleWidth(handleWidth);
    s->setChildrenCollapsible(false);
    return s;
}

// Adds a pane; fill panes take what the fixed ones leave.
void AddPane(QSplitter *s, QWidget *pane, bool fill, int designExtent = 0)
{
    // QSplitter moves a widget that is already in it to the end, so the order of the AddPane calls
    // is the left-to-right or top-to-bottom order of the panes.
    s->addWidget(pane);
    // The index is looked up after addWidget because the pane's position is only known once it has
    // been added.
    s->setStretchFactor(s->indexOf(pane), fill ? 1 : 0);
    // The designed extent is stored on the pane as the dynamic property "paneExtent", which
    // CreateComponents reads to set the starting sizes. Fill panes carry no such property.
    if (!fill)
        pane->setProperty("paneExtent", designExtent);
}

// Handle 0 of a QSplitter sits before the first pane and is never shown, so index 1 is the handle
// between the first two panes. The call must come after the pane that follows the handle has been
// added, since the handle does not exist before that.
void NameHandle(QSplitter *s, int index, const char *name) { s->handle(index)->setObjectName(QString::fromLatin1(name)); }

TStatusBar *StatusBar(QWidget *parent, const char *name, const std::vector<int> &widths)
{
    auto *bar = Make<TStatusBar>(parent, name);
    // Widths are per panel, in order. StatusBar2's panels, for example, add up to 125 + 200 + 150
    // + 150 + 150 = 775 pixels, and with an Ignored horizontal policy that sum does not raise the
    // window's minimum width.
    bar->SetPanelWidths(widths);
    // Panels past the window's edge are cut off, as the window narrows.
    bar->setSizePolicy(QSizePolicy::Ignored, bar->sizePolicy().verticalPolicy());
    return bar;
}

// A designed width or height (0: none) that the widget keeps at the
// designed font and grows past as its contents need at a larger one: the
// layout gives it its size hint, never less than the designed size.
void AtLeast(QWidget *w, int width, int height)
{
    // Each axis is handled on its own, and 0 leaves that axis's minimum and policy as they were,
    // so AtLeast(Panel17, 300, 0) fixes only the width. Callers that later set an Ignored
    // horizontal policy keep both the minimum height and the Fixed vertical policy set here.
    QSizePolicy policy = w->sizePolicy();
    if (width > 0) {
        w->setMinimumWidth(width);
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
    }
    if (height > 0) {
        w->setMinimumHeight(height);
        policy.setVerticalPolicy(QSizePolicy::Fixed);
    }
    w->setSizePolicy(policy);
}

// An empty list, the default, gives an empty box.
QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *c = Make<QComboBox>(parent, name);
    c->addItems(items);
    return c;
}

} // namespace

void TForm1::CreateComponents()
{
    // The object name, size and position are the window's design values. The 8-point font is set
    // on the form, and every widget without a font of its own inherits it.
    setObjectName(QStringLiteral("Form1"));
    resize(1024, 768);
    move(15, 15);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    CreateMenus();
    CreateToolBar();

    auto *central = new QWidget(this);
    auto *cl = VBox(central);
    // PageControl1 must exist before the tab builders run, since each of them adds its page to it.
    // The order of the calls below is the tab order, indices 0 to 4.
    PageControl1 = Make<QTabWidget>(central, "PageControl1");
    PageControl1->setMinimumHeight(302);
    PageControl1->setProperty("HelpContext", 1001);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 130px; height: 20px; }"));
    cl->addWidget(PageControl1);
    setCentralWidget(central);

    CreateJobsAndListsTab();
    CreatePlanTab();
    CreateTotalsTab();
    CreateLabelsTab();
    CreateStockTab();

    // Both boxes are parented to the central widget but placed in no layout, and they are hidden
    // at once.
    MaterialsComboBox = Combo(central, "MaterialsComboBox");
    MaterialsComboBox->hide();
    ComboBox6 = Combo(central, "ComboBox6");
    ComboBox6->hide();

    // The fixed panes start at their designed sizes.
    for (QSplitter *s : findChildren<QSplitter *>()) {
        // findChildren reaches the splitters of all five tabs, nested ones included, so this loop
        // runs only after every tab is built. A pane with a designed extent gets that size and any
        // other pane gets 1. Splitter9, for instance, gets {150, 1} and Splitter3 gets {120, 131,
        // 1}. Splitter1, itself a pane of Splitter9, counts as a fill pane.
        QList<int> sizes;
        for (int i = 0; i < s->count(); ++i)
            sizes << (s->widget(i)->property("paneExtent").isValid() ? s->widget(i)->property("paneExtent").toInt() : 1);
        s->setSizes(sizes);
    }

    // TimerUpdate gets an interval of 3000 and fires once per start. TimerLabels is one-shot too
    // but gets no interval here.
    TimerUpdate.SetInterval(3000);
    TimerUpdate.SetOneShot(true);
    TimerLabels.SetOneShot(true);

    OpenDialog1 = TFileDialogOptions();
    SaveDialog1 = TFileDialogOptions();
    FontDialog1.MinSize = 8;
    FontDialog1.MaxSize = 16;
    FontDialog1.ScalableOnly = true;

    // Wiring comes last because it finds buttons and actions by object name, so every one of them
    // must exist by then.
    ConnectHandlers();
}

void TForm1::CreateMenus()
{
    QMenuBar *bar = menuBar();
    // The object names, not the captions, are what kWiring looks up. The & in a caption marks the
    // mnemonic letter, so Alt+F opens Fisier.
    bar->setObjectName(QStringLiteral("MainMenu1"));

    Fisier1 = bar->addMenu(QStringLiteral("&Fisier"));
    Fisier1->setObjectName(QStringLiteral("Fisier1"));
    Item(Fisier1, "Deschidere1", QStringLiteral("&Deschidere..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    Item(Fisier1, "Salvare1", QStringLiteral("&Salvare..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    Fisier1->addSeparator();
    Item(Fisier1, "Tiparire1", QStringLiteral("&Tiparire..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    Fisier1->addSeparator();
    Item(Fisier1, "Iesire1", QStringLiteral("&Iesire"));

    Edit2 = bar->addMenu(QStringLiteral("&Editare"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Item(Edit2, "Adauga3", QStringLiteral("Adauga"));
    Item(Edit2, "Addfromstock1", QStringLiteral("Adauga din stoc..."));
    Item(Edit2, "Copy2", QStringLiteral("Copy"));
    Item(Edit2, "Paste2", QStringLiteral("Paste"));
    Item(Edit2, "Delete1", QStringLiteral("Sterge"));
    Edit2->addSeparator();
    Item(Edit2, "Checkall1", QStringLiteral("Selecteaza toate"));
    Item(Edit2, "Unckeckall1", QStringLiteral("Deselecteaza toate"));
    Edit2->addSeparator();
    Item(Edit2, "Materiale1", QStringLiteral("&Materiale..."));

    Util1 = bar->addMenu(QStringLiteral("&Util"));
    Util1->setObjectName(QStringLiteral("Util1"));
    Item(Util1, "Optimizare1", QStringLiteral("Optimizare"), QKeySequence(Qt::Key_F7));
    Util1->addSeparator();
    Item(Util1, "Setari1", QStringLiteral("&Setari..."));
    Item(Util1, "Font1", QStringLiteral("Font..."));
    Item(Util1, "Fontatprinter1", QStringLiteral("Font at printer..."));

    Ajutor1 = bar->addMenu(QStringLiteral("&Ajutor"));
    Ajutor1->setObjectName(QStringLiteral("Ajutor1"));
    Item(Ajutor1, "Ajutor2", QStringLiteral("&Ajutor"), QKeySequence(Qt::Key_F1));
    Ajutor1->addSeparator();
    Item(Ajutor1, "Updates1", QStringLiteral("Updates..."));
    Ajutor1->addSeparator();
    Item(Ajutor1, "Despre2", QStringLiteral("&Despre..."));

    // The panel list menu.
    PopupMenu1 = Make<QMenu>(this, "PopupMenu1");
    Item(PopupMenu1, "Listanoua1", QStringLiteral("Lista noua"));
    // Deschide1 here and Sterge1 below are added but hidden, so they keep their names and wiring
    // without being shown.
    Item(PopupMenu1, "Deschide1", QStringLiteral("Deschide...")) ->setVisible(false);
    Item(PopupMenu1, "Adauga1", QStringLiteral("Adauga..."));
    Item(PopupMenu1, "Adaugadinstoc1", QStringLiteral("Adauga din stoc..."));
    Item(PopupMenu1, "Importa1", QStringLiteral("Importa..."));
    Item(PopupMenu1, "Exporta1", QStringLiteral("Exporta..."));
    Item(PopupMenu1, "Salveaza1", QStringLiteral("Salveaza"));
    Item(PopupMenu1, "Salveazaca1", QStringLiteral("Salveaza ca..."));
    Item(PopupMenu1, "Sterge1", QStringLiteral("Inchide"))->setVisible(false);
    Item(PopupMenu1, "Adauga5", QStringLiteral("Adauga"));
    Item(PopupMenu1, "Sterge3", QStringLiteral("Sterge"));

    // The part list menu.
    PopupMenu2 = Make<QMenu>(this, "PopupMenu2");
    // This menu repeats the panel list menu without the add-from-stock item. Its items carry their
    // own names, so the wiring table maps each of them separately.
    Item(PopupMenu2, "MenuItem1", QStringLiteral("Lista noua"));
    Item(PopupMenu2, "Deschide2", QStringLiteral("Deschide..."))->setVisible(false);
    Item(PopupMenu2, "Adauga2", QStringLiteral("Adauga..."));
    Item(PopupMenu2, "Importa2", QStringLiteral("Importa..."));
    Item(PopupMenu2, "Exporta2", QStringLiteral("Exporta..."));
    Item(PopupMenu2, "Salveaza2", QStringLiteral("Salveaza"));
    Item(PopupMenu2, "MenuItem3", QStringLiteral("Salveaza ca..."));
    Item(PopupMenu2, "MenuItem4", QStringLiteral("Inchide"))->setVisible(false);
    Item(PopupMenu2, "Adauga4", QStringLiteral("Adauga"));
    Item(PopupMenu2, "Sterge2", QStringLiteral("Sterge"));

    // The context menu of every grid but the label style grid.
    PopupMenu4 = Make<QMenu>(this, "PopupMenu4");
    Item(PopupMenu4, "Adaugare1", QStringLiteral("Adaugare"));
    Item(PopupMenu4, "Adaugaredinstoc1", QStringLiteral("Adaugare din stoc..."));
    Item(PopupMenu4, "Copy1", QStringLiteral("Copy"));
    Item(PopupMenu4, "Paste1", QStringLiteral("Paste"));
    Item(PopupMenu4, "Stergere1", QStringLiteral("Stergere"));
    PopupMenu4->addSeparator();
    Item(PopupMenu4, "Primul1", QStringLiteral("Primul"));
    Item(PopupMenu4, "Inapoi1", QStringLiteral("Inapoi"));
    Item(PopupMenu4, "Inainte1", QStringLiteral("Inainte"));
    Item(PopupMenu4, "Ultimul1", QStringLiteral("Ultimul"));
    // addSeparator returns the separator's action, and that action is what gets the name here.
    PopupMenu4->addSeparator()->setObjectName(QStringLiteral("N10"));
    Item(PopupMenu4, "Selecteazatoate1", QStringLiteral("Selecteaza toate"));
    Item(PopupMenu4, "Deselecteazatoate1", QStringLiteral("Deselecteaza toate"));
}

void TForm1::CreateToolBar()
{
    // Neither movable nor floatable, the bar stays in the top area it is added to.
    ToolBar6 = new QToolBar(this);
    ToolBar6->setObjectName(QStringLiteral("ToolBar6"));
    ToolBar6->setMovable(false);
    ToolBar6->setFloatable(false);
    ToolBar6->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, ToolBar6);

    // Every main tool button is icon-only, since Button gets no text. Each has a fixed 34 by 35
    // size around its 24-pixel icon, and addWidget puts it at the end of the bar, so the calls
    // below set the button order.
    auto add = [this](const char *name, TGlyph glyph) {
        QToolButton *b = Button(ToolBar6, name, QString(), glyph);
        b->setFixedSize(34, 35);
        b->setIconSize(QSize(24, 24));
        ToolBar6->addWidget(b);
        return b;
    };
    // addWidget wraps each button in an action of the bar, in order, so the action at index 2
    // below is SpeedButton50's, and a button added before it would shift that index. A widget in a
    // tool bar is hidden through its action, not through the widget itself.
    SpeedButton48 = add("SpeedButton48", TGlyph::Settings);
    SpeedButton49 = add("SpeedButton49", TGlyph::Optimize);
    SpeedButton50 = add("SpeedButton50", TGlyph::Preview);
    SpeedButton61 = add("SpeedButton61", TGlyph::Save);
    SpeedButton62 = add("SpeedButton62", TGlyph::Open);
    SpeedButton60 = add("SpeedButton60", TGlyph::Print);
    ToolBar6->addSeparator();
    SpeedButton51 = add("SpeedButton51", TGlyph::First);
    SpeedButton52 = add("SpeedButton52", TGlyph::Previous);
    SpeedButton53 = add("SpeedButton53", TGlyph::Next);
    SpeedButton54 = add("SpeedButton54", TGlyph::Last);
    ToolBar6->addSeparator();
    SpeedButton55 = add("SpeedButton55", TGlyph::Add);
    SpeedButton56 = add("SpeedButton56", TGlyph::Delete);
    ToolBar6->addSeparator();
    SpeedButton57 = add("SpeedButton57", TGlyph::Help);
    SpeedButton58 = add("SpeedButton58", TGlyph::Exit);
    // Shown by the plan commands only.
    ToolBar6->actions().at(2)->setVisible(false);
}

void TForm1::CreateJobsAndListsTab()
{
    // Panel1 takes all the height the status bar leaves.
    TabSheet1 = Panel(PageControl1, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("Optimizare"));
    auto *tl = VBox(TabSheet1);
    Panel1 = Panel(TabSheet1, "Panel1");
    tl->addWidget(Panel1, 1);
    StatusBar1 = StatusBar(TabSheet1, "StatusBar1", {120, 400});
    tl->addWidget(StatusBar1);

    auto *pl = VBox(Panel1);
    // Splitter9 stacks the jobs pane above Splitter1, which holds the two list panes side by side.
    // The handles of both splitters are 5 pixels wide.
    Splitter9 = Splitter(Panel1, Qt::Vertical, 5);
    pl->addWidget(Splitter9);

    // Jobs pane: the jobs grid and, at its right, the optimisation choices.
    GroupBox13 = Group(Splitter9, "GroupBox13", QStringLiteral("Proiecte"), true);
    GroupBox13->setMinimumHeight(100);
    auto *jl = HBox(GroupBox13, 2);
    // JobsGrid is the only grid of this tab with single selection and without rows added on paste.
    JobsGrid = Grid(GroupBox13, "JobsGrid", Options(true, false, true, true, false, true, false));
    JobsGrid->SetHintMaxWidth(400);
    jl->addWidget(JobsGrid, 1);
    Panel17 = Panel(GroupBox13, "Panel17");
    AtLeast(Panel17, 300, 0);
    jl->addWidget(Panel17);
    // The optimise button above the two choices, side by side.
    auto *ol = VBox(Panel17, 2);
    SpeedButton1 = Button(Panel17, "SpeedButton1", QStringLiteral("Optimize - F7 "), TGlyph::Optimize);
    AtLeast(SpeedButton1, 144, 30);
    // The bold font taken from this button is reused below for the two list caption buttons and
    // for the parts counter label.
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    ol->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    auto *radios = new QWidget(Panel17);
    auto *rl = HBox(radios, 4);
    RadioGroup1 = Make<TRadioGroup>(radios, "RadioGroup1");
    RadioGroup1->setTitle(QStringLiteral("Direction"));
    RadioGroup1->SetItems({QStringLiteral("Along width"), QStringLiteral("Along Length"), QStringLiteral("Automatic")});
    RadioGroup2 = Make<TRadioGroup>(radios, "RadioGroup2");
    RadioGroup2->setTitle(QStringLiteral("Level"));
    RadioGroup2->SetItems({QStringLiteral("Quick"), QStringLiteral("Full (slower)")});
    // Both radio groups get tight margins and are aligned to the top of their row instead of being
    // stretched to its height.
    for (TRadioGroup *g : {RadioGroup1, RadioGroup2}) {
        g->layout()->setContentsMargins(4, 0, 4, 0);
        g->layout()->setSpacing(0);
        rl->addWidget(g, 0, Qt::AlignTop);
    }
    // The row of radio groups takes the rest of Panel17's height, which leaves the button at its
    // own size.
    ol->addWidget(radios, 1);
    // The jobs box is added only after its contents are built, as the fixed top pane at 150.
    AddPane(Splitter9, GroupBox13, false, 150);

    Splitter1 = Splitter(Splitter9, Qt::Horizontal, 5);
    // Splitter1 is the fill pane of Splitter9. The handle between the two can only be named once
    // this second pane has been added.
    AddPane(Splitter9, Splitter1, true);
    NameHandle(Splitter9, 1, "Splitter9");

    // Panel list pane.
    GroupBox1 = Group(Splitter1, "GroupBox1", QString());
    GroupBox1->setMinimumSize(25, 50);
    auto *g1 = VBox(GroupBox1);
    Panel2 = Panel(GroupBox1, "Panel2");
    // The caption bar above the panel list is at least 28 high.
    AtLeast(Panel2, 0, 28);
    auto *p2 = HBox(Panel2);
    ToolBar4 = Make<QToolBar>(Panel2, "ToolBar4");
    ToolBar4->setIconSize(QSize(16, 16));
    p2->addWidget(ToolBar4);
    SpeedButton24 = Button(ToolBar4, "SpeedButton24", QStringLiteral("Placi      "), TGlyph::Menu);
    SpeedButton24->setFont(bold);
    ToolBar4->addWidget(SpeedButton24);
    // Each entry pairs the member to fill with its object name and glyph. The loop below creates
    // the buttons icon-only, in this order, after the bold caption button.
    const std::pair<QToolButton **, std::pair<const char *, TGlyph>> panelButtons[] = {
        {&SpeedButton13, {"SpeedButton13", TGlyph::NewList}},
        {&SpeedButton14, {"SpeedButton14", TGlyph::Open}},
        {&SpeedButton15, {"SpeedButton15", TGlyph::AddFromStock}},
        {&SpeedButton16, {"SpeedButton16", TGlyph::Import}},
        {&SpeedButton17, {"SpeedButton17", TGlyph::Export}},
        {&SpeedButton18, {"SpeedButton18", TGlyph::Save}},
        {&SpeedButton19, {"SpeedButton19", TGlyph::Add}},
        {&SpeedButton20, {"SpeedButton20", TGlyph::Delete}},
        {&SpeedButton23, {"SpeedButton23", TGlyph::Settings}},
    };
    for (const auto &[field, button] : panelButtons) {
        *field = Button(ToolBar4, button.first, QString(), button.second);
        ToolBar4->addWidget(*field);
    }
    // The grid is created here but added to the layout below, after the caption bar, so it sits
    // under the bar and takes the rest of the height.
    PanelsGrid = Grid(GroupBox1, "PanelsGrid", ListOptions());
    g1->addWidget(Panel2);
    g1->addWidget(PanelsGrid, 1);
    // The panel list is the fixed left pane at 465, and the part list to its right takes the rest.
    AddPane(Splitter1, GroupBox1, false, 465);

    // Part list pane.
    GroupBox2 = Group(Splitter1, "GroupBox2", QString());
    GroupBox2->setMinimumSize(25, 50);
    auto *g2 = VBox(GroupBox2);
    Panel9 = Panel(GroupBox2, "Panel9");
    AtLeast(Panel9, 0, 31);
    auto *p9 = HBox(Panel9);
    Panel11 = Panel(Panel9, "Panel11");
    auto *p11 = HBox(Panel11);
    p9->addWidget(Panel11);
    ToolBar2 = Make<QToolBar>(Panel11, "ToolBar2");
    ToolBar2->setIconSize(QSize(16, 16));
    p11->addWidget(ToolBar2);
    SpeedButton25 = Button(ToolBar2, "SpeedButton25", QStringLiteral("Piese     "), TGlyph::Menu);
    SpeedButton25->setFont(bold);
    ToolBar2->addWidget(SpeedButton25);
    // The same scheme as panelButtons, filling the part list's members on ToolBar2.
    const std::pair<QToolButton **, std::pair<const char *, TGlyph>> partButtons[] = {
        {&SpeedButton6, {"SpeedButton6", TGlyph::NewList}},
        {&SpeedButton7, {"SpeedButton7", TGlyph::Open}},
        {&SpeedButton8, {"SpeedButton8", TGlyph::Import}},
        {&SpeedButton9, {"SpeedButton9", TGlyph::Export}},
        {&SpeedButton10, {"SpeedButton10", TGlyph::Save}},
        {&SpeedButton11, {"SpeedButton11", TGlyph::Add}},
        {&SpeedButton12, {"SpeedButton12", TGlyph::Delete}},
        {&SpeedButton21, {"SpeedButton21", TGlyph::Settings}},
        {&SpeedButton22, {"SpeedButton22", TGlyph::Font}},
    };
    for (const auto &[field, button] : partButtons) {
        *field = Button(ToolBar2, button.first, QString(), button.second);
        ToolBar2->addWidget(*field);
    }
    // The parts counter: a gauge without text under a centred bold label.
    Panel4 = Panel(GroupBox2, "Panel4");
    // The counter strip is at least 15 high.
    AtLeast(Panel4, 0, 15);
    auto *p4 = VBox(Panel4);
    PartsCGauge = Make<TGauge>(Panel4, "PartsCGauge");
    PartsCGauge->SetShowText(false);
    PartsCGauge->SetForeColor(QColor(0, 128, 0));
    p4->addWidget(PartsCGauge);
    // Label1 is a child of the gauge and is laid out inside it by gl, so its text is drawn over
    // the bar itself.
    Label1 = Make<QLabel>(PartsCGauge, "Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(bold);
    // Silver, unless that cannot be read on the gauge's own colour.
    Label1->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(ReadableTextColor(PartsCGauge->BackColor(), QColor(0xC0, 0xC0, 0xC0)).name()));
    // The label's colour is worked out once, here, from the gauge's back colour at creation. The
    // gauge's layout has zero margins, so the label covers the whole gauge.
    auto *gl = VBox(PartsCGauge);
    gl->addWidget(Label1);
    PartsGrid = Grid(GroupBox2, "PartsGrid", ListOptions());
    g2->addWidget(Panel9);
    g2->addWidget(Panel4);
    g2->addWidget(PartsGrid, 1);
    AddPane(Splitter1, GroupBox2, true);
    NameHandle(Splitter1, 1, "Splitter1");
}

void TForm1::CreatePlanTab()
{
    TabSheet2 = Panel(PageControl1, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("Plan de taiere"));
    auto *tl = VBox(TabSheet2);
    // Splitter2 puts the drawing pane at the left, fixed at 457, and the three result grids at the
    // right as the fill pane, with 3-pixel handles.
    Splitter2 = Splitter(TabSheet2, Qt::Horizontal, 3);
    tl->addWidget(Splitter2, 1);

    // The drawing pane: white margins at the left and the top.
    auto *frame = new QFrame(Splitter2);
    frame->setObjectName(QStringLiteral("Panel7"));
    // The sunken styled panel has a line width of 2. The 2-pixel layout margins below keep the
    // children off that frame.
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setLineWidth(2);
    Panel7 = frame;
    WhiteBevel(Panel7);
    Panel7->setMinimumSize(350, 302);
    auto *p7 = VBox(Panel7);
    p7->setContentsMargins(2, 2, 2, 2);
    // Panel26 at the top and Panel25 at the left are the fixed 20-pixel white margins. PaintBox1
    // fills the rest and is at least 300 by 300.
    Panel26 = Panel(Panel7, "Panel26");
    Panel26->setFixedHeight(20);
    p7->addWidget(Panel26);
    auto *row = new QWidget(Panel7);
    auto *rl = HBox(row);
    Panel25 = Panel(row, "Panel25");
    Panel25->setFixedWidth(20);
    rl->addWidget(Panel25);
    auto *paint = Make<TPaintBox>(row, "PaintBox1");
    paint->setMinimumSize(300, 300);
    // Painting goes through OnPaint to PaintBox1Paint, with the painter the box provides.
    paint->OnPaint = [this](QPainter &painter) { PaintBox1Paint(painter); };
    PaintBox1 = paint;
    rl->addWidget(PaintBox1, 1);
    p7->addWidget(row, 1);
    AddPane(Splitter2, Panel7, false, 457);

    Panel6 = Panel(Splitter2, "Panel6");
    AddPane(Splitter2, Panel6, true);
    NameHandle(Splitter2, 1, "Splitter2");
    auto *p6 = VBox(Panel6);
    Splitter3 = Splitter(Panel6, Qt::Vertical, 3);
    p6->addWidget(Splitter3);
    // gridPane builds one titled box, at least 50 high, holding one grid. It writes the new grid
    // into the member passed by reference and returns the box for the caller to add to the
    // splitter.
    auto gridPane = [](QSplitter *s, const char *name, const QString &title, TCellGrid *&grid, const char *gridName,
                       const TGridOptions &options) {
        QGroupBox *g = Group(s, name, title);
        g->setMinimumHeight(50);
        grid = Grid(g, gridName, options);
        VBox(g)->addWidget(grid);
        return g;
    };
    GroupBox3 = gridPane(Splitter3, "GroupBox3", QStringLiteral("Placa"), StringGrid5, "StringGrid5",
                         Options(true, true, true, true, false, false, false));
    AddPane(Splitter3, GroupBox3, false, 120);
    GroupBox4 = gridPane(Splitter3, "GroupBox4", QStringLiteral("Piese"), StringGrid6, "StringGrid6",
                         Options(true, true, true, true, false, true, false));
    AddPane(Splitter3, GroupBox4, false, 131);
    GroupBox5 = gridPane(Splitter3, "GroupBox5", QStringLiteral("Resturi"), StringGrid3, "StringGrid3",
                         Options(true, true, true, true, false, true, false));
    AddPane(Splitter3, GroupBox5, true);
    // Splitter3 has three panes and so two visible handles: 1 between Placa and Piese, and 2
    // between Piese and Resturi.
    NameHandle(Splitter3, 1, "Splitter3");
    NameHandle(Splitter3, 2, "Splitter4");

    StatusBar2 = StatusBar(TabSheet2, "StatusBar2", {125, 200, 150, 150, 150});
    StatusBar3 = StatusBar(TabSheet2, "StatusBar3", {125, 270, 200, 150});
    StatusBar7 = StatusBar(TabSheet2, "StatusBar7", {200, 200, 500});
    // The three status bars stack under the splitter in this order.
    tl->addWidget(StatusBar2);
    tl->addWidget(StatusBar3);
    tl->addWidget(StatusBar7);
}

void TForm1::CreateTotalsTab()
{
    TabSheet3 = Panel(PageControl1, "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("Centralizator"));
    auto *tl = VBox(TabSheet3);
    Splitter5 = Splitter(TabSheet3, Qt::Horizontal, 3);
    tl->addWidget(Splitter5, 1);

    // The totals grids are read-only, which also turns off Tab and Enter moving and Delete
    // clearing. They allow multi-selection, copying and sorting but no paste.
    const TGridOptions totals = Options(false, true, true, false, false, true, false);
    Panel5 = Panel(Splitter5, "Panel5");
    Panel5->setMinimumWidth(25);
    // Panel5 holds Splitter6, with plate totals on top (fixed at 160) and part totals below
    // (fill). Panel5 itself may shrink to 25 wide.
    Splitter6 = Splitter(Panel5, Qt::Vertical, 3);
    VBox(Panel5)->addWidget(Splitter6);
    GroupBox6 = Group(Splitter6, "GroupBox6", QStringLiteral("Total placi"));
    StringGrid1 = Grid(GroupBox6, "StringGrid1", totals);
    VBox(GroupBox6)->addWidget(StringGrid1);
    AddPane(Splitter6, GroupBox6, false, 160);
    GroupBox7 = Group(Splitter6, "GroupBox7", QStringLiteral("Total piese"));
    StringGrid2 = Grid(GroupBox7, "StringGrid2", totals);
    VBox(GroupBox7)->addWidget(StringGrid2);
    AddPane(Splitter6, GroupBox7, true);
    NameHandle(Splitter6, 1, "Splitter6");
    // Panel5 is added only after its nested splitter is complete, and being added before Panel12
    // makes it the left pane, fixed at 440.
    AddPane(Splitter5, Panel5, false, 440);

    Panel12 = Panel(Splitter5, "Panel12");
    Panel12->setMinimumHeight(302);
    GroupBox8 = Group(Panel12, "GroupBox8", QStringLiteral("Total resturi"));
    // The offcut totals start from the same options with Delete clearing turned on, while editing
    // stays off.
    TGridOptions offcuts = totals;
    offcuts.DeleteClears = true;
    StringGrid4 = Grid(GroupBox8, "StringGrid4", offcuts);
    VBox(GroupBox8)->addWidget(StringGrid4);
    VBox(Panel12)->addWidget(GroupBox8);
    AddPane(Splitter5, Panel12, true);
    NameHandle(Splitter5, 1, "Splitter5");

    StatusBar4 = StatusBar(TabSheet3, "StatusBar4", {125, 250});
    tl->addWidget(StatusBar4);
}

void TForm1::CreateLabelsTab()
{
    TabSheet4 = Panel(PageControl1, "TabSheet4");
    PageControl1->addTab(TabSheet4, QStringLiteral("Etichete"));
    auto *tl = VBox(TabSheet4);
    // The preview pane and the style pane with a 4 pixel spacer between.
    auto *body = Splitter(TabSheet4, Qt::Horizontal, 4);
    tl->addWidget(body, 1);

    // The preview pane: the label options on top, the preview below.
    auto *frame = new QFrame(body);
    frame->setObjectName(QStringLiteral("Panel18"));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setLineWidth(2);
    Panel18 = frame;
    WhiteBevel(Panel18);
    Panel18->setMinimumSize(350, 306);
    auto *p18 = VBox(Panel18);
    p18->setContentsMargins(2, 2, 2, 2);
    Panel24 = Panel(Panel18, "Panel24");
    // The options row is at least 61 high. The Ignored policy below replaces the horizontal part
    // of what AtLeast set but keeps the vertical Fixed policy and the minimum height.
    AtLeast(Panel24, 0, 61);
    // The options row may be cut off by a narrow pane rather than widen it.
    Panel24->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *p24 = HBox(Panel24, 8);
    p24->setContentsMargins(4, 2, 4, 2);
    Panel8 = Panel(Panel24, "Panel8");
    auto *p8 = VBox(Panel8);
    CheckBox1 = Make<QCheckBox>(Panel8, "CheckBox1");
    CheckBox2 = Make<QCheckBox>(Panel8, "CheckBox2");
    CheckBox3 = Make<QCheckBox>(Panel8, "CheckBox3");
    CheckBox1->setText(QStringLiteral("Placi"));
    CheckBox2->setText(QStringLiteral("Piese"));
    CheckBox3->setText(QStringLiteral("Resturi"));
    // Only Piese is checked at start.
    CheckBox2->setChecked(true);
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3})
        p8->addWidget(c);
    Panel10 = Panel(Panel24, "Panel10");
    auto *p10 = VBox(Panel10);
    // Radio buttons are exclusive among their siblings, so the three in Panel10 form one choice
    // and the two in Panel3 another. The view buttons are created and laid out in the order 1, 3,
    // 2, so Label View 2 appears second.
    RadioButton1 = Make<QRadioButton>(Panel10, "RadioButton1");
    RadioButton3 = Make<QRadioButton>(Panel10, "RadioButton3");
    RadioButton2 = Make<QRadioButton>(Panel10, "RadioButton2");
    RadioButton1->setText(QStringLiteral("Label View 1"));
    RadioButton3->setText(QStringLiteral("Label View 2"));
    RadioButton2->setText(QStringLiteral("Report View"));
    RadioButton1->setChecked(true);
    for (QRadioButton *r : {RadioButton1, RadioButton3, RadioButton2})
        p10->addWidget(r);
    Panel3 = Panel(Panel24, "Panel3");
    auto *p3 = VBox(Panel3);
    RadioButton4 = Make<QRadioButton>(Panel3, "RadioButton4");
    RadioButton5 = Make<QRadioButton>(Panel3, "RadioButton5");
    RadioButton4->setText(QStringLiteral("Cutting layout order"));
    RadioButton5->setText(QStringLiteral("Cutting report order"));
    RadioButton4->setChecked(true);
    p3->addWidget(RadioButton4);
    p3->addWidget(RadioButton5);
    p3->addStretch(1);
    Panel27 = Panel(Panel24, "Panel27");
    auto *p27 = VBox(Panel27);
    LabelZoomComboBox = Combo(Panel27, "LabelZoomComboBox",
                              {QStringLiteral("fitPage"), QStringLiteral("fitWidth"), QStringLiteral("fitHeight"),
                               QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("200%")});
    // Being editable, the box also takes typed zoom values besides the listed ones. The starting
    // text matches the first item.
    LabelZoomComboBox->setEditable(true);
    LabelZoomComboBox->setCurrentText(QStringLiteral("fitPage"));
    // The zoom box alone uses bold 10-point Verdana instead of the form's font.
    QFont verdana(QStringLiteral("Verdana"), 10);
    verdana.setBold(true);
    LabelZoomComboBox->setFont(verdana);
    p27->addWidget(LabelZoomComboBox);
    p27->addStretch(1);
    for (QWidget *w : {Panel8, Panel10, Panel3, Panel27})
        p24->addWidget(w);
    // The trailing stretch keeps the four columns packed to the left.
    p24->addStretch(1);
    OVLabelPreview = Make<TOVPreview>(Panel18, "OVLabelPreview");
    OVLabelPreview->SetBackground(QColor(192, 192, 192));
    p18->addWidget(Panel24);
    p18->addWidget(OVLabelPreview, 1);
    // Called only now, when every widget of the options row exists. Widgets added to Panel24 later
    // would keep the desktop's text colour.
    WriteOnWhite(Panel24);

    AddPane(body, Panel18, false, 710);

    // The style pane.
    Panel19 = Panel(body, "Panel19");
    AddPane(body, Panel19, true);
    // handle(1) is the 4-pixel handle between the two panes. The field Panel22 holds it, so it can
    // only be taken after the second pane has been added.
    Panel22 = body->handle(1);
    Panel22->setObjectName(QStringLiteral("Panel22"));
    GroupBox15 = Group(Panel19, "GroupBox15", QStringLiteral("Etichete disponibile"));
    GroupBox15->setMinimumHeight(300);
    VBox(Panel19)->addWidget(GroupBox15);
    auto *g15 = VBox(GroupBox15, 2);
    Panel20 = Panel(GroupBox15, "Panel20");
    AtLeast(Panel20, 0, 126);
    // As with the options row, the style controls may be cut off horizontally rather than widen
    // the narrow pane. Their height is at least 126.
    Panel20->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *p20 = new QGridLayout(Panel20);
    p20->setContentsMargins(2, 2, 2, 2);
    p20->setSpacing(2);
    LabelsComboBox = Combo(Panel20, "LabelsComboBox");
    SpeedButton2 = Button(Panel20, "SpeedButton2", QString(), TGlyph::Add);
    SpeedButton3 = Button(Panel20, "SpeedButton3", QString(), TGlyph::Delete);
    BitBtn2 = Make<QPushButton>(Panel20, "BitBtn2");
    BitBtn2->setText(QStringLiteral("Preview"));
    // Preview is the default button but starts disabled.
    BitBtn2->setDefault(true);
    BitBtn2->setEnabled(false);
    Label9 = Make<QLabel>(Panel20, "Label9");
    Label9->setTextFormat(Qt::PlainText);
    Label9->setText(QStringLiteral("Orientare:"));
    // The narrow style pane has no room for a long caption on one line.
    Label9->setWordWrap(true);
    ComboBox5 = Combo(Panel20, "ComboBox5", {QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    SpeedButton4 = Button(Panel20, "SpeedButton4", QString(), TGlyph::PrinterSetup);
    DBCheckBox1 = Make<QCheckBox>(Panel20, "DBCheckBox1");
    DBCheckBox1->setText(QStringLiteral("Chenar"));
    ComboBox4 = Combo(Panel20, "ComboBox4",
                      {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("DashDot"),
                       QStringLiteral("DashDotDot"), QStringLiteral("Dot")});
    ToolBar1 = Make<QToolBar>(Panel20, "ToolBar1");
    // The font name and size boxes are created as children of ToolBar1 and then added to it. The
    // size box lists the 15 sizes below.
    DBComboBox1 = Combo(ToolBar1, "DBComboBox1");
    DBComboBox1->setMinimumWidth(140);
    // The usual type sizes, as a font dialog lists them.
    const QStringList sizes = {QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
                               QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                               QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"),
                               QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48")};
    DBComboBox2 = Combo(ToolBar1, "DBComboBox2", sizes);
    ToolBar1->addWidget(DBComboBox1);
    ToolBar1->addWidget(DBComboBox2);
    // Button makes these text-beside-icon buttons, since each gets a letter and a glyph; the loop
    // below switches them to icon only.
    ToolButton12 = Button(ToolBar1, "ToolButton12", QStringLiteral("L"), TGlyph::AlignLeft);
    ToolButton13 = Button(ToolBar1, "ToolButton13", QStringLiteral("C"), TGlyph::AlignCenter);
    ToolButton14 = Button(ToolBar1, "ToolButton14", QStringLiteral("R"), TGlyph::AlignRight);
    ToolBar1->setIconSize(QSize(16, 16));
    for (QToolButton *b : {ToolButton12, ToolButton13, ToolButton14}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly); // the letters stay as the buttons' texts
        // Each alignment button is checkable on its own, and nothing here makes them exclusive.
        b->setCheckable(true);
        ToolBar1->addWidget(b);
    }
    // Row 0 holds LabelsComboBox over columns 0 and 1, then the add, delete and Preview buttons in
    // columns 2 to 4. Row 1 holds the orientation caption, box and printer button, row 2 the
    // Chenar box and line style, and row 3 the font tool bar across all five columns.
    p20->addWidget(LabelsComboBox, 0, 0, 1, 2);
    p20->addWidget(SpeedButton2, 0, 2);
    p20->addWidget(SpeedButton3, 0, 3);
    p20->addWidget(BitBtn2, 0, 4);
    p20->addWidget(Label9, 1, 0);
    // The two boxes reach under the style buttons, so that their longest
    // items ("Landscape", "DashDotDot") show whole in the narrow pane.
    p20->addWidget(ComboBox5, 1, 1, 1, 3);
    p20->addWidget(SpeedButton4, 1, 4, Qt::AlignLeft);
    p20->addWidget(DBCheckBox1, 2, 0);
    p20->addWidget(ComboBox4, 2, 1, 1, 3);
    p20->addWidget(ToolBar1, 3, 0, 1, 5);
    // Column 1 takes all the spare width of the style panel.
    p20->setColumnStretch(1, 1);

    Panel21 = Panel(GroupBox15, "Panel21");
    // StringGrid9 allows editing, multi-selection, copy and paste, with no rows added on paste, no
    // sorting and no editor cell look. Unlike every other grid, it also has no user row sizing.
    StringGrid9 = Grid(Panel21, "StringGrid9", Options(true, true, true, true, false, false, false, false));
    StringGrid9->SetColCount(3);
    StringGrid9->SetRowCount(17);
    VBox(Panel21)->addWidget(StringGrid9);
    // UpDown1 and the combo boxes below are children of StringGrid9, placed in no layout and
    // hidden at start.
    UpDown1 = Make<QSpinBox>(StringGrid9, "UpDown1");
    UpDown1->setRange(0, 300);
    // Arrows only, as an up-down control: the cell beside them shows the value.
    if (auto *edit = UpDown1->findChild<QLineEdit *>())
        edit->hide();
    UpDown1->setFixedWidth(18);
    UpDown1->hide();
    FontsComboBox = Combo(StringGrid9, "FontsComboBox");
    FontsComboBox->hide();
    // The size editor lists the 15 sizes plus 60 and 72, 17 items in all.
    const QStringList editorSizes = sizes + QStringList{QStringLiteral("60"), QStringLiteral("72")};
    FontsSizeComboBox = Combo(StringGrid9, "FontsSizeComboBox", editorSizes);
    FontsSizeComboBox->hide();
    StartCharComboBox = Combo(StringGrid9, "StartCharComboBox", {QStringLiteral("*")});
    StartCharComboBox->hide();
    g15->addWidget(Panel20);
    g15->addWidget(Panel21, 1);

    StatusBar5 = StatusBar(TabSheet4, "StatusBar5", {125, 250});
    tl->addWidget(StatusBar5);
}

void TForm1::CreateStockTab()
{
    TabSheet5 = Panel(PageControl1, "TabSheet5");
    PageControl1->addTab(TabSheet5, QStringLiteral("Reglare stoc"));
    auto *tl = VBox(TabSheet5);
    // Splitter7 puts the requirement and offcut panes (Panel13, fixed at 315) left of the stock
    // pane (Panel14, fill).
    Splitter7 = Splitter(TabSheet5, Qt::Horizontal, 3);
    tl->addWidget(Splitter7, 1);

    Panel13 = Panel(Splitter7, "Panel13");
    Panel13->setMinimumWidth(25);
    Splitter8 = Splitter(Panel13, Qt::Vertical, 3);
    VBox(Panel13)->addWidget(Splitter8);
    // bookingPane builds a titled box, at least 150 high, with a grid using the list options above
    // a bottom panel at least 50 high. The panel's grid layout puts the refresh and book buttons
    // in row 0 and the check box in row 1 across three columns; column 2 stretches, keeping the
    // buttons at the left. The grid, buttons and check box are written into the members passed by
    // reference.
    auto bookingPane = [](QSplitter *s, const char *name, const QString &title, TCellGrid *&grid,
                          const char *gridName, const char *panelName, QToolButton *&refresh, const char *refreshName,
                          QToolButton *&book, const char *bookName, QCheckBox *&check, const char *checkName) {
        QGroupBox *g = Group(s, name, title);
        g->setMinimumHeight(150);
        auto *l = VBox(g, 2);
        grid = Grid(g, gridName, ListOptions());
        l->addWidget(grid, 1);
        QWidget *panel = Panel(g, panelName);
        AtLeast(panel, 0, 50);
        auto *pl = new QGridLayout(panel);
        pl->setContentsMargins(2, 2, 2, 2);
        refresh = Button(panel, refreshName, QStringLiteral("Actualizare"), TGlyph::Refresh);
        book = Button(panel, bookName, QStringLiteral("Reglare stoc"), TGlyph::Book);
        check = Make<QCheckBox>(panel, checkName);
        pl->addWidget(refresh, 0, 0);
        pl->addWidget(book, 0, 1);
        pl->addWidget(check, 1, 0, 1, 3);
        pl->setColumnStretch(2, 1);
        l->addWidget(panel);
        return g;
    };
    GroupBox9 = bookingPane(Splitter8, "GroupBox9", QStringLiteral("Necesar placi"), StringGrid7, "StringGrid7",
                            "Panel28", SpeedButton26, "SpeedButton26", SpeedButton28, "SpeedButton28", CheckBox4,
                            "CheckBox4");
    AddPane(Splitter8, GroupBox9, false, 180);
    GroupBox10 = bookingPane(Splitter8, "GroupBox10", QStringLiteral("Resturi"), StringGrid8, "StringGrid8",
                             "Panel29", SpeedButton27, "SpeedButton27", SpeedButton35, "SpeedButton35", CheckBox5,
                             "CheckBox5");
    AddPane(Splitter8, GroupBox10, true);
    NameHandle(Splitter8, 1, "Splitter8");
    // The lambda returns only the box, so the two panels are found by name inside their boxes. A
    // panel name changed in the calls above but not here would give a null pointer.
    Panel28 = GroupBox9->findChild<QWidget *>(QStringLiteral("Panel28"));
    Panel29 = GroupBox10->findChild<QWidget *>(QStringLiteral("Panel29"));
    AddPane(Splitter7, Panel13, false, 315);

    Panel14 = Panel(Splitter7, "Panel14");
    auto *p14 = VBox(Panel14, 2);
    Panel15 = Panel(Panel14, "Panel15");
    AtLeast(Panel15, 0, 49);
    // The filter row is at least 49 high and may be cut off horizontally rather than widen the
    // pane.
    Panel15->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *p15 = HBox(Panel15);
    GroupBox12 = Group(Panel15, "GroupBox12", QStringLiteral("Filtru"));
    auto *g12 = HBox(GroupBox12, 4);
    g12->setContentsMargins(4, 0, 4, 2);
    ComboBox1 = Combo(GroupBox12, "ComboBox1");
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = Combo(GroupBox12, "ComboBox2",
                      {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                       QStringLiteral("<="), QStringLiteral("<>")});
    // The operator box and the value edit start disabled. Only the field box and the OK button are
    // enabled at start.
    ComboBox2->setEnabled(false);
    Edit1 = Make<QLineEdit>(GroupBox12, "Edit1");
    Edit1->setEnabled(false);
    SpeedButton47 = Button(GroupBox12, "SpeedButton47", QStringLiteral("OK"));
    g12->addWidget(ComboBox1);
    g12->addWidget(ComboBox2);
    // The value edit takes the spare width of the filter row.
    g12->addWidget(Edit1, 1);
    g12->addWidget(SpeedButton47);
    p15->addWidget(GroupBox12);
    GroupBox11 = Group(Panel14, "GroupBox11", QStringLiteral("Materiale pe stoc"));
    GroupBox11->setMinimumSize(25, 302);
    auto *g11 = VBox(GroupBox11, 2);
    StocGrid = Grid(GroupBox11, "StocGrid", ListOptions());
    g11->addWidget(StocGrid, 1);
    Panel30 = Panel(GroupBox11, "Panel30");
    LastUpdatedLabel = Make<QLabel>(Panel30, "LastUpdatedLabel");
    LastUpdatedLabel->setTextFormat(Qt::PlainText);
    LastUpdatedLabel->setText(QStringLiteral("Latest update : "));
    HBox(Panel30)->addWidget(LastUpdatedLabel);
    g11->addWidget(Panel30);
    p14->addWidget(Panel15);
    p14->addWidget(GroupBox11, 1);
    AddPane(Splitter7, Panel14, true);
    NameHandle(Splitter7, 1, "Splitter7");

    StatusBar6 = StatusBar(TabSheet5, "StatusBar6", {120});
    tl->addWidget(StatusBar6);
}

// Returns the 13 grids of all the tabs. ConnectHandlers gives each of them except StringGrid9 the
// grid context menu, so a new grid gets that menu only once it is listed here.
std::vector<TCellGrid *> TForm1::Grids() const
{
    return {JobsGrid,    PanelsGrid,  PartsGrid,   StringGrid5, StringGrid6, StringGrid3, StringGrid1,
            StringGrid2, StringGrid4, StringGrid9, StringGrid7, StringGrid8, StocGrid};
}

namespace {

using THandler = void (TForm1::*)();

// One entry of the wiring table: the object name of a button or menu item, and the TForm1 command
// it runs.
struct TWiring
{
    const char *Component;
    THandler Handler;
};

// Which command each menu item and button runs.
const TWiring kWiring[] = {
    // Main tool bar.
    {"SpeedButton48", &TForm1::Setari1Click},
    {"SpeedButton49", &TForm1::OptimizareF71Click},
    {"SpeedButton50", &TForm1::Vizualizare1Click},
    {"SpeedButton61", &TForm1::SpeedButton61Click},
    {"SpeedButton62", &TForm1::SpeedButton22Click},
    {"SpeedButton60", &TForm1::Tiparire1Click},
    {"SpeedButton51", &TForm1::SpeedButton51Click},
    {"SpeedButton52", &TForm1::SpeedButton52Click},
    {"SpeedButton53", &TForm1::SpeedButton53Click},
    {"SpeedButton54", &TForm1::SpeedButton54Click},
    {"SpeedButton55", &TForm1::SpeedButton55Click},
    {"SpeedButton56", &TForm1::SpeedButton56Click},
    {"SpeedButton2", &TForm1::SpeedButton55Click},
    {"SpeedButton3", &TForm1::SpeedButton56Click},
    {"SpeedButton57", &TForm1::SpeedButton13Click},
    {"SpeedButton58", &TForm1::ToolButton30Click},
    {"SpeedButton1", &TForm1::OptimizareF71Click},
    // Main menu.
    {"Deschidere1", &TForm1::SpeedButton22Click},
    {"Salvare1", &TForm1::SpeedButton61Click},
    {"Tiparire1", &TForm1::Tiparire1Click},
    {"Iesire1", &TForm1::Iesire1Click},
    {"Adauga3", &TForm1::SpeedButton55Click},
    {"Addfromstock1", &TForm1::Adaugaredinstoc1Click},
    {"Copy2", &TForm1::Copy1Click},
    {"Paste2", &TForm1::Paste1Click},
    {"Delete1", &TForm1::SpeedButton56Click},
    {"Checkall1", &TForm1::Selecteazatoate1Click},
    {"Unckeckall1", &TForm1::Deselecteazatoate1Click},
    {"Materiale1", &TForm1::Materiale1Click},
    {"Optimizare1", &TForm1::OptimizareF71Click},
    {"Setari1", &TForm1::Setari1Click},
    {"Font1", &TForm1::Font1Click},
    {"Fontatprinter1", &TForm1::Fontatprinter1Click},
    {"Ajutor2", &TForm1::Ajutor2Click},
    {"Updates1", &TForm1::Updates1Click},
    {"Despre2", &TForm1::Despre2Click},
    // Panel list menu and its tool buttons.
    {"SpeedButton24", &TForm1::Button2Click},
    {"Listanoua1", &TForm1::Listanoua1Click},
    {"SpeedButton13", &TForm1::Listanoua1Click},
    {"Deschide1", &TForm1::Deschide1Click},
    {"Adauga1", &TForm1::Adauga1Click},
    {"SpeedButton14", &TForm1::Adauga1Click},
    {"Adaugadinstoc1", &TForm1::Adaugadinstoc1Click},
    {"SpeedButton15", &TForm1::Adaugadinstoc1Click},
    {"Importa1", &TForm1::Importa1Click},
    {"SpeedButton16", &TForm1::Importa1Click},
    {"Exporta1", &TForm1::Exporta1Click},
    {"SpeedButton17", &TForm1::Exporta1Click},
    {"Salveaza1", &TForm1::Salveaza1Click},
    {"SpeedButton18", &TForm1::Salveaza1Click},
    {"Salveazaca1", &TForm1::Salveazaca1Click},
    {"Sterge1", &TForm1::Sterge1Click},
    {"Adauga5", &TForm1::Adauga5Click},
    {"SpeedButton19", &TForm1::Adauga5Click},
    {"Sterge3", &TForm1::Sterge3Click},
    {"SpeedButton20", &TForm1::Sterge3Click},
    {"SpeedButton23", &TForm1::SpeedButton23Click},
    // Part list menu and its tool buttons.
    {"SpeedButton25", &TForm1::Button3Click},
    {"MenuItem1", &TForm1::MenuItem1Click},
    {"SpeedButton6", &TForm1::MenuItem1Click},
    {"Deschide2", &TForm1::Deschide2Click},
    {"Adauga2", &TForm1::Adauga2Click},
    {"SpeedButton7", &TForm1::Adauga2Click},
    {"Importa2", &TForm1::Importa2Click},
    {"SpeedButton8", &TForm1::Importa2Click},
    {"Exporta2", &TForm1::Exporta2Click},
    {"SpeedButton9", &TForm1::Exporta2Click},
    {"Salveaza2", &TForm1::Salveaza2Click},
    {"SpeedButton10", &TForm1::Salveaza2Click},
    {"MenuItem3", &TForm1::MenuItem3Click},
    {"MenuItem4", &TForm1::MenuItem4Click},
    {"Adauga4", &TForm1::Adauga4Click},
    {"SpeedButton11", &TForm1::Adauga4Click},
    {"Sterge2", &TForm1::Sterge2Click},
    {"SpeedButton12", &TForm1::Sterge2Click},
    {"SpeedButton21", &TForm1::SpeedButton21Click},
    {"SpeedButton22", &TForm1::Font1Click},
    // Grid context menu.
    {"Adaugare1", &TForm1::SpeedButton55Click},
    {"Adaugaredinstoc1", &TForm1::Adaugaredinstoc1Click},
    {"Copy1", &TForm1::Copy1Click},
    {"Paste1", &TForm1::Paste1Click},
    {"Stergere1", &TForm1::SpeedButton56Click},
    {"Primul1", &TForm1::ToolButton21Click},
    {"Inapoi1", &TForm1::ToolButton11Click},
    {"Inainte1", &TForm1::ToolButton22Click},
    {"Ultimul1", &TForm1::ToolButton24Click},
    {"Selecteazatoate1", &TForm1::Selecteazatoate1Click},
    {"Deselecteazatoate1", &TForm1::Deselecteazatoate1Click},
};

} // namespace

void TForm1::ConnectHandlers()
{
    // run turns a member pointer into a slot that calls the member on this inside
    // TApplication::Guard. The outer lambda copies handler into the slot, so each connection keeps
    // its own.
    auto run = [this](THandler handler) { return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); }; };
    for (const TWiring &w : kWiring) {
        // A button with the name is looked up first, then an action. A name that matches neither
        // is skipped without notice, and where two objects share a name only the one findChild
        // returns is connected. Several names map to one command: SpeedButton55, SpeedButton2,
        // Adauga3 and Adaugare1 all run SpeedButton55Click.
        const QString name = QString::fromLatin1(w.Component);
        if (auto *button = findChild<QAbstractButton *>(name))
            connect(button, &QAbstractButton::clicked, this, run(w.Handler));
        else if (auto *action = findChild<QAction *>(name))
            connect(action, &QAction::triggered, this, run(w.Handler));
    }

    // The four main menus share MainMenu1Change, which runs each time one of them is about to
    // open. The two list menus run their own handlers at that point.
    for (QMenu *menu : {Fisier1, Edit2, Util1, Ajutor1})
        connect(menu, &QMenu::aboutToShow, this, run(&TForm1::MainMenu1Change));
    connect(PopupMenu1, &QMenu::aboutToShow, this, run(&TForm1::PopupMenu1Popup));
    connect(PopupMenu2, &QMenu::aboutToShow, this, run(&TForm1::PopupMenu2Popup));
    for (TCellGrid *grid : Grids()) {
        if (grid == StringGrid9)
            continue;
        // With the custom policy the grid emits customContextMenuRequested instead of showing a
        // menu of its own. The handler first runs PopupMenu4Change under Guard, then opens the
        // shared PopupMenu4 at the point mapped from the viewport to screen coordinates. popup
        // returns at once, without waiting for a choice.
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
            TApplication::Guard([&] { PopupMenu4Change(); });
            PopupMenu4->popup(grid->viewport()->mapToGlobal(pos));
        });
    }
    // This is connected after all the tabs exist, so any currentChanged raised while the tabs were
    // added runs no handler. The tab index is ignored.
    connect(PageControl1, &QTabWidget::currentChanged, this, [run](int) { run(&TForm1::PageControl1Change)(); });
    // The radio group clicks, the grid events and the timers are set through callback members and,
    // unlike the slots above, are called without Guard.
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };

    JobsGrid->OnEnter = [this] { JobsGridEnter(); };
    PanelsGrid->OnEnter = [this] { PanelsGridEnter(); };
    PartsGrid->OnEnter = [this] { PartsGridEnter(); };
    JobsGrid->OnSelectCell = [this](int col, int row, bool &canSelect) { JobsGridSelectCell(col, row, canSelect); };
    ConnectPlanGrids();
    ConnectListGrids();
    ConnectLabelsTab();
    ConnectStockGrids();
    ConnectPasteHandlers();

    TimerUpdate.OnTimer = [this] { TimerUpdateTimer(); };
    TimerLabels.OnTimer = [this] { TimerLabelsTimer(); };
}
