#pragma once
// The pictures on the program's buttons. They are drawn here, shape by
// shape, at whatever size a button asks for, so every button shows the same
// picture whatever icon theme the desktop has, or none.

#include <QIcon>

enum class TGlyph {
    Settings,     // a gear
    Optimize,     // run: a green triangle
    Preview,      // a page under a magnifying glass
    Save,         // a disk
    Open,         // an open folder
    Print,        // a printer
    PrinterSetup, // a printer with a gear
    First,        // |<
    Previous,     // <
    Next,         // >
    Last,         // >|
    Add,          // a green plus
    Delete,       // a red cross
    Help,         // a blue question mark
    Exit,         // a door with an arrow out
    NewList,      // a blank page
    AddFromStock, // stacked boards with a plus
    Import,       // an arrow into a page
    Export,       // an arrow out of a page
    Font,         // the letter A
    Menu,         // a drop-down triangle
    Refresh,      // a circling arrow
    Book,         // an arrow into stacked boards
    Stop,         // a red octagon
    Up,           // an arrow up
    Down,         // an arrow down
    AlignLeft,    // lines flush left
    AlignCenter,  // lines centred
    AlignRight,   // lines flush right
};

// The glyph as an icon of any size; disabled, it is drawn in grey.
QIcon GlyphIcon(TGlyph glyph);
