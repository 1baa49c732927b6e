#pragma once
// A dark desktop palette, as a dark colour scheme of the desktop gives it:
// light texts on dark windows, bases and buttons, a dark tooltip base and a
// deep blue highlight. TDarkPaletteScope puts it on the application for the
// life of the object and gives the old one back.

#include <QApplication>
#include <QColor>
#include <QPalette>

inline QPalette DarkPalette()
{
    QPalette p;
    const QColor white(0xff, 0xff, 0xff);
    const QColor grey(0x80, 0x80, 0x80);
    const struct
    {
        QPalette::ColorRole Role;
        QColor Color;
    } roles[] = {
        {QPalette::WindowText, white},        {QPalette::Button, QColor(0x42, 0x42, 0x45)},
        {QPalette::Light, QColor(0x97, 0x97, 0x97)}, {QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b)},
        {QPalette::Dark, QColor(0x30, 0x2f, 0x2e)},  {QPalette::Mid, QColor(0x4a, 0x49, 0x47)},
        {QPalette::Text, white},              {QPalette::BrightText, white},
        {QPalette::ButtonText, white},        {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},
        {QPalette::Window, QColor(0x22, 0x20, 0x20)}, {QPalette::Shadow, QColor(0xe7, 0xe4, 0xe0)},
        {QPalette::Highlight, QColor(0x12, 0x60, 0x8a)}, {QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9)},
        {QPalette::Link, QColor(0x09, 0x86, 0xd3)},  {QPalette::LinkVisited, QColor(0xa7, 0x0b, 0x06)},
        {QPalette::AlternateBase, QColor(0x5c, 0x5b, 0x5a)}, {QPalette::ToolTipBase, QColor(0x3f, 0x3f, 0x36)},
        {QPalette::ToolTipText, white},       {QPalette::PlaceholderText, QColor(0xff, 0xff, 0xff, 0x80)},
    };
    for (const auto &r : roles)
        p.setColor(r.Role, r.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

class TDarkPaletteScope
{
public:
    TDarkPaletteScope() : m_old(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~TDarkPaletteScope() { QApplication::setPalette(m_old); }
    TDarkPaletteScope(const TDarkPaletteScope &) = delete;
    TDarkPaletteScope &operator=(const TDarkPaletteScope &) = delete;

private:
    QPalette m_old;
};
