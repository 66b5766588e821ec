/*
 * Pairs a key string with a mostly German display text for each caption, as compile-time
 * constants, and gathers them all in one array at the end. Each key is the namespace name, a dot
 * and the constant's own name, so renaming a constant means changing its key too. Being inline, a
 * constant is one object however many sources include the header.
 */
#pragma once
// The captions that many element listings share, as keyed texts.
#include "foundation/uKeyedText.h"

namespace ubrcontrols {

inline constexpr TKeyedText sbrname{"ubrcontrols.sbrname", "Name"};
inline constexpr TKeyedText sbrshow{"ubrcontrols.sbrshow", "zeigen"};
inline constexpr TKeyedText sbrunit{"ubrcontrols.sbrunit", "Einheit"};
inline constexpr TKeyedText sbrpos{"ubrcontrols.sbrpos", "Position"};
// The equals sign is part of the text here and in sbrposy, unlike the other captions.
inline constexpr TKeyedText sbrposx{"ubrcontrols.sbrposx", "X ="};
inline constexpr TKeyedText sbrposy{"ubrcontrols.sbrposy", "Y ="};
inline constexpr TKeyedText sbrsize{"ubrcontrols.sbrsize", "Abmaße"};
inline constexpr TKeyedText sbrwidth{"ubrcontrols.sbrwidth", "Breite"};
inline constexpr TKeyedText sbrheight{"ubrcontrols.sbrheight", "Höhe"};
inline constexpr TKeyedText sbrfont{"ubrcontrols.sbrfont", "Schriftart"};
inline constexpr TKeyedText sbrbackcol{"ubrcontrols.sbrbackcol", "Hintergrundfarbe"};
inline constexpr TKeyedText sbrframecol{"ubrcontrols.sbrframecol", "Rahmenfarbe"};
inline constexpr TKeyedText sbrframewidth{"ubrcontrols.sbrframewidth", "Rahmenbreite"};
// Same text as sbrsendanim but under a different key, so the two remain separate entries; changing
// one leaves the other as it is.
inline constexpr TKeyedText sbranimation{"ubrcontrols.sbranimation", "Sendeanimation"};
inline constexpr TKeyedText sbrmodus{"ubrcontrols.sbrmodus", "Modus"};
inline constexpr TKeyedText sbrorient{"ubrcontrols.sbrorient", "Ausrichtung"};
inline constexpr TKeyedText sbrhorz{"ubrcontrols.sbrhorz", "Horizontal"};
inline constexpr TKeyedText sbrvert{"ubrcontrols.sbrvert", "Vertikal"};
inline constexpr TKeyedText sbrin{"ubrcontrols.sbrin", "Eingang"};
inline constexpr TKeyedText sbrout{"ubrcontrols.sbrout", "Ausgang"};
inline constexpr TKeyedText sbrinout{"ubrcontrols.sbrinout", "Ein- und Ausgang"};
inline constexpr TKeyedText sbrnameout{"ubrcontrols.sbrnameout", "Name Ausgang"};
inline constexpr TKeyedText sbrsendanim{"ubrcontrols.sbrsendanim", "Sendeanimation"};
inline constexpr TKeyedText sbrdecimal{"ubrcontrols.sbrdecimal", "Nachkommastellen"};
inline constexpr TKeyedText sbrfixeddecim{"ubrcontrols.sbrfixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText sbrbmpdarstellung{"ubrcontrols.sbrbmpdarstellung",
                                              "Bitmapdateien für Instrumentendarstellung"};

// Holds copies of the constants in the order of their declaration. A new constant must be added
// here by hand: leaving it out still compiles, but code that walks this array would not meet it.
inline constexpr TKeyedText Texts[] = {sbrname,       sbrshow,          sbrunit,   sbrpos,     sbrposx,     sbrposy,
                                       sbrsize,       sbrwidth,         sbrheight, sbrfont,    sbrbackcol,  sbrframecol,
                                       sbrframewidth, sbranimation,     sbrmodus,  sbrorient,  sbrhorz,     sbrvert,
                                       sbrin,         sbrout,           sbrinout,  sbrnameout, sbrsendanim, sbrdecimal,
                                       sbrfixeddecim, sbrbmpdarstellung};

} // namespace ubrcontrols
