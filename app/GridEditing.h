#pragma once
// The editing and drawing behaviour that the grids of the main window
// share: the key filters of the in-place editor, typed texts stored as
// typed, lengths shown normalised when a cell is left or cleared, Enter and
// Tab at the end of a list, the keyboard shortcuts, one-row wheel scrolling
// and the colours that flag missing values. A grid takes the families it
// needs through TForm1::ConnectGridEditing and adds its own handlers
// (selection, drawing, sorting, editors) beside them.

#include "ColumnKind.h"
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TCellGrid;
struct TDrawState;

// Column kinds, the codes in the header cells' custom data.

// A stock panel quantity that stands for "unlimited".
inline constexpr int32_t kUnlimitedQuantity = 9999999;

// Which characters a quantity cell's editor takes.
enum class TQuantityKeys {
    Digits,           // a non-digit is dropped; an empty text becomes "0"
    DigitsOrMinus,    // the same, and '-' passes
    DigitsOrUnlimited // "u" fills in "unlimited"; other non-digits turn the text into "0"
};

// The families a grid takes; what is left empty stays off.
struct TGridEditing
{
    // The key filter of quantity, length and width cells (KeyPressEx).
    std::optional<TQuantityKeys> QuantityKeys;
    // Kinds of the texts that go into list files: their editors drop '#'.
    std::vector<int> ListTextKinds;
    // Kinds whose typed text is stored exactly as typed (CellChanged).
    std::vector<int> LiteralKinds;
    // The cell write-back (CellChangedEx). A grid that has one also grows
    // the editor's cell with its text, shows lengths normalised when a cell
    // is left or cleared, and writes 0 or the empty text back on Delete.
    std::function<void(int col, int row, const QString &value)> WriteBack;
    // Whether the grid's rows can be added and deleted now (its table is
    // open); without it, always.
    std::function<bool()> Ready;
    // Enter or Tab in the last column of the last row: a new row when the
    // row has a length and a width, else back to its column 1 (KeyDown).
    std::function<void()> AddRowAtEnd;
    // The last column the user types into; -1: the grid's last column.
    int LastTypedColumn = -1;
    // The shortcuts (KeyUp): Insert adds, Ctrl+Delete deletes after the
    // user confirms, Ctrl+C copies, Ctrl+V pastes.
    std::function<void()> Insert;
    std::function<void()> DeleteRows;
    bool Copy = false;
    bool Paste = false;
    // The wheel scrolls one row without moving the current cell.
    bool Wheel = true;
};

namespace GridLook {
// A missing or unplaced value.
inline QColor Missing() { return QColor(255, 0, 0); }
// A material that the materials table lacks.
inline QColor NotListed() { return QColor(0, 0, 255); }
// The highlight of the current row: the jobs grid's, everyone else's.
inline QColor JobsHighlight() { return QColor(182, 202, 234); }
QColor RowHighlight();
// The screen font of the settings.
QFont ScreenFont();
// Red with the hint in a data row when the value is 0 or less.
void MarkNotPositive(TDrawState &state, int row, qint64 value, const QString &hint = QString());
// Shows a quantity of 9999999 or more as "unlimited".
void ShowUnlimited(TDrawState &state, qint64 value, qint64 from = kUnlimitedQuantity);
} // namespace GridLook

// A handler of the window that does nothing once the window is being
// destroyed: Qt deletes the grids after the window's own part is gone, and
// they may still draw or lose focus on the way.
class TForm1;
extern TForm1 *Form1;
template <class F> auto WhileAlive(const TForm1 *form, F f)
{
    return [form, f](auto &&...args) {
        using TResult = decltype(f(std::forward<decltype(args)>(args)...));
        if (Form1 != form)
            return TResult();
        return f(std::forward<decltype(args)>(args)...);
    };
}

// Filters one character typed into a cell editor of the given kind; sets
// key to a null character to drop it and may replace the whole text.
void FilterGridKey(int kind, const TGridEditing &editing, QChar &key, QString &text);

// Text that a list file can keep ('#' and line breaks become blanks).
QString ListFieldText(const QString &text);
