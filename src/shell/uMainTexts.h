/*
 * Pairs the texts of main-window components, nearly all German, with string keys as compile-time
 * constants. A key joins the form name, the component name and the property, and its middle part
 * is the same word as the constant's identifier. Code can use a single constant directly or walk
 * the Texts array at the end, which holds copies of the constants in the order of their
 * declaration. A new text therefore takes two edits: its own constant and its entry in the array.
 */
#pragma once
// The main window's component texts (hints, group titles, labels, check
// boxes, notices, menus), keyed by component and property.
#include "foundation/uKeyedText.h"

namespace tmainform {

// The icon buttons carry their text under the hint property, while the constants from labelrunport
// on use caption. The property is part of the key, so "tmainform.iconbuttonneu.caption" would not
// match this entry.
inline constexpr TKeyedText iconbuttonneu{"tmainform.iconbuttonneu.hint", "Neu"};
inline constexpr TKeyedText iconbuttonoeffnen{"tmainform.iconbuttonoeffnen.hint", "Öffnen"};
inline constexpr TKeyedText iconbuttonsaveas{"tmainform.iconbuttonsaveas.hint", "Speichern unter..."};
inline constexpr TKeyedText iconbuttonsave{"tmainform.iconbuttonsave.hint", "Speichern"};
inline constexpr TKeyedText iconbuttonextras{"tmainform.iconbuttonextras.hint", "Extras"};
// The same word returns in labelconsport and labeltermport under keys of their own. Equal texts
// must not be merged: a key stands for one component, so the other two labels would lose their
// entries.
inline constexpr TKeyedText labelrunport{"tmainform.labelrunport.caption", "Schnittstelle"};
inline constexpr TKeyedText labelruninst{"tmainform.labelruninst.caption", "Instrumente"};
inline constexpr TKeyedText labelrunmanual{"tmainform.labelrunmanual.caption", "Manuelle Befehle"};
inline constexpr TKeyedText labelrecv{"tmainform.labelrecv.caption", "Eingang"};
inline constexpr TKeyedText labelsend{"tmainform.labelsend.caption", "Ausgang"};
inline constexpr TKeyedText labelrunshow{"tmainform.labelrunshow.caption", "Anzeige"};
inline constexpr TKeyedText checkboxcompilestate{"tmainform.checkboxcompilestate.caption", "Kompilierstatus"};
inline constexpr TKeyedText labelrunview{"tmainform.labelrunview.caption", "Ansicht"};
inline constexpr TKeyedText labelrunnotices{"tmainform.labelrunnotices.caption", "Meldungen"};
inline constexpr TKeyedText labelnotifyrecvloss{"tmainform.labelnotifyrecvloss.caption", "Paketverlust (Empfang)"};
inline constexpr TKeyedText labelnotifysendloss{"tmainform.labelnotifysendloss.caption", "Paketverlust (Senden)"};
inline constexpr TKeyedText labelnotifyconnlost{"tmainform.labelnotifyconnlost.caption", "Verbindungsabbruch"};
inline constexpr TKeyedText labeleditedit{"tmainform.labeleditedit.caption", "Bearbeiten"};
inline constexpr TKeyedText labeleditadd{"tmainform.labeleditadd.caption", "Instrumente Hinzufügen"};
inline constexpr TKeyedText labeledittools{"tmainform.labeledittools.caption", "Hilfsmittel"};
inline constexpr TKeyedText buttoninstopt{"tmainform.buttoninstopt.caption", "Optisch/Akustisch"};
inline constexpr TKeyedText labelconsaction{"tmainform.labelconsaction.caption", "Aktion"};
inline constexpr TKeyedText checkboxconsactive{"tmainform.checkboxconsactive.caption", "Konsole aktiv"};
inline constexpr TKeyedText labelconsport{"tmainform.labelconsport.caption", "Schnittstelle"};
inline constexpr TKeyedText labelconsoptions{"tmainform.labelconsoptions.caption", "Optionen"};
inline constexpr TKeyedText labelconsfont{"tmainform.labelconsfont.caption", "Schriftart"};
inline constexpr TKeyedText buttonconsfont{"tmainform.buttonconsfont.caption", "Schrift"};
inline constexpr TKeyedText checkboxconsrec{"tmainform.checkboxconsrec.caption", "Dateiaufzeichnung"};
inline constexpr TKeyedText buttonconsfile{"tmainform.buttonconsfile.caption", "Datei"};
inline constexpr TKeyedText labelconshelp{"tmainform.labelconshelp.caption", "Hilfe"};
inline constexpr TKeyedText labeltermaction{"tmainform.labeltermaction.caption", "Aktion"};
// The number in the name is part of the key as well. Renaming the constant alone breaks the rule
// that identifier and key agree, and changing the key breaks the match with code that asks for the
// old one.
inline constexpr TKeyedText checkbox1{"tmainform.checkbox1.caption", "Terminal aktiv"};
inline constexpr TKeyedText labeltermport{"tmainform.labeltermport.caption", "Schnittstelle"};
inline constexpr TKeyedText labeltermchoice{"tmainform.labeltermchoice.caption", "Auswahl"};
inline constexpr TKeyedText labeltermportchoice{"tmainform.labeltermportchoice.caption", "Terminalschnittstelle:"};
inline constexpr TKeyedText labeltermhelp{"tmainform.labeltermhelp.caption", "Hilfe"};
inline constexpr TKeyedText labelintfedit{"tmainform.labelintfedit.caption", "Bearbeiten"};
inline constexpr TKeyedText labelintfadd{"tmainform.labelintfadd.caption", "Schnittstelle Hinzufügen"};
inline constexpr TKeyedText labelintftools{"tmainform.labelintftools.caption", "Hilfsmittel"};
inline constexpr TKeyedText labelintfhelp{"tmainform.labelintfhelp.caption", "Hilfe"};
inline constexpr TKeyedText menuitem_language{"tmainform.menuitem_language.caption", "Sprache"};
// The three language names are each written in their own language, so a user who cannot read the
// current one still finds the right entry.
inline constexpr TKeyedText menuitem_de{"tmainform.menuitem_de.caption", "Deutsch"};
inline constexpr TKeyedText menuitem_en{"tmainform.menuitem_en.caption", "English"};
// These characters do not exist in Latin-1, so the file has to stay in a Unicode encoding such as
// UTF-8.
inline constexpr TKeyedText menuitem_zh{"tmainform.menuitem_zh.caption", "中文"};
inline constexpr TKeyedText menuitem_settings{"tmainform.menuitem_settings.caption", "Einstellungen"};

// The elements are copies, so &Texts[0] and &iconbuttonneu are different addresses: compare keys,
// not pointers. The size follows from the list, so a constant left out here still compiles and is
// just absent for code that walks the array.
inline constexpr TKeyedText Texts[] = {
    iconbuttonneu,       iconbuttonoeffnen, iconbuttonsaveas,    iconbuttonsave,
    iconbuttonextras,    labelrunport,      labelruninst,        labelrunmanual,
    labelrecv,           labelsend,         labelrunshow,        checkboxcompilestate,
    labelrunview,        labelrunnotices,   labelnotifyrecvloss, labelnotifysendloss,
    labelnotifyconnlost, labeleditedit,     labeleditadd,        labeledittools,
    buttoninstopt,       labelconsaction,   checkboxconsactive,  labelconsport,
    labelconsoptions,    labelconsfont,     buttonconsfont,      checkboxconsrec,
    buttonconsfile,      labelconshelp,     labeltermaction,     checkbox1,
    labeltermport,       labeltermchoice,   labeltermportchoice, labeltermhelp,
    labelintfedit,       labelintfadd,      labelintftools,      labelintfhelp,
    menuitem_language,   menuitem_de,       menuitem_en,         menuitem_zh,
    menuitem_settings};

} // namespace tmainform
