/*
 * Tests TCellGrid, a grid whose row 0 and column 0 are fixed headers that stay out of the view's
 * model. Grid cell (col, row) appears as model index (row - 1, col - 1), so the model is one
 * smaller each way. GridTest fills a 5 × 4 panel list, stores each column's kind as its header
 * cell's custom data, and shows the grid with focus and the current cell at (1, 1). A scripted
 * dialogs scope records the messages that several callbacks' exceptions turn into. Keys go through
 * Target(), which sends them to an open editor, else to the grid, as a user's keys would arrive.
 * The tests install the On* callbacks and check the order, arguments and effect of each call.
 */
#include "CellGrid.h"
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// ColumnKind reads these back from the header row, so callbacks decide by kind rather than by
// column index. The No. column has kind 0.
enum Kind { Qty = 1, Material = 2, Length = 3, Comment = 5 };

// A grid laid out like a panel list: No., Qty, Material, Length, Comment.
class GridTest : public ::testing::Test
{
protected:
    // Row r gets No. r, Qty r * 5, Oak, a Length shown as r * 100 with custom value r * 10000, and
    // an empty comment. Row 2, for example, is "10", "200" and 20000.
    void SetUp() override
    {
        grid.resize(520, 260);
        grid.SetColCount(5);
        grid.SetRowCount(4);
        const char *headers[] = {"No.", "Qty", "Material", "Length", "Information"};
        const int kinds[] = {0, Qty, Material, Length, Comment};
        for (int c = 0; c < 5; ++c)
            grid.Set(c, 0, headers[c], kinds[c]);
        for (int r = 1; r < 4; ++r) {
            grid.Set(0, r, QString::number(r), r);
            grid.Set(1, r, QString::number(r * 5), r * 5);
            grid.Set(2, r, "Oak", "Oak");
            grid.Set(3, r, QString::number(r * 100), r * 10000);
            grid.Set(4, r, "", "");
        }
        // The model cell (0, 0), grid cell (1, 1), then reports right alignment.
        grid.SetColAlignment(1, Qt::AlignRight, Qt::AlignRight);
        grid.show();
        // QTest key clicks reach the grid and its editors only if its window is active and it has
        // focus.
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        grid.SetCurrentCell(1, 1);
    }

    // Where typed keys go: the open editor, else the grid.
    QWidget *Target()
    {
        // Editors are created as children of the viewport. The first visible line or plain text
        // editor is taken.
        for (QWidget *w : grid.viewport()->findChildren<QWidget *>())
            if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)))
                return w;
        return &grid;
    }
    void Type(const QString &text)
    {
        // Characters go through toLatin1, so only Latin-1 text is typed as is. The tests type
        // ASCII only.
        for (const QChar ch : text)
            QTest::keyClick(Target(), ch.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Target(), key, mods); }

    TScriptedDialogs dialogs;
    // Members are built in order and destroyed in reverse, so the grid goes first while the
    // dialogs scope is still active.
    TDialogsScope scope{dialogs};
    TCellGrid grid;
};

// The key filter of a panel quantity: "u" means unlimited, digits pass.
void PanelQuantityFilter(TCellGrid &grid, QString *seen)
{
    // The callback keeps a reference to the grid and may get a null seen. Clearing key drops the
    // character, and setting text replaces the editor's text. "u" gives "unlimited". Any other
    // non-digit gives "0", unless the text already holds "unlim", so "ux" stays "unlimited".
    grid.OnKeyPressEx = [&grid, seen](int col, int, QChar &key, QString &text) {
        if (seen)
            *seen += key;
        if (grid.ColumnKind(col) != Qty)
            return;
        if (key == QLatin1Char('u')) {
            key = QChar();
            text = "unlimited";
        } else if (!key.isDigit()) {
            key = QChar();
            if (!text.contains("unlim"))
                text = "0";
        }
    };
}

} // namespace

TEST_F(GridTest, FixedRowAndColumnAreTheHeaders)
{
    // The header row and header column are not in the model: 4 rows become 3 and 5 columns become
    // 4.
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->columnCount(), 4);
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "Length");
    // Vertical section 1 is grid row 2, whose header is its No. cell "2".
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), "2");
    EXPECT_EQ(grid.ColumnKind(3), Length);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    // Shrinking keeps a current row that still exists. With no rows, Row is -1 and Cell reads ""
    // instead of failing.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_EQ(grid.Cell(1, 1), "");
}

TEST_F(GridTest, RowsMoveByCallAndByDragAndTellTheirMoves)
{
    std::vector<std::pair<int, int>> moves;
    grid.OnRowMoved = [&](int from, int to) { moves.push_back({from, to}); };
    grid.SetCurrentCell(2, 1);
    // Row 1 goes to 3 and rows 2 and 3 move up one, so the old row 2's "10" is now in row 1.
    grid.MoveRow(1, 3);
    EXPECT_EQ(grid.Cell(1, 3), "5");
    EXPECT_EQ(grid.Cell(1, 1), "10");
    EXPECT_EQ(grid.Row(), 3); // the current cell goes with its row
    // The header row and rows outside never move.
    grid.MoveRow(0, 2);
    // An out-of-range move and a move to its own place report nothing, and neither does a move of
    // the header row.
    grid.MoveRow(1, 9);
    grid.MoveRow(2, 2);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, 3}}));

    // A drag moves only where the grid allows it.
    grid.show();
    QApplication::processEvents();
    // Press on the source and release on the target, with no mouse moves between them.
    auto drag = [&](int fromRow, int toRow) {
        const QRect from = grid.visualRect(grid.model()->index(fromRow - 1, 1));
        const QRect to = grid.visualRect(grid.model()->index(toRow - 1, 1));
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from.center());
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to.center());
    };
    // RowMoving is off here, so the drag moves nothing and reports nothing.
    drag(3, 1);
    EXPECT_EQ(moves.size(), 1u);
    TGridOptions options = grid.Options();
    options.RowMoving = true;
    grid.SetOptions(options);
    // After the earlier move, row 3 holds the original row 1, so its "5" reaches row 1.
    drag(3, 1);
    EXPECT_EQ(moves.back(), std::make_pair(3, 1));
    EXPECT_EQ(grid.Cell(1, 1), "5");
}

TEST_F(GridTest, WidthsStayWithinTheLimitsAndWrappedRowsGrow)
{
    grid.SetColMinWidth(4, 90);
    grid.SetColMaxWidth(4, 180);
    // The maximum wins: 500 is cut to 180.
    grid.SetColWidth(4, 500);
    EXPECT_EQ(grid.ColWidth(4), 180);
    // The empty comment column sizes to its minimum of 90. Column 0's short texts also end at its
    // minimum of 40.
    grid.AutoSizeCol(4);
    EXPECT_EQ(grid.ColWidth(4), 90);
    grid.SetColMinWidth(0, 40);
    grid.AutoSizeCol(0);
    EXPECT_EQ(grid.ColWidth(0), 40);

    grid.SetColWordWrap(4, true);
    grid.SetCell(4, 2, "a long comment that has to wrap over several lines in its column");
    grid.AutoSizeRow(1);
    grid.AutoSizeRow(2);
    EXPECT_EQ(grid.RowHeight(1), grid.DefaultRowHeight());
    // Only the row holding the long wrapped text grows, to more than two lines.
    EXPECT_GT(grid.RowHeight(2), 2 * grid.DefaultRowHeight());

    grid.AutoSizeCol(4);
    // With that text present, auto-sizing stops at the maximum of 180.
    EXPECT_EQ(grid.ColWidth(4), 180);
    grid.MergeCells(1, 1, 2, 1);
    // Spans are read from the view in model coordinates, so grid cell (1, 1) is (0, 0) here.
    EXPECT_EQ(grid.columnSpan(0, 0), 2);
    grid.MergeCells(0, 0, 2, 0); // fixed cells are never merged
    EXPECT_EQ(grid.rowSpan(0, 0), 1);
}

// Sizing skips the shaping of texts that cannot be the widest: the widths
// and heights must be those of measuring every text.
TEST_F(GridTest, SizingToContentsMatchesMeasuringEveryCell)
{
    // The texts cover kerning, ligatures, combining marks, CJK, a tab, an empty text, a second
    // line and a text that wraps.
    const QStringList texts = {"1", "AVAVAVAVAV", "WWWW", "iiiiiiiiiiiiiiii", "office ffi fl", "two\nlines here",
                               "Łódź żółw", "ﬁne", "日本語のテキスト", "e\u0301e\u0301e\u0301", "tab\there", "",
                               "a long comment that has to wrap over several lines in its column", "short one"};
    grid.SetRowCount(int(texts.size()) + 1);
    grid.SetColWordWrap(4, true);
    grid.SetColMaxWidth(4, 120);
    QFont bold = grid.font();
    bold.setBold(true);
    // Every third row, the header row included, is drawn bold, so each cell must be measured in
    // its own font.
    grid.OnGetDrawState = [&](int, int row, TDrawState &state) {
        if (row % 3 == 0)
            state.Font = bold;
    };
    // The text's width rounded up, its margins, and the pixel the view
    // takes off a cell for its grid line: a text drawn in a column sized to
    // it never wraps.
    const int gridLine = grid.showGrid() ? 1 : 0;
    // The width is the widest line rounded up, plus 8 for margins, the grid line, and 10 more in
    // row 0. A 37.2 px line gives 38 + 8 + 1 = 47, or 57 in the header.
    auto widest = [&](int col) {
        int width = 0;
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QFont font = r % 3 == 0 ? bold : grid.font();
            qreal line = 0;
            for (const QString &part : grid.Cell(col, r).split('\n'))
                line = std::max(line, QFontMetricsF(font).horizontalAdvance(part));
            width = std::max(width, int(std::ceil(line)) + 8 + gridLine + (r == 0 ? 10 : 0));
        }
        return width;
    };
    // Every order: the widest text first, last and in the middle.
    for (int shift = 0; shift < int(texts.size()); shift += 5) {
        SCOPED_TRACE(shift);
        for (int r = 1; r < grid.RowCount(); ++r)
            for (int c = 1; c < 5; ++c)
                grid.SetCell(c, r, texts[(r - 1 + shift + c) % texts.size()]);
        grid.AutoSizeCols();
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(grid.ColWidth(c), widest(c)) << c;
        // The wrapping column stops at its maximum of 120.
        EXPECT_EQ(grid.ColWidth(4), std::min(120, widest(4)));
        grid.AutoSizeRows();
        for (int r = 1; r < grid.RowCount(); ++r) {
            const QFont font = r % 3 == 0 ? bold : grid.font();
            const QFontMetrics metrics(font);
            int height = grid.DefaultRowHeight();
            for (int c = 0; c < 5; ++c) {
                const QString text = grid.Cell(c, r);
                // A wrapped cell is measured at the column's text width with an unbounded height.
                // Other cells are line height times their line count. A row is at least the
                // default height and at least one line plus 4.
                const int h = c == 4 ? metrics.boundingRect(QRect(0, 0, grid.ColWidth(4) - 8 - gridLine, 1 << 20), Qt::TextWordWrap, text).height()
                                     : metrics.height() * int(text.count('\n') + 1);
                height = std::max(height, std::max(h, metrics.height()) + 4);
            }
            EXPECT_EQ(grid.RowHeight(r), height) << grid.Cell(4, r).toStdString();
        }
        // Both at once, each cell drawn once, size the same.
        std::vector<int> widths;
        std::vector<int> heights;
        // Shrinking everything first means the combined pass cannot keep the old sizes and must
        // measure them again.
        for (int c = 0; c < grid.ColCount(); ++c) {
            widths.push_back(grid.ColWidth(c));
            grid.SetColWidth(c, 5);
        }
        for (int r = 0; r < grid.RowCount(); ++r) {
            heights.push_back(grid.RowHeight(r));
            grid.SetRowHeight(r, 3);
        }
        grid.AutoSizeColsAndRows();
        for (int c = 0; c < grid.ColCount(); ++c)
            EXPECT_EQ(grid.ColWidth(c), widths[size_t(c)]) << c;
        for (int r = 0; r < grid.RowCount(); ++r)
            EXPECT_EQ(grid.RowHeight(r), heights[size_t(r)]) << r;
    }
}

// A text wider or taller than the screen is never seen whole: its column
// and row grow only as far as the screen, and a hint shows what the screen
// can.
TEST_F(GridTest, ColumnsAndRowsGrowNoLargerThanTheScreen)
{
    const QSize room = grid.screen()->availableGeometry().size();
    // 2000 words in column 2's header and 100000 lines in row 2 go past any screen.
    grid.Set(2, 0, QString("Word ").repeated(2000), Material);
    grid.SetCell(4, 2, QString("m\n").repeated(100000));
    grid.AutoSizeColsAndRows();
    EXPECT_EQ(grid.ColWidth(2), room.width());
    EXPECT_EQ(grid.RowHeight(2), room.height());
    EXPECT_EQ(grid.RowHeight(1), grid.DefaultRowHeight());
    // Column 4 holds only "m"s, so it stays narrow however tall its row gets.
    EXPECT_LT(grid.ColWidth(4), 100);
    // Sizing the column and row by hand and then auto-sizing them again gives the same screen
    // limits.
    grid.SetColWidth(2, 50);
    grid.SetRowHeight(2, 5);
    grid.AutoSizeCol(2);
    grid.AutoSizeRow(2);
    EXPECT_EQ(grid.ColWidth(2), room.width());
    EXPECT_EQ(grid.RowHeight(2), room.height());
    // Wrapped, the same.
    grid.SetColWordWrap(4, true);
    grid.SetColMaxWidth(4, 120);
    grid.SetCell(4, 3, QString("word ").repeated(100000));
    grid.AutoSizeRow(3);
    EXPECT_EQ(grid.RowHeight(3), room.height());
}

// Nested updates hold back dataChanged until the outermost one ends. Then one signal covers the
// bounding box of every changed cell: grid (2,1), (4,3) and (1,2) become model columns 0..3 and
// rows 0..2.
TEST_F(GridTest, ChangesInAnUpdateReachTheViewOnceAtItsEnd)
{
    int told = 0;
    QRect cells;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&](const QModelIndex &a, const QModelIndex &b) {
        ++told;
        cells = QRect(QPoint(a.column(), a.row()), QPoint(b.column(), b.row()));
    });
    {
        TGridUpdate outer(&grid);
        {
            TGridUpdate inner(&grid);
            grid.SetCell(2, 1, "Pine");
            grid.SetCellColor(4, 3, Qt::red);
        }
        grid.Set(1, 2, "7", 7);
        EXPECT_EQ(told, 0);
        EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1)).toString(), "Pine"); // the cells themselves change at once
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(cells, QRect(QPoint(0, 0), QPoint(3, 2)));
    grid.SetCell(2, 2, "Ash");
    // Outside an update, each change signals at once.
    EXPECT_EQ(told, 2);
}

TEST_F(GridTest, OnlyPrintableKeysReachTheFilterAndTheyMayDropOrReplace)
{
    struct Case { QString Start; QString Typed; QString Shown; };
    // The cell starts as "5". The first typed key opens the editor with its own text, and later
    // keys append to it.
    const Case cases[] = {
        {"5", "u", "unlimited"},
        {"5", "ux", "unlimited"},
        {"5", "x", "0"},
        {"5", "12", "12"}, // the first key replaces the text
        {"5", "1\b3", "3"},
    };
    QString seen;
    PanelQuantityFilter(grid, &seen);
    for (const Case &c : cases) {
        grid.Set(1, 2, c.Start, c.Start.toInt());
        grid.SetCurrentCell(1, 2);
        seen.clear();
        for (const QChar ch : c.Typed) {
            if (ch == QLatin1Char('\b'))
                Key(Qt::Key_Backspace);
            else
                Type(QString(ch));
        }
        EXPECT_EQ(grid.EditorText(), c.Shown) << c.Typed.toStdString();
        EXPECT_FALSE(seen.contains(QLatin1Char('\b')));
        // Escape throws the edit away, so the stored value is unchanged.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(grid.Editing());
        EXPECT_EQ(grid.Cell(1, 2), c.Start);
    }
    // Editing keys keep working inside the editor.
    grid.SetCurrentCell(3, 1);
    Type("1234");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("9");
    EXPECT_EQ(grid.EditorText(), "9");
}

TEST_F(GridTest, ACommitTellsOldAndNewValuesAndKeepsLiteralText)
{
    QStringList log;
    // The handler may change the value. The leading apostrophe marks it literal and is not stored,
    // so the cell holds "007" with Literal set.
    grid.OnCellChanged = [&](int col, int row, const QString &oldValue, QString &newValue) {
        if (grid.ColumnKind(col) == Length)
            newValue.prepend('\'');
        log << QString("changed %1,%2 %3->%4").arg(col).arg(row).arg(oldValue, newValue);
    };
    // Runs after OnCellChanged with the stored text. "007".toInt() * 100 gives 700.
    grid.OnCellChangedEx = [&](int col, int row, const QString &value) {
        log << QString("ex %1,%2 %3").arg(col).arg(row).arg(value);
        grid.SetCustomData(col, row, value.toInt() * 100);
    };
    grid.SetCurrentCell(3, 1);
    Type("007");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cell(3, 1), "007");
    EXPECT_TRUE(grid.At(3, 1).Literal);
    EXPECT_EQ(grid.CustomData(3, 1).toInt(), 700);
    EXPECT_EQ(grid.Col(), 4); // Enter moves on
    EXPECT_EQ(log, QStringList({"changed 3,1 100->'007", "ex 3,1 007"}));

    // Opening and closing the editor without a change commits nothing.
    log.clear();
    // The editor opens on the Oak cell and is left with Tab without typing, so nothing is
    // committed.
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.ShowEditor());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(log.isEmpty());

    // A write-back that refuses the value leaves the cell as it was.
    grid.OnCellChangedEx = [](int, int, const QString &) { throw std::runtime_error("'abc' is not a valid integer value"); };
    grid.SetCurrentCell(1, 2);
    Type("42");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cell(1, 2), "10");
    EXPECT_EQ(dialogs.Messages(), QStringList({"'abc' is not a valid integer value"}));

    // An editor still open on the refused cell shows the stored value again,
    // and closing it sends no refused text a second time.
    int writes = 0;
    grid.OnCellChangedEx = [&](int, int, const QString &) {
        ++writes;
        throw std::runtime_error("refused");
    };
    grid.SetCurrentCell(1, 2);
    Type("yy");
    QWidget *editor = nullptr;
    for (QLineEdit *edit : grid.viewport()->findChildren<QLineEdit *>())
        if (edit->isVisible())
            editor = edit;
    ASSERT_NE(editor, nullptr);
    // Emitting commitData by hand makes one refused write while the editor stays open. The editor
    // then shows "10" again, and Return finds no change to send.
    emit grid.itemDelegate()->commitData(editor);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(grid.Editing());
    EXPECT_EQ(grid.EditorText(), "10");
    EXPECT_EQ(grid.Cell(1, 2), "10");
    Key(Qt::Key_Return);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(grid.Cell(1, 2), "10");
}

TEST_F(GridTest, EnterAndTabMoveAndKeyDownCanSwallowThem)
{
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 2);
    // Enter on the last column moves to column 1 of the next row. Backtab goes back to the last
    // column of the row before.
    grid.SetCurrentCell(4, 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_EQ(grid.Row(), 1);

    // The last column of a list: Enter goes back to column 1 of the row.
    std::vector<int> keys;
    // Setting key to 0 swallows it. The Return still commits "note" and closes the editor, and the
    // typed "n" is reported as Qt::Key_N.
    grid.OnKeyDown = [&](int &key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        if ((key == Qt::Key_Return || key == Qt::Key_Tab) && grid.Col() == 4) {
            key = 0;
            grid.SetCurrentCell(1, grid.Row());
        }
    };
    grid.SetCurrentCell(4, 3);
    Type("note");
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.Cell(4, 3), "note");
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_NE(std::find(keys.begin(), keys.end(), int(Qt::Key_N)), keys.end());
}

TEST_F(GridTest, DeleteClearsTheSelectionThroughTheHandlers)
{
    QStringList log;
    grid.OnClearCell = [&](int col, int row) {
        log << QString("clear %1,%2").arg(col).arg(row);
        grid.SetCustomData(col, row, 0);
    };
    grid.OnCellCleared = [&](int col, int row) {
        log << QString("cleared %1,%2 '%3'").arg(col).arg(row).arg(grid.Cell(col, row));
        if (grid.ColumnKind(col) == Qty)
            grid.SetCell(col, row, "0");
    };
    // Cells are cleared left to right through the selection, and read-only column 2 is skipped.
    // OnClearCell runs before the text is gone and OnCellCleared after it, so it sees '' and can
    // put in "0" for Qty.
    grid.SetColReadOnly(2, true);
    grid.SelectRange(1, 2, 3, 2);
    Key(Qt::Key_Delete);
    EXPECT_EQ(log, QStringList({"clear 1,2", "cleared 1,2 ''", "clear 3,2", "cleared 3,2 ''"}));
    EXPECT_EQ(grid.Cell(1, 2), "0");
    EXPECT_EQ(grid.Cell(2, 2), "Oak");
    EXPECT_EQ(grid.Cell(3, 2), "");
    EXPECT_EQ(grid.CustomData(3, 2).toInt(), 0);
}

TEST_F(GridTest, CheckBoxesToggleByKeyAndMouseAndCanBeRefused)
{
    grid.SetColCheckBox(4, true);
    std::vector<QPoint> changed;
    grid.OnCheckBoxChanged = [&](int col, int row) { changed.emplace_back(col, row); };
    EXPECT_TRUE(grid.HasCheckBox(4, 1));
    EXPECT_FALSE(grid.HasCheckBox(4, 0));
    // A check-box cell opens no text editor. Space toggles the box.
    EXPECT_FALSE(grid.CellEditable(4, 1));
    grid.SetCurrentCell(4, 1);
    Key(Qt::Key_Space);
    EXPECT_TRUE(grid.Checked(4, 1));
    Type("x"); // no text editor in a check-box cell
    EXPECT_FALSE(grid.Editing());

    const QRect cell = grid.visualRect(grid.model()->index(1, 3));
    // The box is drawn at the left of the cell, so the click lands 8 px in from the left edge.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    EXPECT_TRUE(grid.Checked(4, 2));
    EXPECT_EQ(changed, (std::vector<QPoint>{{4, 1}, {4, 2}}));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Throwing from the callback refuses the toggle, so row 3 stays unchecked.
    grid.OnCheckBoxChanged = [](int, int) { throw std::runtime_error("closed"); };
    grid.SetCurrentCell(4, 3);
    Key(Qt::Key_Space);
    EXPECT_FALSE(grid.Checked(4, 3));

    // A single cell of column 2 gets a box, and its neighbours do not.
    grid.SetCellCheckBox(2, 3, true); // a check box of one cell only
    EXPECT_TRUE(grid.HasCheckBox(2, 3));
    EXPECT_FALSE(grid.HasCheckBox(2, 2));
}

TEST_F(GridTest, DrawStateSetsTextColourHintAndSizesLater)
{
    grid.Set(1, 2, "9999999", 9999999);
    grid.Set(1, 3, "0", 0);
    grid.SetColWidth(1, 20);
    // The draw state is asked for whenever display data is read. Replacing the text changes only
    // what is shown, and Cell still returns "9999999".
    grid.OnGetDrawState = [&](int col, int row, TDrawState &state) {
        if (row == 0 || grid.ColumnKind(col) != Qty)
            return;
        const int value = grid.CustomData(col, row).toInt();
        if (value >= 9999999) {
            state.Text = "unlimited";
            grid.AutoSizeCol(col);
        } else if (value <= 0) {
            state.FontColor = QColor(255, 0, 0);
            state.Hint = "Missing quantity";
        }
        state.Font.setBold(true);
    };
    const QModelIndex unlimited = grid.model()->index(1, 0);
    const QModelIndex missing = grid.model()->index(2, 0);
    EXPECT_EQ(grid.model()->data(unlimited).toString(), "unlimited");
    EXPECT_EQ(grid.Cell(1, 2), "9999999");
    EXPECT_EQ(grid.model()->data(missing, Qt::ToolTipRole).toString(), "Missing quantity");
    EXPECT_EQ(grid.DrawState(1, 3).FontColor, QColor(255, 0, 0));
    EXPECT_TRUE(grid.DrawState(1, 1).Font.bold());
    // AutoSizeCol called from inside the draw state takes effect only once the event loop runs.
    EXPECT_EQ(grid.ColWidth(1), 20); // sizing waits for the event loop
    QApplication::processEvents();
    QFont bold = grid.font();
    bold.setBold(true);
    EXPECT_GE(grid.ColWidth(1), QFontMetrics(bold).horizontalAdvance("unlimited"));

    // Both the repaint and DrawState call the throwing callback, yet exactly one message is
    // expected.
    grid.OnGetDrawState = [](int, int, TDrawState &) { throw std::runtime_error("draw"); };
    grid.repaint();
    grid.DrawState(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Messages(), QStringList({"draw"}));
}

TEST_F(GridTest, HeaderClickSortsThroughTheCompareCallback)
{
    grid.SetRowCount(6);
    // The shown texts are 30, 100, 30, 2 and 0.7. Comparing the custom values sorts ascending to
    // 7, 20, 300, 300, 1000, which is rows 5,4,1,3,2.
    const int lengths[] = {0, 300, 1000, 300, 20, 7}; // rows 1..5, in hundredths
    for (int r = 1; r < 6; ++r) {
        grid.Set(0, r, QString::number(r), r);
        grid.Set(3, r, QString::number(lengths[r] / 10.0), lengths[r]);
    }
    int selects = 0;
    grid.OnSelectCell = [&](int, int, bool &) { ++selects; };
    grid.OnCompareCells = [&](int col, const TCell &a, const TCell &b) {
        if (grid.ColumnKind(col) == Length && a.Custom.isValid() && b.Custom.isValid())
            return a.Custom.toInt() < b.Custom.toInt() ? -1 : (a.Custom.toInt() > b.Custom.toInt() ? 1 : 0);
        return TCellGrid::DefaultCompare(a, b);
    };
    auto order = [&] {
        QStringList rows;
        for (int r = 1; r < 6; ++r)
            rows << grid.Cell(0, r);
        return rows.join(',');
    };
    auto click = [&](int section) {
        QHeaderView *header = grid.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    // Header section 2 is grid column 3, Length. The second click sorts descending, and the two
    // 300s keep rows 1 then 3.
    click(2);
    EXPECT_EQ(order(), "5,4,1,3,2"); // equal lengths keep their order
    EXPECT_EQ(grid.SortColumn(), 3);
    click(2);
    EXPECT_EQ(order(), "2,1,3,4,5");
    EXPECT_FALSE(grid.SortAscending());
    // Rows move under a sort without OnSelectCell being called.
    EXPECT_EQ(selects, 0);
    grid.SortBy(0, true); // the row number column, default comparison of numbers
    EXPECT_EQ(order(), "1,2,3,4,5");

    // The exception from the comparison becomes a recorded message.
    grid.OnCompareCells = [](int, const TCell &, const TCell &) -> int { throw std::runtime_error("compare"); };
    grid.SortBy(3, true);
    EXPECT_EQ(dialogs.Messages(), QStringList({"compare"}));
}

// The pixels where two pictures of the same size differ, as a rectangle.
QRect Difference(const QImage &a, const QImage &b)
{
    // A rectangle that starts empty and is united with each differing pixel. It stays empty for
    // identical pictures.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST_F(GridTest, TheCornerShowsItsTitleBesideTheSortIndicator)
{
    // The corner button is the only QAbstractButton that is a direct child of the grid.
    auto *corner = grid.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(corner);
    grid.SetColAlignment(0, Qt::AlignRight, Qt::AlignRight);
    grid.SetCell(0, 0, "No.");
    grid.SortBy(0, true);
    grid.AutoSizeCols();
    const int width = grid.ColWidth(0);
    // Each picture clears or sets the title and the sort, then restores the width, so the
    // differences isolate the title and the arrow. SortBy(-1) removes the sort.
    const auto picture = [&](const QString &title, bool sorted) {
        grid.SetCell(0, 0, title);
        grid.SortBy(sorted ? 0 : -1, true);
        grid.SetColWidth(0, width); // the same size for every picture
        QApplication::processEvents();
        return corner->grab().toImage();
    };
    const QImage plain = picture("", false);
    const QImage titled = picture("No.", false);
    const QImage indicator = picture("", true);
    const QImage both = picture("No.", true);
    ASSERT_EQ(both.size(), plain.size());
    const QRect title = Difference(titled, plain);
    const QRect arrow = Difference(indicator, plain);
    const QRect titleBesideArrow = Difference(both, indicator);
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(arrow.isEmpty());
    ASSERT_FALSE(titleBesideArrow.isEmpty());
    // The whole title, left of the indicator.
    EXPECT_EQ(titleBesideArrow.size(), title.size());
    EXPECT_LT(titleBesideArrow.right(), arrow.left());
    EXPECT_GT(titleBesideArrow.left(), 0);

    // Sized to its cells, the sorted column makes room for both.
    grid.SetCell(0, 0, "Number");
    grid.AutoSizeCols();
    const int sorted = grid.ColWidth(0);
    grid.SortBy(-1, true);
    grid.AutoSizeCols();
    EXPECT_GT(sorted, grid.ColWidth(0));
    // Sorting by a column whose title no longer fits widens it.
    grid.SetCell(3, 0, "Length of the panel");
    grid.AutoSizeCol(3);
    const int unsorted = grid.ColWidth(3);
    grid.SortBy(3, true);
    EXPECT_GT(grid.ColWidth(3), unsorted);
}

TEST_F(GridTest, RowsFollowTheFontHeaderIncluded)
{
    // The height asked for is 18, but a row is never lower than one line of the font plus 4.
    grid.SetDefaultRowHeight(18);
    // Heights set by hand survive font changes.
    grid.SetRowHeight(2, 40); // sized by hand: kept
    QFont large = grid.font();
    large.setPointSize(20);
    grid.SetGridFont(large);
    const int line = QFontMetrics(large).height();
    ASSERT_GT(line + 4, 18);
    EXPECT_EQ(grid.DefaultRowHeight(), line + 4);
    for (int r : {0, 1, 3})
        EXPECT_EQ(grid.RowHeight(r), line + 4) << r;
    EXPECT_EQ(grid.RowHeight(2), 40);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.RowHeight(4), line + 4); // a new row too

    // A small font again: back to the height asked for.
    QFont small = grid.font();
    small.setPointSize(7);
    grid.SetGridFont(small);
    ASSERT_LE(QFontMetrics(small).height() + 4, 18);
    EXPECT_EQ(grid.DefaultRowHeight(), 18);
    for (int r : {0, 1, 3, 4})
        EXPECT_EQ(grid.RowHeight(r), 18) << r;
    EXPECT_EQ(grid.RowHeight(2), 40);
}

TEST(CellTable, DefaultComparisonReadsNumbersUnlessLiteral)
{
    struct Case { QString A; bool LiteralA; QString B; int Expected; };
    // Non-literal values compare as numbers. A literal "9" compares as text and sorts after "10".
    // Text ignores case, "2,5" is not read as a number, and empty sorts first.
    const Case cases[] = {
        {"9", false, "10", -1},
        {"9", true, "10", 1},
        {"oak", false, "Oak", 0},
        {"2.5", false, "2,5", 1}, // "2,5" is text: '.' sorts after ','
        {"2.5", false, "10", -1},
        {"", false, "a", -1},
    };
    for (const Case &c : cases) {
        TCell a;
        a.Value = c.A;
        a.Literal = c.LiteralA;
        TCell b;
        b.Value = c.B;
        EXPECT_EQ(TCellTable::DefaultCompare(a, b), c.Expected) << c.A.toStdString() << " " << c.B.toStdString();
    }
}

TEST_F(GridTest, WheelHandlerScrollsOneRowAndKeepsTheCurrentCell)
{
    grid.SetRowCount(60);
    // Setting handled keeps the view's own scrolling out. Two notches down give top row 3, and
    // three up stop at 1 because of the guard.
    grid.OnMouseWheelDown = [&](bool &handled) {
        if (grid.TopRow() < grid.RowCount() - grid.VisibleRowCount())
            grid.SetTopRow(grid.TopRow() + 1);
        handled = true;
    };
    grid.OnMouseWheelUp = [&](bool &handled) {
        if (grid.TopRow() > 1)
            grid.SetTopRow(grid.TopRow() - 1);
        handled = true;
    };
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    EXPECT_GT(grid.VisibleRowCount(), 2);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(grid.TopRow(), 3);
    wheel(120);
    wheel(120);
    wheel(120);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridTest, SelectCellMayRefuseAndCellExitComesFirst)
{
    QStringList log;
    // The callback sees the old current cell. OnCellExit for that cell follows only when the move
    // is accepted, so the refused row 3 logs no exit.
    grid.OnSelectCell = [&](int col, int row, bool &canSelect) {
        log << QString("select %1,%2 from %3,%4").arg(col).arg(row).arg(grid.Col()).arg(grid.Row());
        canSelect = row != 3;
    };
    grid.OnCellExit = [&](int col, int row) { log << QString("exit %1,%2").arg(col).arg(row); };
    EXPECT_TRUE(grid.SetCurrentCell(2, 2));
    EXPECT_FALSE(grid.SetCurrentCell(2, 3));
    EXPECT_EQ(grid.Row(), 2);
    const QRect cell = grid.visualRect(grid.model()->index(0, 2));
    // Model (0, 2) is grid cell (3, 1).
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(log, QStringList({"select 2,2 from 1,1", "exit 1,1", "select 2,3 from 2,2", "select 3,1 from 2,2",
                                "exit 2,2"}));
    log.clear();
    // Changing the row count and Clear do not select cells, so nothing is logged.
    grid.SetRowCount(1);
    grid.SetRowCount(5);
    grid.Clear();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(GridTest, EditorKindsFromGetEditControl)
{
    int closed = 0;
    // Material gets a drop-down of two items, Comment a memo of at most 5 characters, and the
    // other columns a line edit of at most 3.
    grid.OnGetEditControl = [&](int col, int, TEditControl &control) {
        if (grid.ColumnKind(col) == Material) {
            control.Kind = TEditorKind::DropDown;
            control.Items = {"Beech", "Oak"};
        } else if (grid.ColumnKind(col) == Comment) {
            control.Kind = TEditorKind::Memo;
            control.MaxLength = 5;
        } else {
            control.MaxLength = 3;
        }
    };
    grid.OnGetEditControlResult = [&](int, int) { ++closed; };
    QStringList edits;
    grid.OnSetEditText = [&](int, int, const QString &text) { edits << text; };

    grid.SetCurrentCell(2, 1);
    // The first key opens the combo. The typed "Beech" matches an item and is committed with
    // Return.
    Type("B");
    auto *combo = grid.viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    Type("eech");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cell(2, 1), "Beech");

    grid.SetCurrentCell(4, 1);
    Type("abcdefg");
    EXPECT_EQ(grid.EditorText(), "abcde");
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid.Cell(4, 1), "abcde");

    grid.SetCurrentCell(1, 1);
    Type("12345");
    EXPECT_EQ(grid.EditorText(), "123");
    Key(Qt::Key_Escape);
    // Each of the three editors reports once when it closes, Escape included.
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(edits.contains("Beech"));
}

TEST_F(GridTest, TextPastedIntoAnEditorPassesTheKeyFilter)
{
    grid.OnKeyPressEx = [](int, int, QChar &key, QString &) {
        if (key == QLatin1Char('#'))
            key = QChar();
    };
    // The pasted text is put through the filter: '#' is dropped and the line break shows as a
    // space.
    QGuiApplication::clipboard()->setText("a#b\nc");
    grid.SetCurrentCell(4, 1);
    ASSERT_TRUE(grid.ShowEditor());
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.EditorText(), "ab c");
}

TEST_F(GridTest, CopyGivesBothFormsAndPasteGrowsAndEndsOnce)
{
    grid.SetColCheckBox(4, true);
    grid.SetChecked(4, 1, true);
    // Copy is the program's command, run from its key-up handler.
    grid.OnKeyUp = [&](int key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_C && (shift & Qt::ControlModifier))
            grid.CopyToClipboard();
    };
    QGuiApplication::clipboard()->clear();
    grid.SelectRange(2, 1, 4, 2);
    // Ctrl let go before C still copies.
    QTest::keyPress(Target(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyRelease(Target(), Qt::Key_C, Qt::NoModifier);
    // Cells are separated by tabs and each row ends with a newline. Check boxes are copied as Y or
    // N.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Oak\t100\tY\nOak\t200\tN\n");
    QGuiApplication::clipboard()->clear();
    // A plain C after it is no copy.
    QTest::keyRelease(Target(), Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    // Ctrl+Delete (the rows' delete) alike.
    std::vector<bool> ctrlAtDelete;
    const auto copyUp = grid.OnKeyUp;
    grid.OnKeyUp = [&](int key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_Delete)
            ctrlAtDelete.push_back(shift & Qt::ControlModifier);
    };
    QTest::keyPress(Target(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyRelease(Target(), Qt::Key_Delete, Qt::NoModifier);
    QTest::keyRelease(Target(), Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(ctrlAtDelete, (std::vector<bool>{true, false}));
    grid.OnKeyUp = copyUp;
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), "Oak\t100\tY\nOak\t200\tN\n");
    // Besides the text, the clipboard holds the grid's own cell format.
    ASSERT_TRUE(mime->hasFormat(GridClipboard::CellMimeType()));

    // Into a grid of the same name and column kinds, cell form, with added
    // rows and a refused cell.
    grid.setObjectName("ListGrid");
    grid.CopyToClipboard();
    TCellGrid target;
    target.setObjectName("ListGrid");
    target.SetColCount(5);
    target.SetRowCount(2);
    for (int c = 0; c < 5; ++c)
        target.SetCustomData(c, 0, grid.ColumnKind(c));
    target.Options().AddRowsOnPaste = true;
    QStringList log;
    // The target has the same name and column kinds, so it takes the cell form with custom data
    // and check-box flags. AddRowsOnPaste grows it from 2 rows to 3. The refused cell (3, 1) stays
    // empty.
    target.OnPaste = [&](int col, int row, const TCell &cell, bool &refuse) {
        log << QString("%1,%2").arg(col).arg(row);
        refuse = col == 3 && row == 1;
        Q_UNUSED(cell);
    };
    target.OnEndPaste = [&] { log << "end " + QString::number(target.RowCount()); };
    target.SetCurrentCell(2, 1);
    target.PasteFromClipboard();
    EXPECT_EQ(log.join(' '), "2,1 3,1 4,1 2,2 3,2 4,2 end 3");
    EXPECT_EQ(target.Cell(3, 1), "");
    // 20000 is row 2's Length custom value from SetUp.
    EXPECT_EQ(target.CustomData(3, 2).toInt(), 20000);
    EXPECT_TRUE(target.Checked(4, 1));
    EXPECT_TRUE(target.At(4, 1).CheckBox);

    // The same cells into a grid of another name go as text.
    TCellGrid other;
    other.setObjectName("OtherGrid");
    other.SetColCount(5);
    other.SetRowCount(3);
    for (int c = 0; c < 5; ++c)
        other.SetCustomData(c, 0, grid.ColumnKind(c));
    int texts = 0;
    other.OnPaste = [&](int, int, const TCell &, bool &) { ADD_FAILURE() << "cell form"; };
    other.OnPastePlainText = [&](int, int, const QString &, bool &) { ++texts; };
    other.SetCurrentCell(2, 1);
    // The name differs, so only text arrives: six cells with no custom data, and the box comes
    // across as the text "Y".
    other.PasteFromClipboard();
    EXPECT_EQ(texts, 6);
    EXPECT_EQ(other.Cell(3, 2), "200");
    EXPECT_FALSE(other.CustomData(3, 2).isValid());
    EXPECT_EQ(other.Cell(4, 1), "Y");

    // Plain text: a leading apostrophe keeps the text literal.
    QMimeData text;
    text.setText("'12\tx\n");
    grid.SetCurrentCell(1, 3);
    // The apostrophe is not stored, and it marks "12" as literal. The "x" goes to column 2.
    grid.Paste(&text);
    EXPECT_EQ(grid.Cell(1, 3), "12");
    EXPECT_TRUE(grid.At(1, 3).Literal);
    EXPECT_EQ(grid.RowCount(), 4); // no rows added without the option

    // With AllowPaste off, Paste changes nothing.
    grid.Options().AllowPaste = false;
    text.setText("99\n");
    grid.Paste(&text);
    EXPECT_EQ(grid.Cell(1, 3), "12");
}

TEST_F(GridTest, AFailingPasteShowsTheGridAsBefore)
{
    grid.Options().AddRowsOnPaste = true;
    bool ended = false;
    // Pasting at row 3 needs one more row. The throw on that added row 4 still reaches OnEndPaste,
    // then leaves Paste.
    grid.OnPastePlainText = [](int, int row, const QString &, bool &) {
        if (row == 4)
            throw std::runtime_error("bad length");
    };
    grid.OnEndPaste = [&] { ended = true; };
    QMimeData text;
    text.setText("1\n2\n3\n");
    grid.SetCurrentCell(1, 3);
    EXPECT_THROW(grid.Paste(&text), std::runtime_error);
    EXPECT_TRUE(ended);
    // Afterwards the model is back to its 3 rows.
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(GridTest, EnterRunsOnceWhenTheGridGetsTheFocus)
{
    QLineEdit other;
    other.show();
    int entered = 0;
    grid.OnEnter = [&] { ++entered; };
    other.setFocus();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&grid);
    // OnEnter runs once when the grid gets focus. Focus going to the grid's own editor and back
    // does not call it again.
    grid.setFocus();
    const int afterFocus = entered;
    EXPECT_EQ(afterFocus, 1);
    grid.SetCurrentCell(4, 1);
    Type("x");
    Key(Qt::Key_Return);
    EXPECT_EQ(entered, afterFocus);
}

TEST_F(GridTest, PictureOfAFilledGrid)
{
    grid.SetColCount(6);
    grid.SetRowCount(7);
    const char *headers[] = {"No.", "Information", "Length", "Width", "Qty", "Material"};
    for (int c = 0; c < 6; ++c)
        grid.SetCell(c, 0, headers[c]);
    const char *materials[] = {"Oak", "Beech", "MDF 18", "Oak", "Glass 4", "Birch"};
    for (int r = 1; r < 7; ++r) {
        grid.Set(0, r, QString::number(r), r);
        grid.SetCell(1, r, r == 2 ? "door panel with a long note that wraps" : "side");
        grid.SetCell(2, r, QString::number(2800 - r * 120));
        grid.SetCell(3, r, QString::number(2070 - r * 90));
        grid.SetCell(4, r, r == 3 ? "unlimited" : QString::number(r));
        grid.SetCell(5, r, materials[r - 1]);
    }
    grid.SetColAlignment(1, Qt::AlignLeft, Qt::AlignLeft);
    grid.SetColWordWrap(1, true);
    grid.SetColMaxWidth(1, 180);
    for (int c = 2; c < 5; ++c)
        grid.SetColAlignment(c, Qt::AlignRight, Qt::AlignRight);
    grid.SetColAlignment(5, Qt::AlignHCenter, Qt::AlignHCenter);
    grid.SetColMinWidth(0, 40);
    grid.SetColAlignment(0, Qt::AlignRight, Qt::AlignRight);
    grid.OnGetDrawState = [&](int col, int row, TDrawState &state) {
        if (row > 0 && col == 5 && state.Text == "Glass 4") {
            state.FontColor = QColor(0, 0, 255);
            state.Hint = "Material missing from the list";
        }
    };
    // Row 2 is painted in the selection colour so that it stands out in the picture.
    for (int c = 0; c < 6; ++c)
        grid.SetCellColor(c, 2, grid.SelectionColor());
    grid.AutoSizeCols();
    grid.AutoSizeRows();
    grid.SetCurrentCell(2, 4);
    QApplication::processEvents();
    // The picture goes to the directory named by the environment variable, else the temp
    // directory. Only the save is checked.
    const QString dir = qEnvironmentVariable("BRIVANTO_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    EXPECT_TRUE(grid.grab().save(dir + "/grid-filled.png"));
}
