// The main window's life cycle: construction, creation with the registry
// values, the first showing, resizing, closing and destruction, the help
// requests and the few helpers other windows share.

#include "Unit1.h"

#include "Application.h"
#include "CellGrid.h"
#include "HelpViewer.h"
#include "LangBinding.h"
#include "LangUnit.h"
#include "PrintPreviewUnit.h"
#include "Printer.h"
#include "ProgressUnit.h"
#include "ProgramPaths.h"
#include "RadioGroup.h"
#include "Unit3.h"
#include "Unit4.h"
#include "UserRegistry.h"
#include "WindowFit.h"
#include "setari.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

TForm1 *Form1 = nullptr;

QStringList PartFieldNames;
QStringList PanelFieldNames;
QStringList StockFieldNames;
QStringList JobFieldNames;

void InitUnit1Globals()
{
    PartFieldNames = {"", "QUANTITY", "MATERIAL", "LENGTH_", "WIDTH_", "ALLOWTURN", "COMMENT", "PARTCODE"};
    PanelFieldNames = {"", "QUANTITY", "MATERIAL", "LENGTH_", "WIDTH_", "COMMENT"};
    StockFieldNames = {"", "QUANTITY", "MATERIAL", "LENGTH_", "WIDTH_", "COMMENT"};
    JobFieldNames = {"", "NAME", "", "DESCRIPTIO"};
}

void DoneUnit1Globals()
{
    PartFieldNames.clear();
    PanelFieldNames.clear();
    StockFieldNames.clear();
    JobFieldNames.clear();
}

namespace {
// The tables are there from the loading of the program to its end.
const struct TUnit1Globals
{
    TUnit1Globals() { InitUnit1Globals(); }
    ~TUnit1Globals() { DoneUnit1Globals(); }
} kUnit1Globals;

namespace RV = RegistryValue;

// The width of a spacer between two panes: a splitter handle's width.
int SpacerWidth(QWidget *spacer)
{
    if (auto *handle = qobject_cast<QSplitterHandle *>(spacer))
        return handle->splitter()->handleWidth();
    return spacer->width();
}

// The width the label style pane needs at the font in force, at least
// `designed`; defined with the pane sizes below.
int StylePaneWidth(const TForm1 &form, int designed);
} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TForm1::TForm1(QWidget *owner)
    : QMainWindow(owner)
    , HelpFile(ProgramPaths::HelpFile())
    , SavePath(ProgramPaths::ProgramDir() + QStringLiteral("SavedFiles"))
    , RegistryKey(kProgramRegistryKey)
    , ColumnNames(DefaultColumnNames())
{
    Form1 = this;
    Arguments = QCoreApplication::arguments().mid(1);
    CreateComponents();
    RadioGroup1->SetItemIndex(2);
    RadioGroup2->SetItemIndex(0);
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
    DisconnectLabelsTab();
    THelpViewer::CloseWindow();
    if (Form1 == this)
        Form1 = nullptr;
}

QString TForm1::FormatVersion(int32_t major, int32_t minor, int32_t release)
{
    return QStringLiteral("v %1.%2.%3").arg(major).arg(minor).arg(release);
}

QString TForm1::VersionText() const { return FormatVersion(VersionMajor, VersionMinor, VersionRelease); }

// ---------------------------------------------------------------------------
// Creation: the registry values

void TForm1::FormCreate()
{
    const TUserRegistry reg(RegistryKey);
    if (reg.KeyExists()) {
        reg.ReadString(RV::SavePath, SavePath);
        int left = x(), top = y(), w = width(), h = height();
        reg.ReadInteger(RV::Left, left);
        reg.ReadInteger(RV::Top, top);
        reg.ReadInteger(RV::Width, w);
        reg.ReadInteger(RV::Height, h);
        move(left, top);
        resize(w, h);
        bool maximized = false;
        if (reg.ReadBool(RV::Maximized, maximized) && maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        reg.ReadInteger(RV::LabelId, LabelID);
        bool checked = false;
        if (reg.ReadBool(RV::PrintPanelLabels, checked))
            CheckBox1->setChecked(checked);
        if (reg.ReadBool(RV::PrintPartLabels, checked))
            CheckBox2->setChecked(checked);
        if (reg.ReadBool(RV::PrintOffcutLabels, checked))
            CheckBox3->setChecked(checked);
        reg.ReadBool(RV::LabelView, LabelView);
        reg.ReadInteger(RV::LabelViewType, LabelViewType);
        reg.ReadBool(RV::CuttingLayoutOrder, CuttingLayoutOrder);
        QString zoom;
        if (reg.ReadString(RV::LabelZoomState, zoom))
            LabelZoomComboBox->setCurrentText(zoom);
        SelectedJob = 1;
        reg.ReadInteger(RV::SelectedJob, SelectedJob);
        SelectedFileType = 1;
        reg.ReadInteger(RV::SelectedFileType, SelectedFileType);
        // The run reads these as codes: direction 0 to 2, level 0 or 1.
        int direction = RadioGroup1->ItemIndex();
        if (reg.ReadInteger(RV::OptimizationDirection, direction))
            RadioGroup1->SetItemIndex(std::clamp(direction, 0, 2));
        int level = RadioGroup2->ItemIndex();
        if (reg.ReadInteger(RV::OptimizationType, level))
            RadioGroup2->SetItemIndex(std::clamp(level, 0, 1));
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->geometry().size();
        move(15, 15);
        resize(s.width() - 30, s.height() - 85);
    }
    KeepOnScreen();
    THelpViewer(HelpFile).ReportIfMissing();
}

void TForm1::KeepOnScreen()
{
    // Saved bounds may come from a larger screen or one no longer attached:
    // the window is moved and shrunk onto the screen it is mostly on (else
    // the primary one), so that it can always be reached.
    const QRect bounds(pos(), size());
    const QScreen *screen = QGuiApplication::screenAt(bounds.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = WindowFit::OnScreen(bounds, screen->availableGeometry(), QSize(200, 150));
    move(fitted.topLeft());
    resize(fitted.size());
}

// ---------------------------------------------------------------------------
// The first showing

void TForm1::FormShow()
{
    if (LangForm)
        LangForm->ApplyLanguage(TSettingsForm::StoredLanguage());

    const int w = width();
    SetPaneWidth(GroupBox1, w / 2 - 8);
    SetPaneWidth(Panel7, w - 325 - Splitter2->handleWidth());
    SetPaneWidth(Panel5, w - 325 - Splitter5->handleWidth());
    SetPaneWidth(Panel18, w - StylePaneWidth(*this, 290) - SpacerWidth(Panel22));
    SetPaneWidth(Panel13, 400);

    OpenDialog1.InitialDir = SavePath;
    SaveDialog1.InitialDir = SavePath;
    RestoreLayout();
    TimerUpdate.SetEnabled(true);

    // The "PDF file" printer is always installed and prints every installed
    // font, so the fonts are there without asking the system for its
    // printers (a print server that does not answer would hold the start
    // up). The style table keeps a font name in 20 bytes: longer names
    // could not be stored whole.
    QStringList fonts;
    for (const QString &font : TPrinter::Fonts())
        if (font.toUtf8().size() <= 20)
            fonts << font;
    for (QComboBox *box : {DBComboBox1, FontsComboBox}) {
        QStringList items = fonts;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        std::stable_sort(items.begin(), items.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        box->clear();
        box->addItems(items);
    }
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    ComboBox5->setCurrentIndex(0);
    LabelsComboBoxChange();
    {
        const QSignalBlocker noTabChange(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    UpdateToolbarState();
    FillMaterialsCombo();

    FillLabelsComboBox();
    if (DataModule2 && DataModule2->Table5->Active()) {
        // A saved style that no longer exists falls back to the first one.
        const int styles = DataModule2->Table5->RecordCount();
        if (LabelID < 1 || LabelID > styles)
            LabelID = 1;
        if (styles > 0)
            DataModule2->Table5->SetRecNo(LabelID);
    }
    LabelsComboBox->setCurrentIndex(LabelID - 1);
    LabelsComboBoxChange();

    if (DataModule2) {
        DataModule2->Table6->SetFilter(QString());
        DataModule2->Table6->SetFiltered(false);
    }
    FillStockGrid(-1);
    ShowLatestStockUpdate();
    FillJobsGrid(-1);

    // The saved job, kept to the rows there are (0 selects none).
    SelectedJob = std::clamp(SelectedJob, 0, std::max(0, JobsGrid->RowCount() - 1));
    if (SelectedJob >= 1) {
        if (JobsGrid->Row() != SelectedJob) {
            JobsGrid->SetRow(SelectedJob); // its selection handler opens the job
        } else {
            HighlightSelectedRow(JobsGrid, SelectedJob);
            OpenJob(JobsGrid->CustomData(0, SelectedJob).toInt(), true);
        }
    }

    PanelsGridEnter();
    ApplyGridFont();
    ApplyLabelZoom();
    if (CommandLineFile(Arguments))
        QTimer::singleShot(0, this, [this] { OpenCommandLineFileWhenShown(100); });
}

std::optional<TForm1::TCommandLineFile> TForm1::CommandLineFile(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    const QFileInfo file(QDir::current(), arguments.first());
    if (!file.isFile())
        return std::nullopt;
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return TCommandLineFile{file.absoluteFilePath(), dot >= 0 ? name.mid(dot) : QString()};
}

void TForm1::OpenCommandLineFileWhenShown(int tries)
{
    if (tries > 0 && !(windowHandle() && windowHandle()->isExposed())) {
        QTimer::singleShot(20, this, [this, tries] { OpenCommandLineFileWhenShown(tries - 1); });
        return;
    }
    repaint();
    OpenCommandLineFile();
}

void TForm1::OpenCommandLineFile()
{
    const std::optional<TCommandLineFile> file = CommandLineFile(Arguments);
    if (!file)
        return;
    // The extension decides, compared with its case.
    if (file->Extension == QLatin1String(".pln")) {
        LoadPlanFile(file->Path);
        PageControl1->setCurrentWidget(TabSheet2);
        PageControl1Change();
    } else if (file->Extension == QLatin1String(".plc")) {
        EnsureStartJob();
        LoadPanelList(file->Path);
    } else if (file->Extension == QLatin1String(".pie")) {
        EnsureStartJob();
        LoadPartList(file->Path);
    }
}

// ---------------------------------------------------------------------------
// Pane sizes

namespace {

// The splitter that sizes pane along its orientation, or null.
QSplitter *SizingSplitter(QWidget *pane, Qt::Orientation orientation)
{
    auto *s = qobject_cast<QSplitter *>(pane->parentWidget());
    return s && s->orientation() == orientation ? s : nullptr;
}

int Extent(QWidget *pane, Qt::Orientation orientation)
{
    if (QSplitter *s = SizingSplitter(pane, orientation)) {
        if (!s->isVisible())
            return pane->property("paneExtent").toInt();
        return s->sizes().value(s->indexOf(pane));
    }
    return orientation == Qt::Horizontal ? pane->width() : pane->height();
}

// The size hints inside a widget that is not shown (a pane on another tab)
// are brought up to date only when it shows: a caption set meanwhile has
// not reached them. They are marked for measuring anew here.
void RefreshSizeHints(QWidget *pane)
{
    for (QWidget *w : pane->findChildren<QWidget *>()) {
        if (QLayout *layout = w->layout())
            layout->invalidate();
        w->updateGeometry();
    }
    if (QLayout *layout = pane->layout())
        layout->invalidate();
}

int StylePaneWidth(const TForm1 &form, int designed)
{
    // The style grid's columns side by side, and the rows of style
    // options above it, inside the pane's group box.
    const TCellGrid *grid = form.StringGrid9;
    int columns = 2 * grid->frameWidth();
    for (int col = 0; col < grid->ColCount(); ++col)
        columns += grid->ColWidth(col);
    if (!form.Panel20->isVisible())
        RefreshSizeHints(form.Panel20);
    const QMargins margins = form.GroupBox15->layout() ? form.GroupBox15->layout()->contentsMargins() : QMargins();
    const int needed = std::max(columns, form.Panel20->sizeHint().width()) + margins.left() + margins.right() + 2;
    return std::max(designed, needed);
}

void SetExtent(QWidget *pane, Qt::Orientation orientation, int extent)
{
    // A pane is never sized narrower or lower than its contents need at
    // the font in force (the user may still drag it smaller).
    if (!pane->isVisible())
        RefreshSizeHints(pane);
    const QSize contents = pane->layout() ? pane->minimumSizeHint() : QSize();
    extent = std::max({extent, 0, orientation == Qt::Horizontal ? contents.width() : contents.height()});
    QSplitter *s = SizingSplitter(pane, orientation);
    if (!s) {
        if (orientation == Qt::Horizontal)
            pane->setFixedWidth(extent);
        else
            pane->setFixedHeight(extent);
        return;
    }
    // Before the splitter is laid out its sizes are not yet real: the
    // intended sizes of the fixed panes stand in for them.
    QList<int> sizes = s->sizes();
    if (!s->isVisible())
        for (int i = 0; i < s->count(); ++i)
            sizes[i] = s->widget(i)->property("paneExtent").isValid() ? s->widget(i)->property("paneExtent").toInt()
                                                                      : 1;
    sizes[s->indexOf(pane)] = extent;
    pane->setProperty("paneExtent", extent);
    s->setSizes(sizes);
}

} // namespace

int TForm1::PaneWidth(QWidget *pane) { return Extent(pane, Qt::Horizontal); }
int TForm1::PaneHeight(QWidget *pane) { return Extent(pane, Qt::Vertical); }
void TForm1::SetPaneWidth(QWidget *pane, int width) { SetExtent(pane, Qt::Horizontal, width); }
void TForm1::SetPaneHeight(QWidget *pane, int height) { SetExtent(pane, Qt::Vertical, height); }

void TForm1::RestoreLayout()
{
    SetPaneHeight(GroupBox4, 300);
    const TUserRegistry reg(RegistryKey);
    if (!reg.KeyExists())
        return;
    const struct
    {
        const QString &Name;
        QWidget *Pane;
        bool Width;
    } panes[] = {
        {RV::PanelsWidth, GroupBox1, true},      {RV::JobsHeight, GroupBox13, false},
        {RV::PlansWidth, Panel7, true},          {RV::PlansPanelsHeight, GroupBox3, false},
        {RV::PlansPartsHeight, GroupBox4, false}, {RV::ReportLeftWidth, Panel5, true},
        {RV::ReportLeftHeight, GroupBox6, false}, {RV::StocLeftWidth, Panel13, true},
        {RV::StocLeftHeight, GroupBox9, false},
    };
    for (const auto &p : panes) {
        int value = 0;
        if (reg.ReadInteger(p.Name, value))
            p.Width ? SetPaneWidth(p.Pane, value) : SetPaneHeight(p.Pane, value);
    }
}

// ---------------------------------------------------------------------------
// Resizing and activation

void TForm1::FormResize()
{
    if (!isVisible())
        return;
    const int w = width();
    SetPaneWidth(GroupBox1, (w / 14) * 6 - 8);
    SetPaneWidth(Panel7, w - 375 - Splitter2->handleWidth());
    SetPaneWidth(Panel5, w - 400 - Splitter5->handleWidth());
    SetPaneWidth(Panel18, w - StylePaneWidth(*this, 300) - SpacerWidth(Panel22));
    SetPaneWidth(Panel13, 400);
    if (const QScreen *s = screen(); s && s->geometry().width() * 80 / 100 < width())
        RestoreLayout();

    // The description column takes what the other columns leave; a
    // negative remainder wraps round to a limit that never binds.
    const int others = JobsGrid->ColWidth(0) + JobsGrid->ColWidth(1) + JobsGrid->ColWidth(2);
    const uint16_t limit = static_cast<uint16_t>(JobsGrid->viewport()->width() - others - 40);
    if (JobsGrid->ColCount() > 3) {
        JobsGrid->SetColMaxWidth(3, limit);
        JobsGrid->AutoSizeCol(3);
    }
    JobsGrid->viewport()->update();
}

void TForm1::FormActivate() { MaterialsComboBox->hide(); }

void TForm1::Panel6Resize() {}

// ---------------------------------------------------------------------------
// Closing and destruction

bool TForm1::FormClose()
{
    Closing = true;
    // Both lists are offered for saving before either is closed: a save
    // that fails (a full disk, a folder that cannot be written) keeps the
    // program open with both lists as they were, so that the user can make
    // room or save them elsewhere.
    if (!OfferToSaveClosingList(TListKind::Panels) || !OfferToSaveClosingList(TListKind::Parts)) {
        Closing = false;
        return false;
    }
    // The lists live on in the job folder now; a table that cannot be
    // emptied (a full disk) is reported and emptied at the next start, and
    // the window values are still written.
    TApplication::Guard([this] { CloseListUnasked(TListKind::Panels); });
    TApplication::Guard([this] { CloseListUnasked(TListKind::Parts); });

    TUserRegistry reg(RegistryKey);
    WriteRegistry(reg);
    QString error;
    if (!reg.Save(&error))
        MessageDlg(error, mtError, mbOK);

    if (PrintPreviewForm && PrintPreviewForm->Printout && PageControl1->currentIndex() != 3)
        PrintPreviewForm->Printout.reset();
    return true;
}

void TForm1::WriteRegistry(TUserRegistry &reg) const
{
    const bool maximized = isMaximized();
    reg.WriteBool(RV::Maximized, maximized);
    if (!maximized) {
        reg.WriteInteger(RV::Left, x());
        reg.WriteInteger(RV::Top, y());
        reg.WriteInteger(RV::Width, width());
        reg.WriteInteger(RV::Height, height());
    }
    reg.WriteString(RV::SavePath, SavePath);
    auto bounds = [&reg](const QWidget *w, const QString &l, const QString &t, const QString &wd, const QString &h) {
        if (!w)
            return;
        reg.WriteInteger(l, w->x());
        reg.WriteInteger(t, w->y());
        reg.WriteInteger(wd, w->width());
        reg.WriteInteger(h, w->height());
    };
    bounds(Form4, RV::StockLeft, RV::StockTop, RV::StockWidth, RV::StockHeight);
    bounds(Form3, RV::MaterialsLeft, RV::MaterialsTop, RV::MaterialsWidth, RV::MaterialsHeight);
    reg.WriteInteger(RV::LabelId, DataModule2 && DataModule2->Table5->Active() && DataModule2->Table5->RecNo() > 0
                                      ? DataModule2->Table5->RecNo()
                                      : LabelID);
    reg.WriteBool(RV::PrintPanelLabels, CheckBox1->isChecked());
    reg.WriteBool(RV::PrintPartLabels, CheckBox2->isChecked());
    reg.WriteBool(RV::PrintOffcutLabels, CheckBox3->isChecked());
    reg.WriteBool(RV::LabelView, LabelView);
    reg.WriteInteger(RV::LabelViewType, LabelViewType);
    reg.WriteInteger(RV::CuttingLayoutOrder, CuttingLayoutOrder ? 1 : 0);
    reg.WriteString(RV::ZoomState,
                    PrintPreviewForm ? PrintPreviewForm->ComboBox1->currentText() : QStringLiteral("fitPage"));
    reg.WriteString(RV::LabelZoomState, LabelZoomComboBox->currentText());
    reg.WriteInteger(RV::SelectedJob, JobsGrid->Row());
    reg.WriteInteger(RV::SelectedFileType, SelectedFileType);
    reg.WriteInteger(RV::OptimizationType, RadioGroup2->ItemIndex());
    reg.WriteInteger(RV::OptimizationDirection, RadioGroup1->ItemIndex());
    reg.WriteInteger(RV::PanelsWidth, PaneWidth(GroupBox1));
    reg.WriteInteger(RV::JobsHeight, PaneHeight(GroupBox13));
    reg.WriteInteger(RV::PlansWidth, PaneWidth(Panel7));
    reg.WriteInteger(RV::PlansPanelsHeight, PaneHeight(GroupBox3));
    reg.WriteInteger(RV::PlansPartsHeight, PaneHeight(GroupBox4));
    reg.WriteInteger(RV::ReportLeftWidth, PaneWidth(Panel5));
    reg.WriteInteger(RV::ReportLeftHeight, PaneHeight(GroupBox6));
    reg.WriteInteger(RV::StocLeftWidth, PaneWidth(Panel13));
    reg.WriteInteger(RV::StocLeftHeight, PaneHeight(GroupBox9));
}

void TForm1::FormDestroy()
{
    Layouts.clear();
    RawLayouts.clear();
    LabelPieces.clear();
    LabelEntries.clear();
    LabelList.clear();
    StockRequests.clear();
    PartRequests.clear();
    MaterialNames.clear();
    MaterialKeys.clear();
}

// ---------------------------------------------------------------------------
// Help

bool TForm1::FormHelp(int command, int data, bool &callHelp)
{
    constexpr int HelpContext = 1;
    constexpr int HelpContextPopup = 8;
    if (command == HelpContext || command == HelpContextPopup) {
        ShowHelpTopic(data);
        callHelp = false;
    }
    return true;
}

void TForm1::ShowHelpTopic(int context) { THelpViewer(HelpFile).ShowTopic(context); }

// ---------------------------------------------------------------------------
// Shared helpers

void TForm1::FillMaterialsCombo()
{
    MaterialsComboBox->clear();
    CatalogueKeys.clear();
    QStringList names;
    if (DataModule2 && DataModule2->Table4->Active()) {
        TDbaseTable *t = DataModule2->Table4;
        QSet<QString> seen;
        for (t->First(); !t->Eof(); t->Next()) {
            const QString name = t->Fields(1)->AsString();
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
                CatalogueKeys.insert(MaterialKey(name));
            }
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    MaterialsComboBox->addItems(names);
    // Their blue marks follow the catalogue at once.
    for (TCellGrid *grid : {PanelsGrid, StocGrid})
        grid->viewport()->update();
}

bool TForm1::InCatalogue(const QString &name) const { return CatalogueKeys.contains(MaterialKey(name)); }

void TForm1::ShowPartsCounter() { Panel4->setVisible(SettingsForm && SettingsForm->PartsQtyStatus); }

TDataModuleLinks TForm1::DataModuleLinks()
{
    TDataModuleLinks l;
    l.LoadSettings = [this] {
        if (!SettingsForm)
            return;
        SettingsForm->LoadSettings();
        DataDir = SettingsForm->DataDir();
    };
    l.DataDir = [this] { return DataDir; };
    l.Busy = [this] { return Busy; };
    l.MainWindowVisible = [this] { return isVisible(); };
    l.SelectedPanelRecNo = [this] {
        const int row = PanelsGrid->Row();
        return row > 0 ? PanelsGrid->CustomData(0, row).toInt() : 0;
    };
    l.SetGridColumn = [this](TDataGrid grid, int column) {
        TCellGrid *g = grid == TDataGrid::Panels  ? PanelsGrid
                       : grid == TDataGrid::Parts ? PartsGrid
                       : grid == TDataGrid::Stock ? StocGrid
                                                  : JobsGrid;
        g->SetCol(column);
    };
    l.EnableSaveButton = [this](TDataGrid grid) {
        if (grid == TDataGrid::Panels)
            SpeedButton18->setEnabled(true);
        else if (grid == TDataGrid::Parts)
            SpeedButton10->setEnabled(true);
    };
    l.ShowMessage = [](const QString &text) { ::ShowMessage(text); };
    return l;
}

void TForm1::BindLanguage(TLangForm &lang)
{
    BindWindowTexts(lang, this, QStringLiteral("Form1"));
    lang.BindApplied(this, [this] { SetupGridColumns(); });
}

// ---------------------------------------------------------------------------
// Window events

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    TApplication::Guard([this] { FormShow(); });
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    TApplication::Guard([this] { FormResize(); });
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // While a run or a job opening is in progress, closing would pull the
    // tables and lists away from under it: the user stops it first.
    if (Busy || GeneratingLabels) {
        event->ignore();
        if (MessageDlg(QStringLiteral("Brivanto Pro is busy. Stop the running operation?\n"
                                      "Close the program again when it has stopped."),
                       mtConfirmation, mbYes | mbNo)
            == mrYes) {
            if (ProgressForm && ProgressForm->isVisible())
                ProgressForm->BitBtn1Click();
            else
                StopRequested = true;
        }
        return;
    }
    bool close = true;
    TApplication::Guard([this, &close] { close = FormClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TApplication::Guard([this] { FormActivate(); });
}
