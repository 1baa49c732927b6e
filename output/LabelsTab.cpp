// The labels tab: the label options and views, the style list and the
// style editor (the value grid and the controls bound to the style table),
// and the label preview with its pages and zoom.

#include "Unit1.h"

#include "Application.h"
#include "CellGrid.h"
#include "Dialogs.h"
#include "LangUnit.h"
#include "OVPreview.h"
#include "PrintPreviewUnit.h"
#include "StatusBar.h"
#include "setari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

namespace {

// Fields of the style table by index.
enum TStyleField {
    // Grid rows 1 to 9 map to the fields of the same index, so fields 1 to 9 keep the grid's row
    // order; only the fields the code reaches by name are listed here.
    fLabelName = 1,
    fWidth = 2,
    fColumns = 4,
    fStartY = 9,
    fBorder = 10,
    fFontFace = 11,
    fFontSize = 12,
    // Bands 1 to 4 have their start values in fields 13 to 16; band 5's start is in field 20,
    // after the alignment, border style and orientation fields at 17 to 19.
    fBand1Start = 13,
    fAlignment = 17,
    fBorderStyle = 18,
    fPageOrientation = 19,
    fBand5Start = 20,
    // The on/off flags of bands 1 to 5 are fields 21 to 25, reached as fBand1 plus the band's
    // offset.
    fBand1 = 21,
    fBarcodeFont = 26,
    fBarcodeSize = 27,
    fBarcodeStart = 28
};

// Rows of the value grid.
constexpr int kNameRow = 1;
// Rows 10 to 14 are the five bands: column 1 holds the band's start value and column 2 its check
// box.
constexpr int kFirstBandRow = 10;
constexpr int kLastBandRow = 14;
// The barcode row holds the barcode font in column 1 and the barcode size in column 2.
constexpr int kBarcodeRow = 15;
constexpr int kStartCharRow = 16;

// True for the five band rows, 10 to 14 inclusive.
bool BandRow(int row) { return row >= kFirstBandRow && row <= kLastBandRow; }
// These rows hold strings and skip the whole-number conversion that every other value row goes
// through.
bool TextRow(int row) { return row == kNameRow || row == kBarcodeRow || row == kStartCharRow; }

// The field of the value column in a row of the grid.
int ValueField(int row)
{
    // Row 12 gives 13 + (12 - 10) = 15, band 3's start, and row 14 gives 20; rows outside 1 to 16
    // give -1, which callers treat as having no field.
    if (row >= 1 && row <= 9)
        return row; // LabelName, Width ... StartY
    if (row >= kFirstBandRow && row <= 13)
        return fBand1Start + (row - kFirstBandRow);
    if (row == kLastBandRow)
        return fBand5Start;
    if (row == kBarcodeRow)
        return fBarcodeFont;
    if (row == kStartCharRow)
        return fBarcodeStart;
    return -1;
}

// A whole number for a style field; the conversion message otherwise, also
// for one too large for the field.
int StyleNumber(const QString &text) { return WholeNumberOf(text); }

// The alignment buttons show the style's alignment (0 left, 1 centre,
// 2 right); none is pressed for any other value.
void PressAlignment(TForm1 &form, qint64 alignment)
{
    // The button order matches the alignment values, so button i is checked only when the stored
    // alignment equals i.
    QToolButton *const buttons[] = {form.ToolButton12, form.ToolButton13, form.ToolButton14};
    for (int i = 0; i < 3; ++i) {
        // Signals stay blocked while each button is set, so showing a stored alignment sends
        // nothing on.
        const QSignalBlocker block(buttons[i]);
        buttons[i]->setChecked(alignment == i);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The style table

TDbaseTable *TForm1::CurrentStyleRecord() const
{
    // No table, an inactive table or an empty one means there is no style to work on.
    if (!DataModule2 || !DataModule2->Table5->Active() || DataModule2->Table5->RecordCount() < 1)
        return nullptr;
    TDbaseTable *table = DataModule2->Table5;
    const int index = LabelsComboBox->currentIndex();
    // As a side effect the table's cursor moves to the list's current item; records count from 1
    // and items from 0. An index out of range, such as -1, leaves the cursor where it was.
    if (index >= 0 && index < table->RecordCount() && table->RecNo() != index + 1)
        table->SetRecNo(index + 1);
    // The table is returned only when its cursor is on a record.
    return table->RecNo() > 0 ? table : nullptr;
}

// WA_ForceDisabled is set only when the button itself was disabled, so a button greyed out only
// through a disabled parent still counts as on.
bool TForm1::LabelPreviewOn() const { return !BitBtn2->testAttribute(Qt::WA_ForceDisabled); }

void TForm1::RebuildLabels()
{
    if (LabelPreviewOn() && PrintPreviewForm)
        PrintPreviewForm->BuildLabelsPrintout(false);
}

void TForm1::FillLabelsComboBox()
{
    // Signals are blocked, so clearing and refilling the list emits nothing to anything listening
    // to it.
    const QSignalBlocker block(LabelsComboBox);
    LabelsComboBox->clear();
    if (!DataModule2 || !DataModule2->Table5->Active())
        return;
    TDbaseTable *table = DataModule2->Table5;
    // The loop moves the cursor to the end, so the record number is kept and restored afterwards.
    // Items are added in table order, so item recNo - 1 is that record.
    const int recNo = table->RecNo();
    for (table->First(); !table->Eof(); table->Next())
        LabelsComboBox->addItem(table->Fields(fLabelName)->AsString());
    if (recNo > 0) {
        table->SetRecNo(recNo);
        LabelsComboBox->setCurrentIndex(recNo - 1);
    }
}

void TForm1::LabelsComboBoxChange()
{
    // Keeps the grid, check box and data-source handlers from writing back while the style is
    // loaded; the rollback puts back the value held on entry, also on the early returns.
    const QScopedValueRollback loading(LoadingLabelStyle, true);
    {
        // Hidden and zeroed with signals blocked, so its valueChanged connection does not write 0
        // into the style.
        const QSignalBlocker block(UpDown1);
        UpDown1->hide();
        UpDown1->setValue(0);
    }
    // The band boxes are cleared first, so a missing style leaves none checked; the check box
    // handler ignores these changes while loading.
    for (int row = kFirstBandRow; row <= kLastBandRow; ++row)
        StringGrid9->SetChecked(2, row, false);
    StringGrid9->SetCurrentCell(1, 1);
    if (!DataModule2 || !DataModule2->Table5->Active())
        return;
    // Safe to call each time, because the binding is made only once.
    BindStyleControls();
    TDbaseTable *table = DataModule2->Table5;
    const int index = LabelsComboBox->currentIndex();
    // Without a style there is nothing to show.
    if (index < 0 || index >= table->RecordCount())
        return;
    table->SetRecNo(index + 1);
    // When the table cannot reach that record, the grid keeps the values it had before.
    if (table->RecNo() != index + 1)
        return;
    // Text rows store their string as the cell's data; number rows store the integer, which
    // CurrentLabelStyle and the up-down read back.
    for (int row = 1; row <= kStartCharRow; ++row) {
        TField *field = table->Fields(ValueField(row));
        if (TextRow(row)) {
            const QString text = field->AsString();
            StringGrid9->Set(1, row, text, text);
        } else {
            const qint64 value = field->AsInteger();
            StringGrid9->Set(1, row, QString::number(value), value);
        }
    }
    // The barcode size goes in column 2 of the barcode row, next to the barcode font.
    const qint64 barcodeSize = table->Fields(fBarcodeSize)->AsInteger();
    StringGrid9->Set(2, kBarcodeRow, QString::number(barcodeSize), barcodeSize);
    for (int row = kFirstBandRow; row <= kLastBandRow; ++row)
        StringGrid9->SetChecked(2, row, table->Fields(fBand1 + row - kFirstBandRow)->AsBoolean());
    RefreshBoundLabelControls();
    PressAlignment(*this, table->Fields(fAlignment)->AsInteger());
    {
        const QSignalBlocker block(ComboBox4);
        ComboBox4->setCurrentIndex(int(table->Fields(fBorderStyle)->AsInteger()));
    }
    {
        const QSignalBlocker block(ComboBox5);
        ComboBox5->setCurrentIndex(int(table->Fields(fPageOrientation)->AsInteger()));
    }
    StringGrid9->AutoSizeRow(kNameRow);
    StringGrid9->AutoSizeRow(kBarcodeRow);
    // Cleared before the rebuild; the rollback still restores the entry value at scope end.
    LoadingLabelStyle = false;
    RebuildLabels();
}

// The bound controls follow the record the data source points at.
void TForm1::BindStyleControls()
{
    // The stored connection evaluates true once made, so DataChange is connected only once.
    if (m_styleBinding || !DataModule2)
        return;
    m_styleBinding = connect(DataModule2->DataSource5, &TDataSource::DataChange, this, [this] {
        // While a style is loading the refresh is skipped, because LabelsComboBoxChange refreshes
        // the controls itself once the grid is filled.
        if (!LoadingLabelStyle)
            TApplication::Guard([this] { RefreshBoundLabelControls(); });
    });
}

void TForm1::RefreshBoundLabelControls()
{
    TDbaseTable *table = DataModule2 ? DataModule2->Table5 : nullptr;
    // Off a record, the check box is cleared and the face and size are looked up as empty strings.
    const bool onRecord = table && table->Active() && table->RecNo() > 0 && table->RecordCount() > 0;
    const QSignalBlocker b1(DBCheckBox1);
    const QSignalBlocker b2(DBComboBox1);
    const QSignalBlocker b3(DBComboBox2);
    // Signals stay blocked for these three controls until the method returns, so refreshing them
    // does not write to the record.
    DBCheckBox1->setChecked(onRecord && table->Fields(fBorder)->AsBoolean());
    const QString face = onRecord ? table->Fields(fFontFace)->AsString() : QString();
    const int faceIndex = DBComboBox1->findText(face);
    DBComboBox1->setCurrentIndex(faceIndex);
    // A face the printer does not list by that name (the seed styles'
    // "Arial" is an alias of the metric-compatible font) is still shown.
    DBComboBox1->setPlaceholderText(faceIndex < 0 ? face : QString());
    // An editable box shows the face in its edit line instead of a placeholder.
    if (faceIndex < 0 && DBComboBox1->isEditable())
        DBComboBox1->setEditText(face);
    const QString size = onRecord ? QString::number(table->Fields(fFontSize)->AsInteger()) : QString();
    // A size that is not in the list gives index -1, which leaves the box with no selection.
    DBComboBox2->setCurrentIndex(DBComboBox2->findText(size));
}

// Renames the current style to the text typed into the editable list once Enter is pressed.
void TForm1::LabelsComboBoxKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    TDbaseTable *table = CurrentStyleRecord();
    if (!table)
        return;
    const QString name = LabelsComboBox->currentText();
    table->Edit();
    table->Fields(fLabelName)->SetAsString(name);
    table->Post();
    // The list is refilled so that the item shows the stored name.
    FillLabelsComboBox();
}

// ---------------------------------------------------------------------------
// The value grid

namespace {

// The up-down beside the current cell steps from the value the cell now
// holds, not from the one it had when the cell was chosen.
void FollowUpDown(TForm1 &form, int col, int row)
{
    // The sync applies only to the value column, to the grid's current row and while the up-down
    // is shown.
    if (col != 1 || row != form.StringGrid9->Row() || !form.UpDown1->isVisible())
        return;
    // Blocked so that moving the up-down does not call UpDown1Click and write the same value a
    // second time.
    const QSignalBlocker block(form.UpDown1);
    form.UpDown1->setValue(form.StringGrid9->CustomData(1, row).toInt());
}

// The up-down stands at the right end of the value column.
int UpDownLeft(const TForm1 &form)
{
    // With columns of 100 and 150 and an up-down 20 wide, the left edge is 100 + 150 - 20 + 3 =
    // 233.
    return form.StringGrid9->ColWidth(0) + form.StringGrid9->ColWidth(1) - form.UpDown1->width() + 3;
}

} // namespace

// Every write from the grid comes through here: typed edits, cleared cells, up-down steps and band
// check boxes.
void TForm1::StringGrid9CellChangedEx(int col, int row, const QString &value)
{
    if (LoadingLabelStyle)
        return;
    TDbaseTable *table = CurrentStyleRecord();
    if (!table)
        return;
    // Everything is read before the record goes into edit: a bad value
    // leaves the record as stored and the cell showing it.
    const auto restore = [&] {
        TField *field = table->Fields(col == 2 ? fBarcodeSize : ValueField(row));
        const qint64 value = field->AsInteger();
        StringGrid9->Set(col, row, QString::number(value), value);
        FollowUpDown(*this, col, row);
    };
    // On a bad number the cell is restored, then the error is rethrown, so the record is never put
    // into edit.
    const auto number = [&] {
        try {
            return StyleNumber(value);
        } catch (...) {
            restore();
            throw;
        }
    };
    int field = -1;
    QVariant stored;
    // In column 2 only the band check boxes and the barcode size are written; every other row is
    // ignored.
    if (col == 2 && row > 1) {
        if (BandRow(row)) {
            if (!StringGrid9->HasCheckBox(2, row))
                return;
            field = fBand1 + row - kFirstBandRow;
            stored = StringGrid9->Checked(2, row);
        } else if (row == kBarcodeRow) {
            // The barcode size never goes below 6: typing 4 stores 6, and 36 stays 36.
            const int size = std::max(number(), 6);
            StringGrid9->Set(2, row, QString::number(size), size);
            field = fBarcodeSize;
            stored = size;
        } else {
            return;
        }
    } else if (col == 1) {
        field = ValueField(row);
        if (field < 0)
            return;
        if (TextRow(row)) {
            StringGrid9->Set(1, row, value, value);
            stored = value;
        } else {
            // Text containing "auto", or an empty band cell, stores 0, which the grid then draws
            // as "auto" in band rows.
            const bool automatic =
                value.contains(QLatin1String("auto")) || (BandRow(row) && value.trimmed().isEmpty());
            int n = automatic ? 0 : number();
            // Rows 4 and 5 (columns and rows per page) turn 0 into 1, matching the up-down minimum
            // there; other values are kept as they are.
            if ((row == 4 || row == 5) && n == 0)
                n = 1;
            StringGrid9->Set(1, row, QString::number(n), n);
            FollowUpDown(*this, col, row);
            stored = n;
        }
    } else {
        return;
    }
    // The record goes into edit only after every value has been read and checked, then is posted
    // once.
    table->Edit();
    TField *target = table->Fields(field);
    // The type of the stored value picks the setter: bool from a band box, string from a text row,
    // and integer for everything else.
    if (stored.typeId() == QMetaType::Bool)
        target->SetAsBoolean(stored.toBool());
    else if (stored.typeId() == QMetaType::QString)
        target->SetAsString(stored.toString());
    else
        target->SetAsInteger(stored.toLongLong());
    table->Post();
    // The list is refilled because the name row may have changed the style's name.
    FillLabelsComboBox();
    RebuildLabels();
    if (StringGrid9->Row() == kBarcodeRow)
        StringGrid9->AutoSizeRow(kBarcodeRow);
}

// Only value cells can be cleared: text rows get an empty string and number rows get "0", so a
// band becomes auto and rows 4 and 5 become 1.
void TForm1::StringGrid9ClearCell(int col, int row)
{
    if (col != 1)
        return;
    StringGrid9CellChangedEx(col, row, TextRow(row) ? QString() : QStringLiteral("0"));
}

void TForm1::StringGrid9SelectCell(int col, int row, bool &canSelect)
{
    // Column 2 of rows 2 to 9 and of the start-character row has nothing to edit, so it cannot be
    // selected.
    if (col == 2 && ((row >= 2 && row <= 9) || row == kStartCharRow)) {
        canSelect = false;
        return;
    }
    if (col == 1 && row >= 2 && row <= kLastBandRow) {
        const QSignalBlocker block(UpDown1);
        // The top edge is 3 plus the heights of the rows above; for row 3 with rows 24 high, that
        // is 3 + 3 × 24 = 75.
        int top = 3;
        for (int r = 0; r < row; ++r)
            top += StringGrid9->RowHeight(r);
        UpDown1->setFixedHeight(StringGrid9->RowHeight(row));
        UpDown1->move(UpDownLeft(*this), top);
        // The up-down is placed and set with signals blocked, so choosing a cell writes nothing.
        UpDown1->setMinimum(row == 4 || row == 5 ? 1 : 0);
        UpDown1->setValue(StringGrid9->CustomData(1, row).toInt());
        UpDown1->show();
        UpDown1->raise();
    } else {
        // Cells outside the numeric value rows hide it.
        UpDown1->hide();
    }
}

void TForm1::StringGrid9ColumnResized()
{
    // Only the horizontal position follows the column width; the vertical position is kept.
    UpDown1->move(UpDownLeft(*this), UpDown1->y());
}

// Runs on every value change of the up-down, and writes the new number through the same path as a
// typed edit.
void TForm1::UpDown1Click()
{
    const int row = StringGrid9->Row();
    if (StringGrid9->Col() != 1 || row < 2)
        return;
    const QString value = QString::number(UpDown1->value());
    StringGrid9->Set(1, row, value, UpDown1->value());
    StringGrid9CellChangedEx(1, row, value);
}

void TForm1::StringGrid9CheckBoxChanged(int col, int row)
{
    if (LoadingLabelStyle)
        return;
    // The band branch of the write reads the box's state from the grid, so no text is passed.
    StringGrid9CellChangedEx(col, row, QString());
}

void TForm1::StringGrid9GetEditControl(int col, int row, TEditControl &control)
{
    // Copies the entries of an existing combo box, so the grid's drop-down offers the same
    // choices.
    auto items = [](const QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    if (row == kBarcodeRow && col == 1) {
        control.Kind = TEditorKind::DropDown;
        control.Items = items(FontsComboBox);
        control.MaxLength = 20;
    } else if (row == kBarcodeRow && col == 2) {
        control.Kind = TEditorKind::DropDown;
        control.Items = items(FontsSizeComboBox);
    } else if (row == kStartCharRow && col == 1) {
        control.Kind = TEditorKind::DropDown;
        control.Items = items(StartCharComboBox);
        control.MaxLength = 20;
    } else if (row == kNameRow) {
        // The name cell keeps the default editor, limited to 50 characters.
        control.MaxLength = 50;
    }
}

void TForm1::StringGrid9GetDrawState(int col, int row, TDrawState &state)
{
    const TCell &cell = StringGrid9->At(col, row);
    // Only the drawn text changes: a band start of 0 is shown as "auto" and a barcode size of 0 as
    // blank, while the cell's data stays 0.
    if (col == 1 && BandRow(row) && cell.HasCustom() && cell.Custom.toLongLong() == 0)
        state.Text = QStringLiteral("auto");
    if (col == 2 && row == kBarcodeRow && cell.HasCustom() && cell.Custom.toLongLong() == 0)
        state.Text.clear();
}

void TForm1::StringGrid9KeyPressEx(int col, int row, QChar &key, QString &text)
{
    // Key filtering applies only to the numeric value cells, rows 2 to 14 of column 1.
    if (col != 1 || row < 2 || row == kBarcodeRow || row == kStartCharRow)
        return;
    // Typing 'a' in a band start replaces the cell's text with "auto" and swallows the key itself.
    if (BandRow(row) && key == QLatin1Char('a')) {
        key = QChar();
        text = QStringLiteral("auto");
        return;
    }
    // isDigit also accepts digits from other scripts, so keys above 127 are dropped too, leaving
    // only ASCII digits.
    if (!key.isDigit() || key.unicode() > 127)
        key = QChar();
}

// ---------------------------------------------------------------------------
// Options of the style

namespace {

// Writes one field of the chosen style and posts it; nothing without a style.
template <class F> bool WriteStyle(TDbaseTable *table, F write)
{
    // Returns false when there is no style, so a caller can undo what its control shows.
    if (!table)
        return false;
    table->Edit();
    write(*table);
    table->Post();
    return true;
}

} // namespace

void TForm1::ComboBox5Change()
{
    // The list index is stored as it is, as the page orientation; the labels are rebuilt even when
    // there is no style.
    WriteStyle(CurrentStyleRecord(),
               [this](TDbaseTable &t) { t.Fields(fPageOrientation)->SetAsInteger(ComboBox5->currentIndex()); });
    RebuildLabels();
}

void TForm1::ComboBox4Change()
{
    WriteStyle(CurrentStyleRecord(),
               [this](TDbaseTable &t) { t.Fields(fBorderStyle)->SetAsInteger(ComboBox4->currentIndex()); });
    RebuildLabels();
}

namespace {

void ChooseAlignment(TForm1 &form, int alignment)
{
    // The button is pressed first, so the group shows a single choice even when there is no style
    // to write.
    PressAlignment(form, alignment);
    WriteStyle(form.CurrentStyleRecord(),
               [alignment](TDbaseTable &t) { t.Fields(fAlignment)->SetAsInteger(alignment); });
    form.RebuildLabels();
}

} // namespace

void TForm1::ToolButton12Click() { ChooseAlignment(*this, 0); }

void TForm1::ToolButton13Click() { ChooseAlignment(*this, 1); }

void TForm1::ToolButton14Click() { ChooseAlignment(*this, 2); }

// The bound controls write their field, as a data-aware control does, and
// the record is posted.
void TForm1::DBComboBox1Change()
{
    const QString face = DBComboBox1->currentText();
    // The text is written as it stands, even when the printer does not list it.
    WriteStyle(CurrentStyleRecord(), [&](TDbaseTable &t) { t.Fields(fFontFace)->SetAsString(face); });
    RebuildLabels();
}

void TForm1::DBComboBox2Change()
{
    const QString text = DBComboBox2->currentText();
    TDbaseTable *table = CurrentStyleRecord();
    // Without a style the size is neither checked nor written.
    if (!table)
        return;
    int size = 0;
    try {
        size = StyleNumber(text);
    } catch (...) {
        // A bad size puts back the stored values in the bound controls and rethrows without
        // editing the record.
        RefreshBoundLabelControls();
        throw;
    }
    WriteStyle(table, [&](TDbaseTable &t) { t.Fields(fFontSize)->SetAsInteger(size); });
    RebuildLabels();
}

void TForm1::DBCheckBox1MouseUp()
{
    const bool border = DBCheckBox1->isChecked();
    // Without a style the box goes back to unchecked, which is how the refresh shows a missing
    // record.
    if (!WriteStyle(CurrentStyleRecord(), [&](TDbaseTable &t) { t.Fields(fBorder)->SetAsBoolean(border); })) {
        const QSignalBlocker block(DBCheckBox1);
        DBCheckBox1->setChecked(false);
        return;
    }
    RebuildLabels();
}

TLabelStyle TForm1::CurrentLabelStyle() const
{
    TLabelStyle style;
    // The numbers and band flags come from the grid as shown, and the border, alignment and
    // orientation from their controls; the font, border style and barcode settings come from the
    // record.
    const auto number = [this](int row) { return StringGrid9->CustomData(1, row).toInt(); };
    style.Width = number(2);
    style.Height = number(3);
    style.Columns = number(4);
    style.Rows = number(5);
    style.ColumnSpace = number(6);
    style.RowSpace = number(7);
    style.StartX = number(8);
    style.StartY = number(9);
    for (int b = 0; b < 5; ++b) {
        style.BandStarts[size_t(b)] = number(kFirstBandRow + b);
        style.Bands[size_t(b)] = StringGrid9->Checked(2, kFirstBandRow + b);
    }
    style.Border = DBCheckBox1->isChecked();
    // When neither the left nor the right button is checked, the alignment is 1, including when
    // none is pressed.
    style.Alignment = ToolButton12->isChecked() ? 0 : ToolButton14->isChecked() ? 2 : 1;
    style.PageOrientation = ComboBox5->currentIndex();
    if (TDbaseTable *table = CurrentStyleRecord()) {
        style.FontFace = table->Fields(fFontFace)->AsString();
        style.FontSize = int(table->Fields(fFontSize)->AsInteger());
        style.BorderStyle = int(table->Fields(fBorderStyle)->AsInteger());
        style.BarcodeFont = table->Fields(fBarcodeFont)->AsString();
        style.BarcodeSize = int(table->Fields(fBarcodeSize)->AsInteger());
        style.BarcodeStart = table->Fields(fBarcodeStart)->AsString();
    }
    return style;
}

// ---------------------------------------------------------------------------
// Adding and deleting styles

void TPrintPreviewForm::AddLabelStyle()
{
    if (!Form1 || !DataModule2 || !DataModule2->Table5->Active())
        return;
    QString name;
    if (!InputQuery(LangForm->AddLabel, LangForm->Name, name))
        return;
    TDbaseTable *table = DataModule2->Table5;
    // The new record gets a name from the prompt and fixed values; a cancelled prompt adds
    // nothing.
    table->Append();
    table->Edit();
    table->Fields(fLabelName)->SetAsString(name);
    // Written to fields 2 to 9 in order, so Width is 90 and StartY is 5; alignment, orientation
    // and band starts are not set here.
    const int numbers[] = {90, 50, 4, 5, 3, 3, 5, 5}; // Width ... StartY
    for (int i = 0; i < 8; ++i)
        table->Fields(fWidth + i)->SetAsInteger(numbers[i]);
    table->Fields(fBorder)->SetAsBoolean(true);
    table->Fields(fFontFace)->SetAsString(QStringLiteral("Arial"));
    table->Fields(fFontSize)->SetAsInteger(14);
    table->Fields(fBorderStyle)->SetAsInteger(4);
    for (int b = 0; b < 5; ++b)
        table->Fields(fBand1 + b)->SetAsBoolean(true);
    table->Fields(fBarcodeFont)->SetAsString(QStringLiteral("Free 3 of 9 Extended"));
    table->Fields(fBarcodeSize)->SetAsInteger(36);
    table->Fields(fBarcodeStart)->SetAsString(QStringLiteral("*"));
    table->Post();
    // The record number after the post picks the new item in the refilled list, which is then
    // loaded.
    const int recNo = table->RecNo();
    Form1->FillLabelsComboBox();
    Form1->LabelsComboBox->setCurrentIndex(recNo - 1);
    // setCurrentIndex does not emit activated, so the style is loaded by a direct call.
    Form1->LabelsComboBoxChange();
}

void TPrintPreviewForm::DeleteLabelStyle()
{
    if (!Form1)
        return;
    TDbaseTable *table = Form1->CurrentStyleRecord();
    if (!table)
        return;
    if (MessageDlg(LangForm->ConfirmDelete, mtConfirmation, mbOK | mbCancel) != mrOK)
        return;
    // Pack runs after Delete, before the cursor is checked.
    table->Delete();
    table->Pack();
    if (table->RecordCount() > 0 && table->RecNo() < 1)
        table->SetRecNo(std::min(table->RecordCount(), std::max(1, Form1->LabelsComboBox->currentIndex() + 1)));
    Form1->FillLabelsComboBox();
    Form1->LabelsComboBoxChange();
}

// ---------------------------------------------------------------------------
// Views, order and preview

void TForm1::BitBtn2Click()
{
    // Unlike RebuildLabels, this rebuilds even when the preview button is disabled.
    if (PrintPreviewForm)
        PrintPreviewForm->BuildLabelsPrintout(false);
}

namespace {

// Label View 1 or 2: the order buttons are for Label View 1 only.
void ShowLabelSheets(TForm1 &form, int type)
{
    // View type 1 or 2; the order buttons are enabled only for type 1.
    form.LabelView = true;
    form.LabelViewType = type;
    form.RadioButton4->setEnabled(type == 1);
    form.RadioButton5->setEnabled(type == 1);
    form.RebuildLabels();
    form.EnableLabelControls(true);
}

} // namespace

void TForm1::RadioButton1Click() { ShowLabelSheets(*this, 1); }

void TForm1::RadioButton3Click() { ShowLabelSheets(*this, 2); }

void TForm1::RadioButton2Click()
{
    // Turning the label view off also disables the order buttons and every style control.
    LabelView = false;
    RadioButton4->setEnabled(false);
    RadioButton5->setEnabled(false);
    RebuildLabels();
    EnableLabelControls(false);
}

void TForm1::RadioButton4Click()
{
    // The order chosen here is used by the next rebuild.
    CuttingLayoutOrder = true;
    RebuildLabels();
}

void TForm1::RadioButton5Click()
{
    CuttingLayoutOrder = false;
    RebuildLabels();
}

void TForm1::EnableLabelControls(bool enabled)
{
    // Each listed control is enabled or disabled with the label view.
    for (QWidget *w : std::initializer_list<QWidget *>{LabelsComboBox, SpeedButton2, SpeedButton3, SpeedButton4,
                                                      SpeedButton55, SpeedButton56, ComboBox5, DBCheckBox1, ComboBox4,
                                                      DBComboBox1, DBComboBox2, ToolButton12, ToolButton13,
                                                      ToolButton14, StringGrid9})
        w->setEnabled(enabled);
}

void TForm1::SpeedButton4Click()
{
    // A cancelled setup dialog changes nothing.
    if (!Printer().ExecuteSetupDialog(this))
        return;
    {
        const QSignalBlocker block(ComboBox5);
        // The printer's orientation is shown without writing the style; CurrentLabelStyle reads
        // this box, so the rebuild uses it while the stored field keeps its old value.
        ComboBox5->setCurrentIndex(Printer().Orientation() == poLandscape ? 1 : 0);
    }
    RebuildLabels();
}

namespace {

// Gives 0 when there is no preview form or no printout yet.
int LabelPageCount() { return PrintPreviewForm && PrintPreviewForm->Printout ? PrintPreviewForm->Printout->PageCount() : 0; }

void ShowLabelPage(TForm1 &form, int page)
{
    // The page number is passed on as it is, and the buttons and status text are refreshed
    // afterwards.
    form.OVLabelPreview->SetCurrentPage(page);
    form.UpdateLabelPreviewStatus();
}

} // namespace

void TForm1::LabelPreviewFirst() { ShowLabelPage(*this, 1); }

// Previous and next step from the preview's current page.
void TForm1::LabelPreviewPrevious() { ShowLabelPage(*this, OVLabelPreview->CurrentPage() - 1); }

void TForm1::LabelPreviewNext() { ShowLabelPage(*this, OVLabelPreview->CurrentPage() + 1); }

void TForm1::LabelPreviewLast() { ShowLabelPage(*this, LabelPageCount()); }

void TForm1::UpdateLabelPreviewStatus()
{
    const int count = LabelPageCount();
    const int current = OVLabelPreview->CurrentPage();
    // The page buttons and the status text follow the current page and the page count.
    EnablePageButtons(current, count, SpeedButton51, SpeedButton52, SpeedButton53, SpeedButton54);
    StatusBar5->SetPanelText(0, PageStatusText(current, count));
}

void TForm1::OVLabelPreviewMouseWheel(int delta) { OVLabelPreview->WheelScroll(delta); }

void TForm1::OVLabelPreviewMouseUp() { OVLabelPreview->setFocus(); }

void TForm1::OVLabelPreviewPageChange() { UpdateLabelPreviewStatus(); }

// The zoom is read from the box's current text.
void TForm1::ApplyLabelZoom() { ApplyZoomText(*OVLabelPreview, LabelZoomComboBox->currentText()); }

void TForm1::LabelZoomComboBoxChange() { ApplyLabelZoom(); }

// ---------------------------------------------------------------------------
// Wiring

namespace {

// Enter in the style list.
class TStyleListKeys : public QObject
{
public:
    TStyleListKeys(TForm1 *form, QObject *parent) : QObject(parent), m_form(form) {}

protected:
    // Return and Enter are consumed here, so the list's own Enter handling does not run after the
    // rename.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TApplication::Guard([&] { m_form->LabelsComboBoxKeyDown(key); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::ConnectLabelsTab()
{
    // Wraps a member handler in a slot that runs it through TApplication::Guard.
    const auto run = [this](void (TForm1::*handler)()) {
        return [this, handler] { TApplication::Guard([&] { (this->*handler)(); }); };
    };
    // Only what the user does reaches the handlers: a style being loaded
    // sets the controls without writing it back.
    connect(CheckBox1, &QCheckBox::clicked, this, run(&TForm1::CheckBox1Click));
    connect(CheckBox2, &QCheckBox::clicked, this, run(&TForm1::CheckBox2Click));
    connect(CheckBox3, &QCheckBox::clicked, this, run(&TForm1::CheckBox3Click));
    connect(RadioButton1, &QRadioButton::clicked, this, run(&TForm1::RadioButton1Click));
    connect(RadioButton3, &QRadioButton::clicked, this, run(&TForm1::RadioButton3Click));
    connect(RadioButton2, &QRadioButton::clicked, this, run(&TForm1::RadioButton2Click));
    connect(RadioButton4, &QRadioButton::clicked, this, run(&TForm1::RadioButton4Click));
    connect(RadioButton5, &QRadioButton::clicked, this, run(&TForm1::RadioButton5Click));
    connect(BitBtn2, &QPushButton::clicked, this, run(&TForm1::BitBtn2Click));
    connect(SpeedButton4, &QToolButton::clicked, this, run(&TForm1::SpeedButton4Click));
    connect(ToolButton12, &QToolButton::clicked, this, run(&TForm1::ToolButton12Click));
    connect(ToolButton13, &QToolButton::clicked, this, run(&TForm1::ToolButton13Click));
    connect(ToolButton14, &QToolButton::clicked, this, run(&TForm1::ToolButton14Click));
    connect(ComboBox5, &QComboBox::activated, this, run(&TForm1::ComboBox5Change));
    connect(ComboBox4, &QComboBox::activated, this, run(&TForm1::ComboBox4Change));
    connect(DBComboBox1, &QComboBox::activated, this, run(&TForm1::DBComboBox1Change));
    connect(DBComboBox2, &QComboBox::activated, this, run(&TForm1::DBComboBox2Change));
    connect(DBCheckBox1, &QCheckBox::clicked, this, run(&TForm1::DBCheckBox1MouseUp));
    connect(LabelsComboBox, &QComboBox::activated, this, run(&TForm1::LabelsComboBoxChange));
    // The filter is a child of the list, so it is deleted along with it.
    LabelsComboBox->installEventFilter(new TStyleListKeys(this, LabelsComboBox));
    // valueChanged also fires when the value is set in code, so every such place blocks the
    // up-down's signals.
    connect(UpDown1, &QSpinBox::valueChanged, this, run(&TForm1::UpDown1Click));
    // The zoom applies when chosen from the list or confirmed with Enter.
    ConnectZoomBox(*LabelZoomComboBox, [this] { LabelZoomComboBoxChange(); });
    connect(OVLabelPreview, &TOVPreview::PageChange, this, run(&TForm1::OVLabelPreviewPageChange));
    ForwardPreviewMouse(
        *OVLabelPreview, [this](int delta) { OVLabelPreviewMouseWheel(delta); }, [this] { OVLabelPreviewMouseUp(); });
    // The grid's callbacks are plain members rather than signals, so DisconnectLabelsTab clears
    // them one by one.
    StringGrid9->OnCellChangedEx = [this](int col, int row, const QString &value) {
        StringGrid9CellChangedEx(col, row, value);
    };
    // The cleared cell's value goes through the write once the grid has
    // emptied it.
    StringGrid9->OnCellCleared = [this](int col, int row) { StringGrid9ClearCell(col, row); };
    StringGrid9->OnSelectCell = [this](int col, int row, bool &canSelect) { StringGrid9SelectCell(col, row, canSelect); };
    StringGrid9->OnCheckBoxChanged = [this](int col, int row) { StringGrid9CheckBoxChanged(col, row); };
    StringGrid9->OnGetEditControl = [this](int col, int row, TEditControl &control) {
        StringGrid9GetEditControl(col, row, control);
    };
    StringGrid9->OnGetDrawState = [this](int col, int row, TDrawState &state) { StringGrid9GetDrawState(col, row, state); };
    StringGrid9->OnKeyPressEx = [this](int col, int row, QChar &key, QString &text) {
        StringGrid9KeyPressEx(col, row, key, text);
    };
    // Resizing a column moves the up-down to the new right end of the value column.
    connect(StringGrid9->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { TApplication::Guard([this] { StringGrid9ColumnResized(); }); });
}

void TForm1::DisconnectLabelsTab()
{
    TCellGrid &grid = *StringGrid9;
    // The grid callbacks are cleared, the data-source binding is dropped, and each listed
    // control's connections to this form are removed.
    grid.OnCellChangedEx = nullptr;
    grid.OnCellCleared = nullptr;
    grid.OnSelectCell = nullptr;
    grid.OnCheckBoxChanged = nullptr;
    grid.OnGetEditControl = nullptr;
    grid.OnGetDrawState = nullptr;
    grid.OnKeyPressEx = nullptr;
    disconnect(m_styleBinding);
    for (QObject *control : std::initializer_list<QObject *>{
             CheckBox1, CheckBox2, CheckBox3, RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
             BitBtn2, SpeedButton4, ToolButton12, ToolButton13, ToolButton14, ComboBox4, ComboBox5, DBComboBox1,
             DBComboBox2, DBCheckBox1, LabelsComboBox, UpDown1, LabelZoomComboBox, OVLabelPreview,
             StringGrid9->horizontalHeader()})
        disconnect(control, nullptr, this, nullptr);
}
