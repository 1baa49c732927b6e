// Plan files (.pln) and the plan text export. The file format itself
// (reading, checking and writing) lives in PlanFileFormat without widgets;
// here the plan meets the totals grids and the layouts.

#include "AtomicFile.h"
#include "CellGrid.h"
#include "LangUnit.h"
#include "Lengths.h"
#include "ListValues.h"
#include "PlanFileFormat.h"
#include "TextCodec.h"
#include "Unit1.h"
#include "setari.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The grid column that a block goes to: column 0 for the row number, else
// the first column whose header kind is the block's; -1 when there is none.
int ColumnOfBlock(const TCellGrid &grid, const std::vector<TPlanBlock> &blocks, size_t block)
{
    if (block == 0)
        return 0;
    for (int col = 1; col < grid.ColCount(); ++col)
        if (grid.ColumnKind(col) == blocks[block].Kind)
            return col;
    return -1;
}

// The block a grid column shows; -1 for a column of no block's kind.
int BlockOfColumn(const TCellGrid &grid, const std::vector<TPlanBlock> &blocks, int col)
{
    if (col == 0)
        return 0;
    for (size_t b = 1; b < blocks.size(); ++b)
        if (grid.ColumnKind(col) == blocks[b].Kind)
            return int(b);
    return -1;
}

// A totals grid as the plan file holds it: every block of the grid's kind,
// each cell its custom data as text. A kind the grid lacks is written from
// column 0.
TPlanTotals TotalsOfGrid(const TCellGrid &grid, const std::vector<TPlanBlock> &blocks)
{
    TPlanTotals totals;
    totals.RowCount = grid.RowCount();
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int col = std::max(0, ColumnOfBlock(grid, blocks, b));
        std::vector<std::string> &cells = totals.Blocks.emplace_back();
        for (int row = 1; row < grid.RowCount(); ++row)
            cells.push_back(grid.CustomData(col, row).toString().toStdString());
    }
    return totals;
}

// Fills a totals grid from the file; the grid keeps its columns. Each
// column takes the block of its kind, a column whose block the file lacks
// (the part code of older files) the empty text.
void FillTotalsGrid(TCellGrid &grid, const TPlanTotals &totals, const std::vector<TPlanBlock> &blocks)
{
    const TGridUpdate update(&grid); // the view hears of the new cells once
    grid.SetRowCount(grid.FixedRows());
    grid.SetRowCount(totals.RowCount);
    for (int col = 0; col < grid.ColCount(); ++col) {
        const int b = BlockOfColumn(grid, blocks, col);
        const bool inFile = b >= 0 && size_t(b) < totals.Blocks.size();
        for (int row = 1; row < totals.RowCount; ++row) {
            if (!inFile) {
                grid.Set(col, row, QString(), QString());
                continue;
            }
            const QString text = QString::fromStdString(totals.Blocks[size_t(b)][size_t(row) - 1]);
            switch (blocks[size_t(b)].Type) {
            case TPlanCellType::Number:
                grid.Set(col, row, text, text.toInt());
                break;
            case TPlanCellType::Length: {
                const int value = text.toInt();
                grid.Set(col, row, FormatLength(float(value)), value);
                break;
            }
            case TPlanCellType::Text:
                grid.Set(col, row, text, text);
                break;
            }
        }
    }
}

// The texts of a file that is not UTF-8 come in the code page of the
// user's locale, that of the desktop the file was written on.
void RecodeFromAnsiCodePage(TPlanFileData &plan)
{
    auto recode = [](std::string &text) {
        text = DecodeAnsi(QByteArray::fromStdString(text)).toStdString();
    };
    const auto &panelBlocks = PanelTotalsBlocks();
    const auto &partBlocks = PartTotalsBlocks();
    for (auto [totals, blocks] : {std::pair{&plan.Panels, &panelBlocks}, std::pair{&plan.Parts, &partBlocks}})
        for (size_t b = 0; b < totals->Blocks.size(); ++b)
            if ((*blocks)[b].Type == TPlanCellType::Text)
                for (std::string &cell : totals->Blocks[b])
                    recode(cell);
    for (auto &layout : plan.Layouts)
        ForEachLayoutText(*layout, recode);
}

// The header column of a totals grid that shows a block, quoted; else the
// block's number.
QString BlockCaption(const TCellGrid &grid, const std::vector<TPlanBlock> &blocks, int32_t block)
{
    if (block < 0 || size_t(block) >= blocks.size())
        return QString::number(block + 1);
    const int col = ColumnOfBlock(grid, blocks, size_t(block));
    if (col < 0 || grid.Cell(col, 0).trimmed().isEmpty())
        return QString::number(block + 1);
    return u'"' + grid.Cell(col, 0) + u'"';
}

// Where a plan file stops being a plan and why, in the words of the totals
// grids' column headers.
QString PlanFaultText(const TPlanFault &fault, const QString &value, const TCellGrid &panels, const TCellGrid &parts)
{
    QString reason;
    switch (fault.Reason) {
    case TPlanFault::Missing: reason = QStringLiteral("the file ends before it."); break;
    case TPlanFault::NotANumber: reason = QStringLiteral("%1 is not a whole number.").arg(Quoted(value)); break;
    case TPlanFault::OutOfRange: reason = QStringLiteral("%1 is out of range.").arg(Quoted(value)); break;
    case TPlanFault::BeyondText: reason = QStringLiteral("%1 is more than the file holds.").arg(Quoted(value)); break;
    case TPlanFault::NotALayout: reason = QStringLiteral("%1 is not a layout.").arg(Quoted(value)); break;
    case TPlanFault::Trailing: reason = QStringLiteral("%1 is not part of a plan.").arg(Quoted(value)); break;
    }
    static const char *const headerFields[] = {"version", "panel totals columns", "panel totals rows",
                                               "part totals columns", "part totals rows", "layouts"};
    switch (fault.Place) {
    case TPlanFault::Header: {
        const QString name = fault.Index >= 1 && fault.Index <= 6 ? QLatin1String(headerFields[fault.Index - 1]) : QString();
        return QStringLiteral("Field %1 (%2): %3").arg(fault.Index).arg(name, reason);
    }
    case TPlanFault::PanelTotals:
        return QStringLiteral("Panel totals, row %1, column %2: %3")
            .arg(fault.Row)
            .arg(BlockCaption(panels, PanelTotalsBlocks(), fault.Index), reason);
    case TPlanFault::PartTotals:
        return QStringLiteral("Part totals, row %1, column %2: %3")
            .arg(fault.Row)
            .arg(BlockCaption(parts, PartTotalsBlocks(), fault.Index), reason);
    case TPlanFault::LayoutLength:
        return QStringLiteral("Layout record %1, its length: %2").arg(fault.Index).arg(reason);
    case TPlanFault::Layout:
        return QStringLiteral("Layout record %1: %2").arg(fault.Index).arg(reason);
    case TPlanFault::AfterLayouts:
        if (fault.Index == 0)
            return QStringLiteral("After the totals: %1").arg(reason);
        return QStringLiteral("After layout record %1: %2").arg(fault.Index).arg(reason);
    }
    return reason;
}

// Writes a file whole; a file that cannot be written is reported.
bool WritePlanBytes(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (WriteFileAtomically(path, bytes, &error))
        return true;
    MessageDlg(QStringLiteral("Cannot write %1\n%2").arg(path, error), mtError, mbOK);
    return false;
}

std::string Millimetres(int32_t hundredths) { return HundredthsToText(float(hundredths)); }

} // namespace

bool TForm1::SavePlanFile(const QString &path)
{
    if (Layouts.empty() || path.isEmpty())
        return false;
    const std::string text = PlanFileText(TotalsOfGrid(*StringGrid1, PanelTotalsBlocks()),
                                          TotalsOfGrid(*StringGrid2, PartTotalsBlocks()), Layouts);
    if (!WritePlanBytes(path, QByteArray::fromStdString(text)))
        return false;
    PlanModified = false;
    return true;
}

bool TForm1::LoadPlanFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok) {
        MessageDlg(FileRefusal(path, file.errorString()), mtError, mbOK);
        return false;
    }
    const bool utf8 = IsValidUtf8(bytes);
    if (utf8 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    TPlanFileData plan;
    TPlanFault fault;
    if (!ReadPlanFile(std::string_view(bytes.constData(), size_t(bytes.size())), plan, &fault)) {
        // The plan in memory stays as it was.
        const bool old = plan.Version.find("v.1.") != std::string::npos;
        const QString value = utf8 ? QString::fromUtf8(fault.Value) : DecodeWindows1252(QByteArray::fromStdString(fault.Value));
        MessageDlg(FileRefusal(path, PlanFaultText(fault, value, *StringGrid1, *StringGrid2), old ? LangForm->OldCuttingPlanError : QString()),
                   mtError, mbOK);
        return false;
    }
    if (!utf8)
        RecodeFromAnsiCodePage(plan);

    FillTotalsGrid(*StringGrid1, plan.Panels, PanelTotalsBlocks());
    FillTotalsGrid(*StringGrid2, plan.Parts, PartTotalsBlocks());
    RawLayouts.clear();
    Layouts = std::move(plan.Layouts);
    for (auto &layout : Layouts) {
        layout->MinOffcutLength = SettingsForm->OffcutLength;
        layout->MinOffcutWidth = SettingsForm->OffcutWidth;
    }
    CurrentLayout = 0;
    FillOffcutTotals();
    GenerateLabels();
    FillPlanGrids();
    return true;
}

bool TForm1::ExportPlanText(const QString &path)
{
    if (path.isEmpty())
        return false;
    const std::string offcut = LangForm->Offcut.toStdString();
    std::string text = "[" + CurrentJobName().toStdString() + "]\r\n";
    for (const auto &layout : Layouts) {
        text += "\r\nA|" + Millimetres(layout->UsableLength) + "|" + Millimetres(layout->UsableWidth) + "|" +
                layout->Material + "|" + layout->Comment + "\r\n";
        for (const auto &part : layout->Parts)
            text += "B|" + Millimetres(part->Length) + "|" + Millimetres(part->Width) + "|" +
                    Millimetres(part->X) + "|" + Millimetres(part->Y) + "|" + part->Comment + "\r\n";
        for (const auto &rect : layout->FreeRects)
            if (!rect->Excluded && rect->Length >= layout->MinOffcutLength &&
                rect->Width >= layout->MinOffcutWidth)
                text += "C|" + Millimetres(rect->Length) + "|" + Millimetres(rect->Width) + "|" +
                        Millimetres(rect->X) + "|" + Millimetres(rect->Y) + "|" + offcut + "\r\n";
    }
    return WritePlanBytes(path, QByteArray::fromStdString(text));
}

bool TForm1::SavePlanAs(const QString &path, const QString &extension)
{
    if (path.isEmpty() || extension.isEmpty())
        return false;
    if (extension == QLatin1String(".pln"))
        return SavePlanFile(path);
    if (extension == QLatin1String(".txt"))
        return ExportPlanText(path);
    return false;
}

QString TForm1::PlanFileNameFor(const QString &jobName)
{
    QString name = jobName;
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // "." and ".." name folders, not files.
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.fill(QLatin1Char('_'));
    return name;
}

void TForm1::SavePlanWithDialog()
{
    SaveDialog1.FileName = PlanFileNameFor(CurrentJobName());
    SaveDialog1.InitialDir = SavePath;
    SaveDialog1.Filter = LangForm->CuttingLayout + QStringLiteral(" (*.pln)|*.pln|Text file (*.txt)|*.txt");
    SaveDialog1.FilterIndex = SelectedFileType;
    const auto chosen = Dialogs().SaveFileDialog(SaveDialog1);
    if (!chosen)
        return;
    SelectedFileType = chosen->FilterIndex;
    const QString extension = chosen->FilterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".pln");
    QString path = chosen->FileName;
    if (path.right(4) != extension)
        path += extension;
    if (QFileInfo::exists(path) &&
        MessageDlg(LangForm->ConfirmOverwrite, mtConfirmation, mbOK | mbCancel) != mrOK)
        return;
    SavePlanAs(path, extension);
}
