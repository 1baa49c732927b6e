// Label items: the three label lists of a plan, and their generation with
// the progress window.

#include "LabelItems.h"

#include "Application.h"
#include "CellGrid.h"
#include "ColumnKind.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "PlanGridCells.h"
#include "PrintPreviewUnit.h"
#include "ProgressBar.h"
#include "ProgressUnit.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringBuilder>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

// Labels are made by the thousand: each text is put together in one piece.
QString SizeText(int32_t length, int32_t width)
{
    return FormatLength(float(length)) % QLatin1String(" x ") % FormatLength(float(width));
}

// The first column from 1 on whose header cell holds the kind; -1 when none.
int KindColumn(const TCellTable &table, int kind)
{
    for (int col = 1; col < table.ColCount(); ++col)
        if (table.CustomData(col, 0).toInt() == kind)
            return col;
    return -1;
}

// A cell's number: its custom data when it has some, else its shown text.
qint64 Number(const TCellTable &table, int col, int row)
{
    const TCell &cell = table.At(col, row);
    return cell.HasCustom() ? cell.Custom.toLongLong() : cell.Value.trimmed().toLongLong();
}

QString Text(const TCellTable &table, int col, int row)
{
    const TCell &cell = table.At(col, row);
    return cell.Custom.isValid() ? cell.Custom.toString() : cell.Value;
}

enum class TRowKind { Panel, Part, Offcut };

// One totals table into the two report-order lists; false when stopped.
void ReadTotals(const TCellTable &table, TRowKind kind, const TLabelWords &words, TEtichetaList &entries,
                TEtichetaList &pieces, const TLabelStep &step)
{
    const int lengthCol = KindColumn(table, ColumnKind::Length);
    const int widthCol = KindColumn(table, ColumnKind::Width);
    const int countCol = KindColumn(table, kind == TRowKind::Offcut ? ColumnKind::Quantity : ColumnKind::Used);
    const int materialCol = KindColumn(table, ColumnKind::Material);
    const int infoCol = KindColumn(table, ColumnKind::Comment);
    const int codeCol = kind == TRowKind::Part ? KindColumn(table, ColumnKind::Partcode) : -1;
    for (int row = 1; row < table.RowCount(); ++row) {
        const int32_t length = int32_t(Number(table, lengthCol, row));
        const int32_t width = int32_t(Number(table, widthCol, row));
        const qint64 n = std::min<qint64>(Number(table, countCol, row), std::numeric_limits<int32_t>::max());
        const QString material = Text(table, materialCol, row);
        const QString info = Text(table, infoCol, row);
        const QString code = codeCol > 0 ? Text(table, codeCol, row) : QString();
        // The record number of a panel or part row, the offcut number of an
        // offcut row.
        const QString name = kind == TRowKind::Offcut ? QString::number(Number(table, 0, row)) : Text(table, 0, row);
        const QString size = SizeText(length, width);
        if (n > 0) {
            auto entry = std::make_unique<TEticheta>();
            entry->SizeText = size;
            entry->LengthText = FormatLength(float(length));
            entry->WidthText = FormatLength(float(width));
            entry->Material = material;
            entry->Comment = info;
            entry->Code = code;
            entry->Count = int32_t(n);
            entry->Caption = kind == TRowKind::Panel ? QString()
                             : kind == TRowKind::Part ? name
                                                      : QStringLiteral("R") + name;
            entries.push_back(std::move(entry));
        }
        const QString prefix = kind == TRowKind::Panel ? words.Panel + QLatin1Char(' ') + name
                               : kind == TRowKind::Part ? words.Part + QLatin1Char(' ') + name
                                                        : words.Offcut + QStringLiteral(" R") + name;
        for (qint64 k = 1; k <= n; ++k) {
            auto piece = std::make_unique<TEticheta>();
            piece->Caption = prefix % QLatin1Char('.') % QString::number(k);
            piece->Material = material;
            piece->SizeText = size;
            if (kind != TRowKind::Offcut)
                piece->Comment = info;
            piece->Code = code;
            pieces.push_back(std::move(piece));
        }
        if (step && step())
            return;
    }
}

} // namespace

TLabelWords TLabelWords::Current()
{
    TLabelWords words;
    if (LangForm) {
        words.Panel = LangForm->Panel;
        words.Part = LangForm->Part;
        words.Offcut = LangForm->Offcut;
    }
    return words;
}

void BuildLayoutOrderLabels(const std::vector<std::unique_ptr<TCutPanel>> &layouts, const TLabelKinds &kinds,
                            const TLabelWords &words, TEtichetaList &list, const TLabelStep &step)
{
    list.clear();
    // Layouts and their parts share a few materials: each is made a text once.
    std::unordered_map<std::string, QString> materials;
    const auto materialText = [&materials](const std::string &name) -> const QString & {
        auto known = materials.find(name);
        if (known == materials.end())
            known = materials.emplace(name, QString::fromStdString(name)).first;
        return known->second;
    };
    int number = 0;
    for (const auto &layout : layouts) {
        ++number;
        const QString material = materialText(layout->Material);
        // Every copy of the layout has the same labels but for the panel's
        // copy number: they are made once and copied.
        TEticheta panel;
        if (kinds.Panels) {
            panel.Material = material;
            panel.SizeText = SizeText(layout->Length, layout->Width);
            panel.Comment = QString::fromStdString(layout->Comment);
        }
        const QString panelCaption = words.Panel + QLatin1Char(' ') + QString::number(number) + QLatin1Char('.');
        std::vector<TEticheta> pieces;
        if (kinds.Parts) {
            for (const auto &part : layout->Parts) {
                TEticheta &label = pieces.emplace_back();
                label.Caption = words.Part % QLatin1Char(' ') % QString::number(part->Number);
                label.Material = materialText(part->Material);
                label.SizeText = SizeText(part->Length, part->Width);
                label.Comment = QString::fromStdString(part->Comment);
                label.Code = QString::fromStdString(part->PartCode);
            }
        }
        if (kinds.Offcuts) {
            for (const auto &rect : layout->FreeRects) {
                if (!PlanCells::IsUsableOffcut(*rect))
                    continue;
                TEticheta &label = pieces.emplace_back();
                label.Caption = words.Offcut % QLatin1String(" R") % QString::number(rect->OffcutNumber);
                label.Material = material;
                label.SizeText = SizeText(rect->Length, rect->Width);
                const QString text = QString::fromStdString(rect->Text);
                label.Comment = text.trimmed().isEmpty() ? words.Offcut : text;
            }
        }
        for (int32_t c = 1; c <= layout->Count; ++c) {
            if (kinds.Panels) {
                auto label = std::make_unique<TEticheta>(panel);
                label->Caption = panelCaption % QString::number(c);
                list.push_back(std::move(label));
            }
            for (const TEticheta &piece : pieces)
                list.push_back(std::make_unique<TEticheta>(piece));
            if (step && step())
                return;
        }
    }
}

void BuildReportOrderLabels(const TCellTable &panels, const TCellTable &parts, const TCellTable &offcuts,
                            const TLabelKinds &kinds, const TLabelWords &words, TEtichetaList &entries,
                            TEtichetaList &pieces, const TLabelStep &step)
{
    pieces.clear();
    entries.clear();
    if (kinds.Panels)
        ReadTotals(panels, TRowKind::Panel, words, entries, pieces, step);
    if (kinds.Parts)
        ReadTotals(parts, TRowKind::Part, words, entries, pieces, step);
    if (kinds.Offcuts)
        ReadTotals(offcuts, TRowKind::Offcut, words, entries, pieces, step);
}

// ---------------------------------------------------------------------------
// The generation in the main window

namespace {

// Lets pending events run, at most once a frame: a large plan steps
// thousands of times, and the bars follow at that pace anyway.
class TFramePump
{
public:
    TFramePump() { m_last.start(); }
    void operator()()
    {
        if (m_last.elapsed() < TProgressBar::FrameMs)
            return;
        TApplication::ProcessEvents();
        m_last.restart();
    }

private:
    QElapsedTimer m_last;
};

// A step of a generation: the bar (if any) one further, pending events let
// run, and whether the user asked to stop.
TLabelStep ProgressStep(TProgressBar *bar, const bool &stopRequested)
{
    return [bar, &stopRequested, pump = TFramePump()]() mutable {
        if (bar)
            bar->SetPosition(bar->Position() + 1);
        pump();
        return stopRequested;
    };
}

// Swallows what the user does anywhere but in the progress window. The
// window's controls keep their states, so the labels tab stays where it is.
class TInputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool progress = widget && ProgressForm && (widget == ProgressForm || ProgressForm->isAncestorOf(widget));
        return !progress;
    }
};

} // namespace

// While labels are generated, events run between the steps: the window then
// takes nothing but Stop, since a run, a plan opening or a label option
// would change what the generation walks, and closing is refused. Everything
// comes back at the end, an exception's too.
class TForm1::TLabelsScope
{
public:
    explicit TLabelsScope(TForm1 &form) : m_form(form), m_updateTimerOn(form.TimerUpdate.Enabled())
    {
        form.GeneratingLabels = true;
        form.setCursor(Qt::WaitCursor);
        form.TimerUpdate.SetEnabled(false);
        QCoreApplication::instance()->installEventFilter(&m_blocker);
    }
    TLabelsScope(const TLabelsScope &) = delete;
    TLabelsScope &operator=(const TLabelsScope &) = delete;
    ~TLabelsScope()
    {
        QCoreApplication::instance()->removeEventFilter(&m_blocker);
        TApplication::Guard([this] {
            m_form.TimerLabels.SetEnabled(false);
            if (ProgressForm && ProgressForm->isVisible())
                ProgressForm->hide();
            m_form.unsetCursor();
            if (m_updateTimerOn)
                m_form.TimerUpdate.SetEnabled(true);
        });
        m_form.GeneratingLabels = false;
    }

private:
    TForm1 &m_form;
    bool m_updateTimerOn;
    TInputBlocker m_blocker;
};

TLabelKinds TForm1::WantedLabels() const
{
    return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()};
}

void TForm1::GenerateLabels()
{
    if (GeneratingLabels)
        return;
    const TLabelsScope scope(*this);

    int64_t panelsCut = 0;
    for (const auto &layout : Layouts)
        panelsCut += layout->Count;
    const TLabelKinds kinds = WantedLabels();
    int rows = 0;
    if (kinds.Panels)
        rows = StringGrid1->RowCount();
    if (kinds.Parts)
        rows = StringGrid2->RowCount();
    if (kinds.Offcuts)
        rows = StringGrid4->RowCount();

    TimerLabels.SetInterval(1000);
    TimerLabels.SetEnabled(true);
    StopRequested = false;
    if (ProgressForm) {
        ProgressForm->Label1->setText(LangForm ? LangForm->GeneratingLabels : QStringLiteral("Generating labels..."));
        ProgressForm->ProgressBar1->SetRange(0, rows);
        ProgressForm->ProgressBar1->SetPosition(0);
        ProgressForm->ProgressBar2->SetRange(0, int(std::min<int64_t>(panelsCut, std::numeric_limits<int>::max())));
        ProgressForm->ProgressBar2->SetPosition(0);
    }
    TApplication::ProcessEvents();

    BuildLabelList();
    BuildLabelItems();
}

void TForm1::BuildLabelList()
{
    BuildLayoutOrderLabels(Layouts, WantedLabels(), TLabelWords::Current(), LabelList,
                           ProgressStep(ProgressForm ? ProgressForm->ProgressBar2 : nullptr, StopRequested));
}

void TForm1::BuildLabelItems()
{
    BuildReportOrderLabels(StringGrid1->Table(), StringGrid2->Table(), StringGrid4->Table(), WantedLabels(),
                           TLabelWords::Current(), LabelEntries, LabelPieces,
                           ProgressStep(ProgressForm ? ProgressForm->ProgressBar1 : nullptr, StopRequested));
}

void TForm1::TimerLabelsTimer()
{
    TimerLabels.SetEnabled(false);
    if (ProgressForm)
        ProgressForm->show();
}

void TForm1::LabelOptionClick()
{
    if (GeneratingLabels || !BitBtn2->isEnabled())
        return;
    GenerateLabels();
    if (PrintPreviewForm)
        PrintPreviewForm->BuildLabelsPrintout(false);
}

void TForm1::CheckBox1Click() { LabelOptionClick(); }

void TForm1::CheckBox2Click() { LabelOptionClick(); }

void TForm1::CheckBox3Click() { LabelOptionClick(); }
