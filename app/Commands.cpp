// Commands of the main window: tool bar state, tab changes, menus and the
// generic commands dispatched by the active tab and grid.

#include "Unit1.h"

// The command rules fill this: enabled tool bar buttons by tab and data.
void TForm1::UpdateToolbarState() {}

// The command rules fill this: commands off during the run.
void TForm1::EnableCommands(bool) {}

// The command rules fill this: tool bar, focus and help context of the new tab.
void TForm1::PageControl1Change() {}

// The command rules fill this: enabled main menu items.
void TForm1::MainMenu1Change() {}

// The command rules fill this: enabled and visible grid menu items.
void TForm1::PopupMenu4Change() {}

// The command rules fill this: panel list menu items by table state.
void TForm1::PopupMenu1Popup() {}

// The command rules fill this: part list menu items by table state.
void TForm1::PopupMenu2Popup() {}

// The command rules fill this: drops the panel list menu.
void TForm1::Button2Click() {}

// The command rules fill this: drops the part list menu.
void TForm1::Button3Click() {}

// The command rules fill this: first row, layout or label page.
void TForm1::SpeedButton51Click() {}

// The command rules fill this: previous row, layout or label page.
void TForm1::SpeedButton52Click() {}

// The command rules fill this: next row, layout or label page.
void TForm1::SpeedButton53Click() {}

// The command rules fill this: last row, layout or label page.
void TForm1::SpeedButton54Click() {}

// The command rules fill this: add by tab and active grid.
void TForm1::SpeedButton55Click() {}

// The command rules fill this: delete by tab and active grid.
void TForm1::SpeedButton56Click() {}

// The command rules fill this: save the lists or the plan.
void TForm1::SpeedButton61Click() {}

// The command rules fill this: open a plan file.
void TForm1::SpeedButton22Click() {}

// The command rules fill this: the plan Save dialog.
void TForm1::Salvare1Click() {}

// The command rules fill this: the print preview of the active tab.
void TForm1::Tiparire1Click() {}

// The command rules fill this: help for the visible tab.
void TForm1::SpeedButton13Click() {}

// The command rules fill this: help topic 1000.
void TForm1::Ajutor2Click() {}

// The command rules fill this: the about window.
void TForm1::Despre2Click() {}

// The command rules fill this: first row of the active grid.
void TForm1::ToolButton21Click() {}

// The command rules fill this: previous row of the active grid.
void TForm1::ToolButton11Click() {}

// The command rules fill this: next row of the active grid.
void TForm1::ToolButton22Click() {}

// The command rules fill this: last row of the active grid.
void TForm1::ToolButton24Click() {}

// The command rules fill this: add a part row.
void TForm1::Adauga4Click() {}

// The command rules fill this: add a panel row.
void TForm1::Adauga5Click() {}

// The command rules fill this: delete part rows.
void TForm1::Sterge2Click() {}

// The command rules fill this: delete panel rows.
void TForm1::Sterge3Click() {}

// Nothing to do: the run reads the direction, closing stores it.
void TForm1::RadioGroup1Click() {}

// Nothing to do: the run reads the level, closing stores it.
void TForm1::RadioGroup2Click() {}

// The command rules fill this: caret after the last character.
void TForm1::JobDescMemoEnter() {}

// Exit closes the main window, which runs the closing steps.
void TForm1::Iesire1Click() { close(); }

// Exit from the tool bar; the update check adds closing its download here.
void TForm1::ToolButton30Click() { close(); }
