#include "CellGrid.h"

#include "Colors.h"
#include "GridDelegate.h"
#include "GridModel.h"
#include "RecentlyUsed.h"
#include "StringHash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {
constexpr int kTextMargins = 8;  // 4 pixels at either side of a text
constexpr int kLineMargins = 4;  // 2 pixels above and below
constexpr int kHeaderExtra = 10; // what a header section draws around its text

// Holds a counter up for the length of a scope.
struct TCount
{
    explicit TCount(int &counter) : m_counter(counter) { ++m_counter; }
    ~TCount() { --m_counter; }
    int &m_counter;
};

// The width of a text of one or more lines, shaped.
// Rounded up: a word-wrapped text given its rounded-down width would
// break its last word onto a line the row has no room for.
int TextWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return int(std::ceil(width));
}

// The room a cell can be seen in: the screen's. A text wider or taller is
// never seen whole, so a column or row is never made larger than that, and
// what lies beyond is not measured.
QSize ScreenRoom(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1920, 1080);
}

// The part of a text that a measure within the room needs: no character is
// narrower or lower than a pixel, so each line beyond the room's width in
// characters, and the lines beyond its height, add nothing.
QString MeasuredPart(const QString &text, const QSize &room)
{
    const qsizetype across = std::max(1, room.width());
    const qsizetype down = std::max(1, room.height());
    if (text.size() <= across && text.size() <= down)
        return text;
    QString part;
    qsizetype start = 0;
    for (qsizetype line = 0; line < down; ++line) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (line > 0)
            part += QLatin1Char('\n');
        part += QStringView(text).mid(start, std::min(end - start, across));
        if (end == text.size())
            break;
        start = end + 1;
    }
    return part;
}

} // namespace

// What measuring cells keeps from one cell, one grid and one fill to the
// next, for each of the last few fonts: the metrics, the advances of single
// characters, the height of one wrapped line and the width of each text.
// Grids are filled again and again with the same quantities, materials and
// sizes (every run fills eight of them), and shaping a text costs far more
// than finding it.
struct TFontMeasures
{
    explicit TFontMeasures(const QFont &font, qreal dpi)
        : Font(font), Dpi(dpi), Metrics(font), MetricsF(font), Height(Metrics.height()), Advances(0x180, -1.0)
    {
    }
    QFont Font;
    qreal Dpi;
    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    int Height; // of a line
    std::vector<double> Advances; // per character below U+0180; -1 until asked
    std::map<int, int> LineHeights;
    std::unordered_map<QString, int, TStringHash> Widths;

    static constexpr size_t kFonts = 4;
    static constexpr size_t kWidths = 1 << 14; // texts kept at most, per font

    // The measures of the font, most recently used first.
    static std::shared_ptr<TFontMeasures> Of(const QFont &font)
    {
        static std::vector<std::shared_ptr<TFontMeasures>> kept;
        // Widths follow the screen's resolution as well as the font.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0;
        return RecentlyUsed(
            kept, kFonts, [&](const TFontMeasures &m) { return m.Font == font && m.Dpi == dpi; },
            [&] { return std::make_shared<TFontMeasures>(font, dpi); });
    }
};

struct TMeasuring
{
    // Characters every screen font draws itself, with advances that
    // shaping changes by no more than kerning does: printable Latin-1 and
    // Latin Extended-A.
    static bool Plain(QChar c) { return (c >= u' ' && c < u'\x7f') || (c >= u'\xa0' && c < u'\u0180'); }

    const QFontMetrics &Metrics(const QFont &font) { return Measures(font).Metrics; }
    int LineHeight(const QFont &font) { return Measures(font).Height; }

    // TextWidth, with each distinct text of the font shaped once.
    int Width(const QFont &font, const QString &text)
    {
        TFontMeasures &m = Measures(font);
        const auto known = m.Widths.find(text);
        if (known != m.Widths.end())
            return known->second;
        // Rounded up as TextWidth is, so a column sized to its cells
        // never breaks a wrapped text's last word.
        qreal widest = 0;
        if (!text.contains(u'\n'))
            widest = m.MetricsF.horizontalAdvance(text);
        else
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, m.MetricsF.horizontalAdvance(line));
        const int width = int(std::ceil(widest));
        if (m.Widths.size() >= TFontMeasures::kWidths)
            m.Widths.clear();
        m.Widths.emplace(text, width);
        return width;
    }

    // At least the shaped width of the text's widest line; none for a text
    // of other characters.
    std::optional<double> WidthBound(const QFont &font, const QString &text)
    {
        TFontMeasures &m = Measures(font);
        double widest = 0;
        double line = 0;
        for (const QChar c : text) {
            if (c == u'\n') {
                widest = std::max(widest, line);
                line = 0;
                continue;
            }
            if (!Plain(c))
                return std::nullopt;
            double &advance = m.Advances[c.unicode()];
            if (advance < 0)
                advance = m.MetricsF.horizontalAdvance(c);
            line += advance;
        }
        widest = std::max(widest, line);
        return widest * 1.1 + 2;
    }

    // The height of the text wrapped at this width. A plain text of one
    // line that fits has the height of any such line.
    int WrappedHeight(const QFont &font, const QString &text, int width)
    {
        const QFontMetrics &metrics = Metrics(font);
        const auto bound = text.isEmpty() || text.contains(u'\n') ? std::nullopt : WidthBound(font, text);
        if (!bound || *bound > width)
            return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
        std::map<int, int> &heights = Measures(font).LineHeights;
        auto known = heights.find(width);
        if (known == heights.end())
            known = heights.emplace(width, metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, QStringLiteral("x")).height()).first;
        return known->second;
    }

private:
    // The font's measures; the last font's found without a search.
    TFontMeasures &Measures(const QFont &font)
    {
        if (!m_last || !(m_lastFont == font)) {
            m_last = TFontMeasures::Of(font);
            m_lastFont = font;
        }
        return *m_last;
    }

    QFont m_lastFont;
    std::shared_ptr<TFontMeasures> m_last; // kept alive while in use here

};


// The grid's headers are the fixed row and column, each of a fixed
// thickness (SetRowHeight, SetColWidth), so the size a header would ask for
// from its texts is never used; the table view asks for it at every layout
// all the same, and working it out measures up to two hundred sections.
//
// Each section is painted in the colours of its cell through one of the
// grid's kept header palettes: a palette changed for every section painted
// would file every paint in the style's pixmap cache under a key never used
// again.
class TFixedHeader : public QHeaderView
{
public:
    TFixedHeader(Qt::Orientation orientation, TCellGrid *grid) : QHeaderView(orientation, grid), m_grid(grid) {}

    QSize sizeHint() const override
    {
        const bool vertical = orientation() == Qt::Vertical;
        if (vertical ? minimumWidth() != maximumWidth() : minimumHeight() != maximumHeight())
            return QHeaderView::sizeHint();
        return vertical ? QSize(minimumWidth(), defaultSectionSize()) : QSize(defaultSectionSize(), minimumHeight());
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const bool horizontal = orientation() == Qt::Horizontal;
        const int col = horizontal ? logicalIndex + m_grid->FixedCols() : 0;
        const int row = horizontal ? 0 : logicalIndex + m_grid->FixedRows();
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        m_grid->PaintHeader(*painter, option, m_grid->DrawState(col, row), this);
    }

private:
    TCellGrid *m_grid;
};

// Lets the grid refuse or follow every move of the current cell, whether it
// comes from the mouse, the keyboard or the program.
class TGridSelectionModel : public QItemSelectionModel
{
public:
    TGridSelectionModel(QAbstractItemModel *model, TCellGrid *grid) : QItemSelectionModel(model, grid), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index == currentIndex() || !index.isValid()) {
            QItemSelectionModel::setCurrentIndex(index, command);
            return;
        }
        const int col = m_grid->ColOf(index);
        const int row = m_grid->RowOf(index);
        if (!m_grid->BeforeCurrentChange(index))
            return;
        // The handlers may have changed the grid; find the cell again.
        const QModelIndex target = m_grid->IndexOf(col, row);
        if (target.isValid())
            QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    TCellGrid *m_grid;
};

TCellGrid::TCellGrid(QWidget *parent)
    : QTableView(parent), m_model(new TGridModel(this)), m_delegate(new TGridDelegate(this))
{
    m_color = palette().color(QPalette::Base);
    m_fixedColor = palette().color(QPalette::Button);
    m_selectionColor = SelectionColorDefault();
    setModel(m_model);
    QItemSelectionModel *old = selectionModel();
    setSelectionModel(new TGridSelectionModel(m_model, this));
    delete old;
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(true); // row heights follow the width of wrapped columns
    setCornerButtonEnabled(false);

    setHorizontalHeader(new TFixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new TFixedHeader(Qt::Vertical, this));
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionsClickable(true); // as the table view's own headers are
        header->setHighlightSections(true);
        // Clicking a header sorts (or does nothing); it selects no cells.
        disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
        disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
        disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), this, nullptr);
    }
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth);
    m_fontRowHeight = QFontMetrics(font()).height() + kLineMargins;
    m_fixedRowHeight = DefaultRowHeight();
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    horizontalHeader()->setFixedHeight(m_fixedRowHeight);
    verticalHeader()->setFixedWidth(m_fixedColWidth);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_options.SortOnHeaderClick)
            return;
        const int col = section + m_fixedCols;
        SortBy(col, col == m_sortColumn ? !m_sortAscending : true);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        const TGridColumn &c = Column(section + m_fixedCols);
        const int clamped = std::max(c.MinWidth > 0 ? c.MinWidth : 1, c.MaxWidth > 0 ? std::min(size, c.MaxWidth) : size);
        if (clamped != size)
            horizontalHeader()->resizeSection(section, clamped);
    });
    m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    SetOptions(m_options);
}

TCellGrid::~TCellGrid()
{
    // The delegate, the model and the corner call back into the grid; part
    // them from it before it is gone.
    if (m_corner)
        m_corner->removeEventFilter(this);
    m_editor = nullptr;
    setItemDelegate(nullptr);
    delete m_delegate;
    setModel(nullptr);
}

// ---- coordinates

QModelIndex TCellGrid::IndexOf(int col, int row) const
{
    if (!IsDataCell(col, row))
        return {};
    return m_model->index(row - m_fixedRows, col - m_fixedCols);
}

bool TCellGrid::IsDataCell(int col, int row) const
{
    return col >= m_fixedCols && row >= m_fixedRows && col < ColCount() && row < RowCount();
}

// ---- size and cells

void TCellGrid::SetColCount(int count)
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->SetTableCols(count);
    m_columns.resize(size_t(ColCount()));
    for (int c = 0; c < ColCount(); ++c)
        ApplyColumnWidth(c);
    ApplyMerges();
    EnsureCurrent();
}

void TCellGrid::SetRowCount(int count)
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->SetTableRows(count);
    ApplyMerges();
    EnsureCurrent();
}

void TCellGrid::SetFixed(int fixedCols, int fixedRows)
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->Reset([&] {
        m_fixedCols = std::clamp(fixedCols, 0, 1);
        m_fixedRows = std::clamp(fixedRows, 0, 1);
    });
    verticalHeader()->setVisible(m_fixedCols == 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
    for (int c = 0; c < ColCount(); ++c)
        ApplyColumnWidth(c);
    ApplyMerges();
    EnsureCurrent();
}

void TCellGrid::InsertRow(int row)
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->InsertTableRow(row);
    ApplyMerges();
    EnsureCurrent();
}

void TCellGrid::DeleteRow(int row)
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->DeleteTableRow(row);
    ApplyMerges();
    EnsureCurrent();
}

void TCellGrid::MoveRow(int from, int to)
{
    if (from == to || !IsDataCell(m_fixedCols, from) || !IsDataCell(m_fixedCols, to))
        return;
    HideEditor(true);
    const int col = Col();
    {
        TCount quiet(m_quiet);
        m_model->Reset([&] { m_table.MoveRow(from, to); });
        ApplyMerges();
        setCurrentIndex(IndexOf(std::max(col, m_fixedCols), to));
    }
    Fire([&] {
        if (OnRowMoved)
            OnRowMoved(from, to);
    });
}

void TCellGrid::Clear()
{
    HideEditor(true);
    TCount quiet(m_quiet);
    m_model->Reset([&] {
        m_table.Clear();
        m_columns.clear();
        m_merges.clear();
    });
    clearSpans();
}

void TCellGrid::EnsureCurrent()
{
    if (currentIndex().isValid() || m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    TCount quiet(m_quiet);
    selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect);
}

void TCellGrid::SetCell(int col, int row, const QString &value)
{
    m_table.SetCell(col, row, value);
    CellsChanged(col, row, col, row);
}

void TCellGrid::SetCustomData(int col, int row, const QVariant &custom)
{
    m_table.SetCustomData(col, row, custom);
    CellsChanged(col, row, col, row);
}

void TCellGrid::Set(int col, int row, const QString &value, const QVariant &custom)
{
    m_table.Set(col, row, value, custom);
    CellsChanged(col, row, col, row);
}

bool TCellGrid::HasCheckBox(int col, int row) const
{
    if (!IsDataCell(col, row))
        return false;
    return m_table.At(col, row).CheckBox || Column(col).CheckBox;
}

void TCellGrid::SetChecked(int col, int row, bool checked)
{
    m_table.SetChecked(col, row, checked);
    CellsChanged(col, row, col, row);
}

void TCellGrid::SetCellCheckBox(int col, int row, bool checkBox)
{
    m_table.SetCheckBox(col, row, checkBox);
    CellsChanged(col, row, col, row);
}

void TCellGrid::SetCellColor(int col, int row, const QColor &color)
{
    m_table.SetColor(col, row, color);
    CellsChanged(col, row, col, row);
}

void TCellGrid::CellsChanged(int col1, int row1, int col2, int row2)
{
    if (m_updating > 0) {
        const QRect cells(QPoint(col1, row1), QPoint(col2, row2));
        m_updated = m_updated.isNull() ? cells : m_updated.united(cells);
        return;
    }
    m_model->Changed(col1, row1, col2, row2);
    if (m_corner && col1 < m_fixedCols && row1 < m_fixedRows)
        m_corner->update();
}

void TCellGrid::EndUpdate()
{
    if (m_updating == 0 || --m_updating > 0)
        return;
    const QRect cells = std::exchange(m_updated, QRect());
    if (!cells.isNull())
        CellsChanged(cells.left(), cells.top(), cells.right(), cells.bottom());
}

void TCellGrid::AllCellsChanged() { CellsChanged(0, 0, ColCount() - 1, RowCount() - 1); }

void TCellGrid::MergeCells(int col1, int row1, int col2, int row2)
{
    const QRect area = QRect(QPoint(col1, row1), QPoint(col2, row2)).normalized();
    if (!IsDataCell(area.left(), area.top()) || !IsDataCell(area.right(), area.bottom()) || area.width() * area.height() < 2)
        return;
    m_merges.push_back(area);
    ApplyMerges();
}

void TCellGrid::ClearMerges()
{
    m_merges.clear();
    clearSpans();
}

void TCellGrid::ApplyMerges()
{
    clearSpans();
    std::erase_if(m_merges, [this](const QRect &r) { return !IsDataCell(r.left(), r.top()) || !IsDataCell(r.right(), r.bottom()); });
    for (const QRect &r : m_merges)
        setSpan(r.top() - m_fixedRows, r.left() - m_fixedCols, r.height(), r.width());
}

// ---- columns and rows

const TGridColumn &TCellGrid::Column(int col) const
{
    static const TGridColumn none;
    return col >= 0 && col < int(m_columns.size()) ? m_columns[size_t(col)] : none;
}

void TCellGrid::SetColumn(int col, const TGridColumn &column)
{
    if (col < 0 || col >= int(m_columns.size()))
        return;
    m_columns[size_t(col)] = column;
    SetColWidth(col, ColWidth(col)); // within the new limits
    CellsChanged(col, 0, col, RowCount() - 1);
}

void TCellGrid::SetColAlignment(int col, Qt::Alignment cells, Qt::Alignment header)
{
    TGridColumn c = Column(col);
    c.Alignment = cells;
    c.HeaderAlignment = header;
    SetColumn(col, c);
}

void TCellGrid::SetColMinWidth(int col, int width)
{
    TGridColumn c = Column(col);
    c.MinWidth = width;
    SetColumn(col, c);
}

void TCellGrid::SetColMaxWidth(int col, int width)
{
    TGridColumn c = Column(col);
    c.MaxWidth = width;
    SetColumn(col, c);
}

void TCellGrid::SetColReadOnly(int col, bool readOnly)
{
    TGridColumn c = Column(col);
    c.ReadOnly = readOnly;
    SetColumn(col, c);
}

void TCellGrid::SetColCheckBox(int col, bool checkBox)
{
    TGridColumn c = Column(col);
    c.CheckBox = checkBox;
    SetColumn(col, c);
}

void TCellGrid::SetColWordWrap(int col, bool wordWrap)
{
    TGridColumn c = Column(col);
    c.WordWrap = wordWrap;
    SetColumn(col, c);
}

void TCellGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(1, width);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth);
}

void TCellGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(1, height);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    for (int r = 0; r < m_model->rowCount(); ++r)
        verticalHeader()->resizeSection(r, DefaultRowHeight());
}

void TCellGrid::FollowFontHeight()
{
    const int before = DefaultRowHeight();
    m_fontRowHeight = QFontMetrics(font()).height() + kLineMargins;
    const int after = DefaultRowHeight();
    if (after == before)
        return;
    const auto follows = [&](int height) { return height == before || height < after; };
    // The header view gives every row the new default: the others get
    // their heights back.
    std::vector<int> heights(size_t(m_model->rowCount()));
    for (int r = 0; r < m_model->rowCount(); ++r)
        heights[size_t(r)] = rowHeight(r);
    verticalHeader()->setDefaultSectionSize(after);
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (!follows(heights[size_t(r)]))
            verticalHeader()->resizeSection(r, heights[size_t(r)]);
    if (m_fixedRows > 0 && follows(m_fixedRowHeight))
        SetRowHeight(0, after);
}

int TCellGrid::ColWidth(int col) const
{
    if (col < 0 || col >= ColCount())
        return 0;
    return col < m_fixedCols ? m_fixedColWidth : columnWidth(col - m_fixedCols);
}

void TCellGrid::ApplyColumnWidth(int col) { SetColWidth(col, ColWidth(col)); }

void TCellGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    const TGridColumn &c = Column(col);
    if (c.MaxWidth > 0)
        width = std::min(width, c.MaxWidth);
    width = std::max(width, std::max(1, c.MinWidth));
    if (col < m_fixedCols) {
        m_fixedColWidth = width;
        verticalHeader()->setFixedWidth(width);
    } else {
        setColumnWidth(col - m_fixedCols, width);
    }
}

int TCellGrid::RowHeight(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    return row < m_fixedRows ? m_fixedRowHeight : rowHeight(row - m_fixedRows);
}

void TCellGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    height = std::max(1, height);
    if (row < m_fixedRows) {
        m_fixedRowHeight = height;
        horizontalHeader()->setFixedHeight(height);
    } else {
        setRowHeight(row - m_fixedRows, height);
    }
}

// What a cell's width adds to its text: margins, its check box, the look
// of a fixed cell.
int TCellGrid::ExtraWidth(int col, int row) const
{
    // The view draws a cell one pixel narrower when it shows grid lines.
    int width = kTextMargins + (showGrid() ? 1 : 0);
    if (HasCheckBox(col, row))
        width += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + kTextMargins / 2;
    if (row < m_fixedRows || col < m_fixedCols)
        width += kHeaderExtra;
    if (row < m_fixedRows)
        width += SortIndicatorWidth(col);
    return width;
}

int TCellGrid::SortIndicatorWidth(int col) const
{
    if (col != m_sortColumn || !m_options.SortOnHeaderClick || m_fixedRows == 0)
        return 0;
    // What the style takes from the label for the indicator, in a section
    // of the header row's height.
    QStyleOptionHeader option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, 1 << 12, std::max(m_fixedRowHeight, DefaultRowHeight()));
    const int plain = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    option.sortIndicator = QStyleOptionHeader::SortDown;
    return std::max(0, plain - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width());
}

// The column that now shows the indicator is widened when its header
// text no longer fits beside it.
void TCellGrid::FitSortedHeader()
{
    if (m_sortColumn < 0 || m_fixedRows == 0 || m_measuring > 0)
        return;
    const int width = MeasureWidth(m_sortColumn, 0);
    if (width > ColWidth(m_sortColumn))
        SetColWidth(m_sortColumn, width);
}

int TCellGrid::MeasureWidth(int col, int row) const
{
    TCount measuring(m_measuring);
    const TDrawState state = DrawState(col, row);
    const QSize room = ScreenRoom(this);
    return std::min(TextWidth(state.Font, MeasuredPart(state.Text, room)) + ExtraWidth(col, row), room.width());
}

int TCellGrid::MeasureHeight(int col, int row) const
{
    TMeasuring measuring;
    return MeasureHeight(col, row, measuring);
}

int TCellGrid::MeasureHeight(int col, int row, TMeasuring &measuring) const
{
    TCount counting(m_measuring);
    return MeasureHeight(col, row, DrawState(col, row), measuring);
}

int TCellGrid::MeasureHeight(int col, int row, const TDrawState &state, TMeasuring &measuring) const
{
    const int line = measuring.LineHeight(state.Font);
    const QSize room = ScreenRoom(this);
    int height = 0;
    if (Column(col).WordWrap && row >= m_fixedRows) {
        // A merged cell wraps its text over all the columns it spans.
        int spanned = ColWidth(col);
        if (col >= m_fixedCols)
            for (int c = col + 1, last = col + columnSpan(row - m_fixedRows, col - m_fixedCols); c < last; ++c)
                spanned += ColWidth(c);
        const int width = std::max(1, spanned - kTextMargins - (showGrid() ? 1 : 0));
        // The characters that could fill the screen's height at this width.
        const qint64 fill = std::min<qint64>(qint64(room.height() / std::max(1, line) + 1) * width, 1 << 24);
        height = measuring.WrappedHeight(state.Font, MeasuredPart(state.Text, QSize(int(fill), room.height())), width);
    } else {
        height = line * int(std::min<qsizetype>(state.Text.count(QLatin1Char('\n')) + 1, 1 << 16));
    }
    return std::min(std::max(height, line) + kLineMargins, std::max(line, room.height()));
}

bool TCellGrid::DeferSizing(bool isRow, int index)
{
    if (m_measuring > 0)
        return true; // asked for by a handler while we measure: already being done
    if (m_drawing == 0)
        return false;
    (isRow ? m_pendingRows : m_pendingCols).insert(index);
    if (!m_sizingQueued) {
        m_sizingQueued = true;
        QTimer::singleShot(0, this, [this] { RunDeferredSizing(); });
    }
    return true;
}

void TCellGrid::RunDeferredSizing()
{
    m_sizingQueued = false;
    const std::set<int> rows = std::exchange(m_pendingRows, {});
    const std::set<int> cols = std::exchange(m_pendingCols, {});
    for (int c : cols)
        AutoSizeCol(c);
    for (int r : rows)
        AutoSizeRow(r);
}

void TCellGrid::AutoSizeCol(int col)
{
    if (col < 0 || col >= ColCount() || DeferSizing(false, col))
        return;
    TCount counting(m_measuring);
    TMeasuring measuring;
    SetColWidth(col, FittingWidth(col, measuring, nullptr));
}

// The width that fits every text of the column. With `heights`, each
// row's entry also grows to the height of its cell where that does not
// depend on the column's width, so that the cell is drawn only once.
int TCellGrid::FittingWidth(int col, TMeasuring &measuring, std::vector<int> *heights) const
{
    const bool wraps = Column(col).WordWrap;
    const QSize room = ScreenRoom(this);
    int width = 0;
    for (int r = 0; r < RowCount(); ++r) {
        const TDrawState state = DrawState(col, r);
        if (heights && !(wraps && r >= m_fixedRows))
            (*heights)[size_t(r)] = std::max((*heights)[size_t(r)], MeasureHeight(col, r, state, measuring));
        const int extra = ExtraWidth(col, r);
        const QString text = MeasuredPart(state.Text, room);
        // A text that cannot be wider than the widest so far is not shaped.
        const std::optional<double> bound = width > 0 ? measuring.WidthBound(state.Font, text) : std::nullopt;
        if (bound && *bound + extra < width)
            continue;
        width = std::max(width, measuring.Width(state.Font, text) + extra);
    }
    if (m_editor && m_editCol == col)
        width = std::max(width, QFontMetrics(m_editor->font()).horizontalAdvance(EditorText()) + 2 * kTextMargins);
    return std::min(width, room.width());
}

void TCellGrid::AutoSizeCols()
{
    for (int c = 0; c < ColCount(); ++c)
        AutoSizeCol(c);
}

void TCellGrid::AutoSizeColsAndRows()
{
    if (m_measuring > 0 || m_drawing > 0) {
        // Deferred or dropped, each as its own kind of sizing is.
        AutoSizeCols();
        AutoSizeRows();
        return;
    }
    std::vector<int> heights(size_t(RowCount()), DefaultRowHeight());
    {
        TCount counting(m_measuring);
        TMeasuring measuring;
        for (int c = 0; c < ColCount(); ++c)
            SetColWidth(c, FittingWidth(c, measuring, &heights));
        // Wrapped texts are measured at the widths just set.
        for (int c = 0; c < ColCount(); ++c)
            if (Column(c).WordWrap)
                for (int r = m_fixedRows; r < RowCount(); ++r)
                    heights[size_t(r)] = std::max(heights[size_t(r)], MeasureHeight(c, r, DrawState(c, r), measuring));
    }
    for (int r = 0; r < RowCount(); ++r)
        SetRowHeight(r, heights[size_t(r)]);
}

void TCellGrid::AutoSizeRow(int row)
{
    TMeasuring measuring;
    AutoSizeRow(row, measuring);
}

void TCellGrid::AutoSizeRow(int row, TMeasuring &measuring)
{
    if (row < 0 || row >= RowCount() || DeferSizing(true, row))
        return;
    int height = DefaultRowHeight();
    for (int c = 0; c < ColCount(); ++c)
        height = std::max(height, MeasureHeight(c, row, measuring));
    SetRowHeight(row, height);
}

void TCellGrid::AutoSizeRows()
{
    TMeasuring measuring;
    for (int r = 0; r < RowCount(); ++r)
        AutoSizeRow(r, measuring);
}

// ---- looks

void TCellGrid::SetColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

void TCellGrid::SetFixedColor(const QColor &color)
{
    m_fixedColor = color;
    AllCellsChanged();
}

void TCellGrid::SetSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    viewport()->update();
}

void TCellGrid::SetGridFont(const QFont &newFont)
{
    setFont(newFont);
    horizontalHeader()->setFont(newFont);
    verticalHeader()->setFont(newFont);
    AllCellsChanged();
}

void TCellGrid::SetOptions(const TGridOptions &options)
{
    m_options = options;
    setSelectionMode(options.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(options.TabEnterMoves);
    verticalHeader()->setSectionResizeMode(options.UserRowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    horizontalHeader()->setSortIndicatorShown(options.SortOnHeaderClick && m_sortColumn >= m_fixedCols);
}

TDrawState TCellGrid::DrawState(int col, int row) const
{
    TCount drawing(m_drawing);
    const TCell &cell = m_table.At(col, row);
    const bool fixed = col < m_fixedCols || row < m_fixedRows;
    // Taken before the handler runs, which may change the cells.
    const QColor color = cell.Color.isValid() ? cell.Color : (fixed ? m_fixedColor : m_color);
    const QString &value = cell.Value;
    const auto plain = [&](const QString &text) {
        return TDrawState{text, font(),
                          palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text), color,
                          QString()};
    };
    TDrawState state = plain(value);
    const QString text = OnGetDrawState ? state.Text : QString(); // the cell's, should the handler fail
    if (OnGetDrawState) {
        try {
            OnGetDrawState(col, row, state);
        } catch (...) {
            state = plain(text); // whatever the handler left half changed
            // Drawing runs again and again: report once, later and not in the
            // middle of a paint, and draw the cell plainly meanwhile.
            if (!m_drawStateFailed) {
                m_drawStateFailed = true;
                QMetaObject::invokeMethod(const_cast<TCellGrid *>(this),
                                          [error = std::current_exception()] { TApplication::HandleException(error); },
                                          Qt::QueuedConnection);
            }
        }
    }
    return state;
}

// ---- current cell, selection, scrolling

int TCellGrid::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? ColOf(current) : -1;
}

int TCellGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? RowOf(current) : -1;
}

bool TCellGrid::BeforeCurrentChange(const QModelIndex &next)
{
    if (m_quiet > 0)
        return true;
    const int oldCol = Col();
    const int oldRow = Row();
    HideEditor(true);
    bool canSelect = true;
    if (OnSelectCell && !Fire([&] { OnSelectCell(ColOf(next), RowOf(next), canSelect); }))
        canSelect = false;
    if (!canSelect)
        return false;
    if (oldCol >= 0 && oldRow >= 0 && OnCellExit)
        Fire([&] { OnCellExit(oldCol, oldRow); });
    return true;
}

bool TCellGrid::SetCurrentCell(int col, int row)
{
    const QModelIndex index = IndexOf(col, row);
    if (!index.isValid())
        return false;
    if (index != currentIndex())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return Col() == col && Row() == row;
}

std::vector<QPoint> TCellGrid::SelectedCells() const
{
    std::vector<QPoint> cells;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        cells.emplace_back(ColOf(index), RowOf(index));
    if (cells.empty() && currentIndex().isValid())
        cells.emplace_back(Col(), Row());
    std::sort(cells.begin(), cells.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return cells;
}

QRect TCellGrid::SelectionRect() const
{
    QRect rect;
    for (const QPoint &p : SelectedCells())
        rect = rect.isNull() ? QRect(p, p) : rect.united(QRect(p, p));
    return rect;
}

void TCellGrid::SelectRange(int col1, int row1, int col2, int row2)
{
    const QModelIndex a = IndexOf(std::max(col1, m_fixedCols), std::max(row1, m_fixedRows));
    const QModelIndex b = IndexOf(std::min(col2, ColCount() - 1), std::min(row2, RowCount() - 1));
    if (a.isValid() && b.isValid())
        selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

int TCellGrid::TopRow() const { return verticalScrollBar()->value() + m_fixedRows; }

void TCellGrid::SetTopRow(int row)
{
    // Rows added since the last turn of the event loop are not laid out yet.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(row - m_fixedRows);
}

int TCellGrid::VisibleRowCount() const
{
    const_cast<TCellGrid *>(this)->executeDelayedItemsLayout();
    const int height = viewport()->height();
    int count = 0;
    for (int r = verticalScrollBar()->value(); r < m_model->rowCount(); ++r) {
        if (rowViewportPosition(r) + rowHeight(r) > height)
            break;
        ++count;
    }
    return count;
}

void TCellGrid::MoveToNextCell(bool backwards)
{
    int col = Col();
    int row = Row();
    if (col < 0 || row < 0)
        return;
    if (backwards) {
        if (--col < m_fixedCols) {
            col = ColCount() - 1;
            --row;
        }
    } else if (++col >= ColCount()) {
        col = m_fixedCols;
        ++row;
    }
    if (IsDataCell(col, row))
        SetCurrentCell(col, row);
}

// ---- editing

bool TCellGrid::CellEditable(int col, int row) const
{
    return m_options.Editing && isEnabled() && IsDataCell(col, row) && !Column(col).ReadOnly && !HasCheckBox(col, row);
}

bool TCellGrid::Editing() const { return m_editor != nullptr; }

bool TCellGrid::ShowEditor()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !CellEditable(Col(), Row()))
        return false;
    if (!m_editor)
        edit(index);
    return m_editor != nullptr;
}

void TCellGrid::HideEditor(bool commit)
{
    QWidget *editor = m_editor;
    if (!editor)
        return;
    if (commit)
        commitData(editor);
    if (m_editor == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QString TCellGrid::EditorText() const { return m_editor ? TGridDelegate::EditorText(m_editor) : QString(); }

void TCellGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor && editor == m_editor;
    const int col = m_editCol;
    const int row = m_editRow;
    if (ours) {
        m_editor = nullptr;
        m_editCol = m_editRow = -1;
    }
    QTableView::closeEditor(editor, hint);
    if (ours && OnGetEditControlResult)
        Fire([&] { OnGetEditControlResult(col, row); });
}

TEditControl TCellGrid::EditControlFor(int col, int row) const
{
    TEditControl control;
    if (OnGetEditControl)
        Fire([&] { OnGetEditControl(col, row, control); });
    return control;
}

void TCellGrid::CommitText(int col, int row, const QString &text)
{
    const TCell before = m_table.At(col, row);
    if (text == before.Value)
        return; // nothing was changed
    // The program refused the value: the cell shows what it held, and so
    // does an editor still open on it, so that the refused text is neither
    // on the screen nor sent again when the editor closes.
    const auto refused = [&] {
        if (m_editor && m_editCol == col && m_editRow == row)
            TGridDelegate::SetEditorText(m_editor, before.Value);
    };
    QString newValue = text;
    if (OnCellChanged && !Fire([&] { OnCellChanged(col, row, before.Value, newValue); })) {
        refused();
        return;
    }
    m_table.SetTyped(col, row, newValue);
    CellsChanged(col, row, col, row);
    const QString stored = m_table.Cell(col, row);
    if (OnCellChangedEx && !Fire([&] { OnCellChangedEx(col, row, stored); })) {
        m_table.Put(col, row, before);
        CellsChanged(col, row, col, row);
        refused();
    }
}

void TCellGrid::ToggleCheckBox(int col, int row)
{
    if (!HasCheckBox(col, row) || Column(col).ReadOnly || !isEnabled())
        return;
    const bool before = m_table.At(col, row).Checked;
    SetChecked(col, row, !before);
    if (OnCheckBoxChanged && !Fire([&] { OnCheckBoxChanged(col, row); }))
        SetChecked(col, row, before);
}

void TCellGrid::ClearCell(int col, int row)
{
    if (!CellEditable(col, row))
        return;
    if (OnClearCell && !Fire([&] { OnClearCell(col, row); }))
        return;
    m_table.SetCell(col, row, QString());
    CellsChanged(col, row, col, row);
    if (OnCellCleared)
        Fire([&] { OnCellCleared(col, row); });
}

void TCellGrid::ClearSelectedCells()
{
    for (const QPoint &p : SelectedCells())
        ClearCell(p.x(), p.y());
}

bool TCellGrid::StartEditingWithKey(QKeyEvent *event)
{
    if (!CellEditable(Col(), Row()))
        return false;
    m_startingByKey = true;
    edit(currentIndex());
    m_startingByKey = false;
    if (!m_editor)
        return false;
    QWidget *target = m_editor->focusProxy() ? m_editor->focusProxy() : m_editor;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(target, &copy);
    return true;
}

// ---- sorting

void TCellGrid::SortBy(int col, bool ascending)
{
    HideEditor(true);
    m_sortColumn = col >= 0 && col < ColCount() ? col : -1;
    m_sortAscending = ascending;
    horizontalHeader()->setSortIndicatorShown(m_options.SortOnHeaderClick && m_sortColumn >= m_fixedCols);
    if (m_sortColumn >= m_fixedCols)
        horizontalHeader()->setSortIndicator(m_sortColumn - m_fixedCols, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_corner)
        m_corner->update();
    if (m_sortColumn < 0)
        return;
    FitSortedHeader();
    bool failed = false;
    const TCellTable::CompareFn compare = [&](int c, const TCell &a, const TCell &b) {
        if (!OnCompareCells)
            return TCellTable::DefaultCompare(a, b);
        if (failed)
            return 0; // reported once; the rest of the sort keeps the order
        int result = 0;
        if (!Fire([&] { result = OnCompareCells(c, a, b); }))
            failed = true;
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    };
    m_table.SortRows(m_sortColumn, m_fixedRows, RowCount() - 1, ascending, compare);
    AllCellsChanged();
}

void TCellGrid::Sort()
{
    if (m_sortColumn >= 0)
        SortBy(m_sortColumn, m_sortAscending);
}

// ---- clipboard

TCellBlock TCellGrid::CopyBlock() const
{
    TCellBlock block;
    const QRect area = SelectionRect();
    if (area.isNull())
        return block;
    block.Cols = area.width();
    block.Rows = area.height();
    block.Source = objectName();
    for (int c = area.left(); c <= area.right(); ++c)
        block.Kinds.push_back(ColumnKind(c));
    for (int r = area.top(); r <= area.bottom(); ++r) {
        for (int c = area.left(); c <= area.right(); ++c) {
            TCell cell = m_table.At(c, r);
            cell.CheckBox = HasCheckBox(c, r);
            cell.Color = QColor();
            block.Cells.push_back(cell);
        }
    }
    return block;
}

void TCellGrid::CopyToClipboard()
{
    if (!m_options.AllowCopy)
        return;
    const TCellBlock block = CopyBlock();
    if (block.Cells.empty())
        return;
    QGuiApplication::clipboard()->setMimeData(GridClipboard::MakeMimeData(block));
}

void TCellGrid::PasteFromClipboard() { Paste(QGuiApplication::clipboard()->mimeData()); }

void TCellGrid::Paste(const QMimeData *mime)
{
    if (!m_options.AllowPaste || !mime)
        return;
    HideEditor(true);
    const int col = Col();
    const int row = Row();
    if (col < 0 || row < 0)
        return;
    const TClipContent content = GridClipboard::FitForm(GridClipboard::ReadMimeData(mime), m_table, col, objectName());
    TPasteHandlers handlers{OnCheckPaste, OnPaste, OnPastePlainText, OnPasteGraphics, OnEndPaste};
    try {
        GridClipboard::Paste(m_table, col, row, content, m_options.AddRowsOnPaste, handlers,
                             [this](int count) { SetRowCount(count); });
    } catch (...) {
        AllCellsChanged();
        throw;
    }
    AllCellsChanged();
}

// ---- Qt events

void TCellGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Copy, cut, paste and Ctrl+Delete are run from the key-up handlers:
    // remember what they were pressed with, since Ctrl often goes up first.
    const bool ctrlDelete = key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier);
    const bool clipboardKey = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
                              event->matches(QKeySequence::Cut);
    if (ctrlDelete || clipboardKey) {
        m_shortcutKey = key;
        m_shortcutModifiers = event->modifiers();
    }
    if (OnKeyDown && (!Fire([&] { OnKeyDown(key, event->modifiers()); }) || key == 0)) {
        event->accept();
        return;
    }
    // Copy and paste are the program's commands (run from its key-up handlers).
    if (clipboardKey) {
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_options.TabEnterMoves)
            MoveToNextCell(false);
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (m_options.TabEnterMoves) {
            MoveToNextCell(event->key() == Qt::Key_Backtab);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (plain && m_options.DeleteClears) {
            ClearSelectedCells();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        if (plain && HasCheckBox(Col(), Row())) {
            ToggleCheckBox(Col(), Row());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const QString text = event->text();
    const bool printable = plain && !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (printable) {
        StartEditingWithKey(event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TCellGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        QTableView::keyReleaseEvent(event);
        return;
    }
    Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == m_shortcutKey) {
        modifiers |= m_shortcutModifiers;
        m_shortcutKey = 0;
    }
    if (OnKeyUp)
        Fire([&] { OnKeyUp(event->key(), modifiers); });
    QTableView::keyReleaseEvent(event);
}

void TCellGrid::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    const auto &handler = delta > 0 ? OnMouseWheelUp : OnMouseWheelDown;
    if (delta != 0 && handler) {
        bool handled = false;
        Fire([&] { handler(handled); });
        if (handled) {
            event->accept();
            return;
        }
    }
    QTableView::wheelEvent(event);
}

void TCellGrid::focusInEvent(QFocusEvent *event)
{
    // Focus coming back from the grid's own editor is no entering.
    if (!m_hasFocus) {
        m_hasFocus = true;
        if (OnEnter)
            Fire([&] { OnEnter(); });
    }
    QTableView::focusInEvent(event);
}

void TCellGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget *next = QApplication::focusWidget();
    if (!next || (next != this && !isAncestorOf(next)))
        m_hasFocus = false;
    QTableView::focusOutEvent(event);
}

void TCellGrid::ShowHint(const QPoint &globalPos, const QString &hint)
{
    if (hint.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Escaped, so the hint shows as plain text; a long one wraps at the
    // grid's hint width. What the screen could never show is left out.
    const QString shown = MeasuredPart(hint, ScreenRoom(this));
    QString html = shown.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(shown) > m_hintMaxWidth)
        html = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(m_hintMaxWidth).arg(html);
    else
        html = QStringLiteral("<qt>%1</qt>").arg(html);
    QToolTip::showText(globalPos, html, viewport());
}

bool TCellGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        ShowHint(help->globalPos(), index.isValid() ? DrawState(ColOf(index), RowOf(index)).Hint : QString());
        return true;
    }
    if (m_options.RowMoving && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                m_dragRow = index.isValid() ? RowOf(index) : -1;
            } else {
                const int from = m_dragRow;
                m_dragRow = -1;
                if (from >= 0 && index.isValid() && RowOf(index) != from) {
                    MoveRow(from, RowOf(index));
                    return true;
                }
            }
        }
    }
    return QTableView::viewportEvent(event);
}

void TCellGrid::paintEvent(QPaintEvent *event)
{
    TCount drawing(m_drawing);
    QTableView::paintEvent(event);
}

void TCellGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FollowFontHeight();
    if (event->type() == QEvent::PaletteChange)
        m_headerPalettes.clear(); // made from the old palette
}

TCellGrid::TPaintColors TCellGrid::PaintColors(const TDrawState &state, bool selected) const
{
    const QColor background = selected ? m_selectionColor : state.Color;
    // A disabled grid keeps the faint text that says so; a colour that
    // marks something must still be read.
    if (!isEnabled() && state.FontColor == palette().color(QPalette::Disabled, QPalette::Text))
        return {background, state.FontColor};
    return {background, ReadableTextColor(background, state.FontColor)};
}

const QPalette &TCellGrid::HeaderPalette(const TPaintColors &colors) const
{
    const QRgb background = colors.Background.rgba();
    const QRgb text = colors.Text.rgba();
    for (const THeaderPalette &kept : m_headerPalettes)
        if (kept.Background == background && kept.Text == text)
            return kept.Palette;
    // A grid shows a handful of colour sets; should a program ever paint
    // many, begin again rather than keep them all.
    constexpr size_t kMostKept = 32;
    if (m_headerPalettes.size() == kMostKept)
        m_headerPalettes.clear();
    QPalette made = palette();
    made.setBrush(QPalette::Button, colors.Background);
    made.setBrush(QPalette::Window, colors.Background);
    made.setColor(QPalette::ButtonText, colors.Text);
    m_headerPalettes.push_back({background, text, made});
    return m_headerPalettes.back().Palette;
}

void TCellGrid::PaintHeader(QPainter &painter, QStyleOptionHeader &option, const TDrawState &state,
                            const QWidget *widget) const
{
    // A copy of the kept palette shares its data and its cache key.
    option.palette = HeaderPalette(PaintColors(state));
    const QPointF origin = painter.brushOrigin();
    painter.setBrushOrigin(option.rect.topLeft());
    style()->drawControl(QStyle::CE_Header, &option, &painter, widget);
    painter.setBrushOrigin(origin);
}

void TCellGrid::PaintCorner(QWidget *corner)
{
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    // A section of the header row: the style keeps the label beside the
    // sort indicator, not under it.
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    option.position = QStyleOptionHeader::OnlyOneSection;
    if (m_fixedCols > 0 && m_fixedRows > 0) {
        const TDrawState state = DrawState(0, 0);
        option.text = state.Text;
        option.textAlignment = Column(0).HeaderAlignment | Qt::AlignVCenter;
        painter.setFont(state.Font);
        if (m_sortColumn == 0 && m_options.SortOnHeaderClick)
            option.sortIndicator = m_sortAscending ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        PaintHeader(painter, option, state, corner);
        return;
    }
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

bool TCellGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner) {
        if (event->type() == QEvent::Paint) {
            PaintCorner(m_corner);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_options.SortOnHeaderClick && m_fixedCols > 0) {
            SortBy(0, m_sortColumn == 0 ? !m_sortAscending : true);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}
