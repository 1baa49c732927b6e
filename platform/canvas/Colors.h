#pragma once
// Windows colour values as the settings file and the plan styles keep them:
// 0x00BBGGRR, red in the lowest byte. A value whose high byte is 0x80 names
// one of the system colours by its index; those map to the classic defaults.

#include <QColor>

#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours (0x80000000 | index).
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clInfoBk = clSystemColor | 24;

// Exact conversion: every byte keeps its value.
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);

// ---- text that can be read on a colour the program paints itself
//
// Every text the program writes on a colour of its own (the selection blue,
// a white pane, a gauge) and every text it writes in a colour of its own
// (red for a missing value, blue for a material not listed) must stand out
// from what it is written on, whatever palette the desktop has: a contrast
// of at least kMinTextContrast by the relative-luminance formula of the
// accessibility guidelines (1 for equal colours, 21 for black on white).
constexpr double kMinTextContrast = 4.5;

// 0 for black to 1 for white, from the sRGB channels.
double RelativeLuminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05), 1 to 21, whatever the order.
double ContrastRatio(const QColor &a, const QColor &b);
// The colour to write text in on `background`: `wanted` itself when it
// stands out enough; otherwise, for a colour that marks something, the same
// hue made just dark or light enough, and for a grey (the palette's text,
// black, white) black or white, whichever stands out more.
QColor ReadableTextColor(const QColor &background, const QColor &wanted);
