#pragma once
// Keyed texts: every text the user reads is a key and its built-in German
// text. Tr gives the text in force: the loaded catalogue's translation, or
// the German text when no catalogue is loaded or it has no entry. Each unit
// lists its texts in a table of its own (`Texts`), which the catalogue
// checks gather.
#include <QString>

#include <span>

struct TKeyedText {
    const char* Key;
    const char* German;
};

using TKeyedTexts = std::span<const TKeyedText>;

// The text in force. The key disambiguates German texts that several keys
// share; a unique German text is found by the text alone.
QString Tr(const TKeyedText& text);
