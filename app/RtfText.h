#pragma once
// The text of a Rich Text document, for showing it as plain text.
//
// Paragraph and line breaks (\par, \line) become line feeds and \tab a tab;
// \'hh is a Windows-1252 byte and \uN a Unicode character (its stand-in
// characters after it are dropped); the groups of fonts, colours, styles,
// document information, pictures, objects and every \* destination are
// left out; every other control word and all formatting are dropped. The
// reader keeps its groups on a list of its own (no recursion), so deep
// nesting costs memory in step with the input; a cut or unbalanced
// document simply ends where its bytes end.
//
// Plain C++ without Qt: the fuzz target feeds it any bytes.

#include <string>

namespace RtfText {

// Whether the bytes start as an RTF document does ("{\rtf").
bool IsRtf(const std::string &bytes);

// The text of the document, in UTF-8.
std::string ToText(const std::string &rtf);

} // namespace RtfText
