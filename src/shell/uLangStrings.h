/*
 * Pairs each text's lookup key with its built-in German wording, so a caption can be shown while
 * no catalogue is loaded. Code uses a constant in two ways: Tr gives the wording in force at that
 * moment, while uTextBindings ties the constant to a component and sets the text again when a
 * catalogue is put in force. Texts fetched with Tr therefore need a caller that fetches them again
 * after a switch, as TLanguage::UpdateAll does. The array at the end gathers the same constants in
 * one list.
 */
#pragma once
// The shell's shared texts: tab captions, ribbon buttons, dialog buttons and
// the three help texts.
#include "foundation/uKeyedText.h"

namespace ulangstrings {

// TLanguage::TabCaptions returns these five in the order run, edit, cons, term, interf. They are
// not bound to a component, so MenueLangUpdate hands them to the tab bar again after a switch.
inline constexpr TKeyedText stabrun{"ulangstrings.stabrun", "Ausführen"};
inline constexpr TKeyedText stabedit{"ulangstrings.stabedit", "Bearbeiten"};
inline constexpr TKeyedText stabcons{"ulangstrings.stabcons", "Konsole"};
inline constexpr TKeyedText stabterm{"ulangstrings.stabterm", "Terminal"};
inline constexpr TKeyedText stabinterf{"ulangstrings.stabinterf", "Schnittstelle"};
// One text serves several buttons: the run, console and terminal pages each bind this constant and
// the next, so a changed wording shows on three pages.
inline constexpr TKeyedText sbuttonconnect{"ulangstrings.sbuttonconnect", "Verbinden"};
inline constexpr TKeyedText sbuttondisconnect{"ulangstrings.sbuttondisconnect", "Trennen"};
inline constexpr TKeyedText sbuttonvalreset{"ulangstrings.sbuttonvalreset", "Werte löschen"};
inline constexpr TKeyedText sbuttonfullwindow{"ulangstrings.sbuttonfullwindow", "Vollfenster"};
inline constexpr TKeyedText sbuttonfullscreen{"ulangstrings.sbuttonfullscreen", "Vollbild"};
// Labels ButtonDelete on the edit page and BitBtnEntf on the interface page, so the wording has to
// suit both.
inline constexpr TKeyedText sbuttondelete{"ulangstrings.sbuttondelete", "Entfernen"};
inline constexpr TKeyedText sbuttoninstad{"ulangstrings.sbuttoninstad", "Analog/Digital"};
inline constexpr TKeyedText sbuttoninstchart{"ulangstrings.sbuttoninstchart", "Diagramme"};
inline constexpr TKeyedText sbuttoninsttext{"ulangstrings.sbuttoninsttext", "Textinstrumente"};
inline constexpr TKeyedText sbuttoninstswitches{"ulangstrings.sbuttoninstswitches", "Schaltinstrumente"};
// BuildEditPage binds ButtonInstOpt to tmainform::buttoninstopt, not to this text. MenueLangUpdate
// puts this one on the button after the bindings have been applied.
inline constexpr TKeyedText sbuttoninstopt{"ulangstrings.sbuttoninstopt", "Optische Instr."};
inline constexpr TKeyedText sbuttoninstext{"ulangstrings.sbuttoninstext", "Erweiterte Instr."};
inline constexpr TKeyedText sbuttoninstbmp{"ulangstrings.sbuttoninstbmp", "Bitmap-Instr."};
inline constexpr TKeyedText sbuttonkanalliste{"ulangstrings.sbuttonkanalliste", "Kanalliste"};
inline constexpr TKeyedText sbuttonhintergrund{"ulangstrings.sbuttonhintergrund", "Hintergrund"};
inline constexpr TKeyedText sbuttonclear{"ulangstrings.sbuttonclear", "Anzeige Löschen"};
inline constexpr TKeyedText sbuttoncom{"ulangstrings.sbuttoncom", "Serielle"};
inline constexpr TKeyedText sbuttonudp{"ulangstrings.sbuttonudp", "UDP-Verbindung"};
inline constexpr TKeyedText sbuttonurl{"ulangstrings.sbuttonurl", "URL-Anfrage"};
inline constexpr TKeyedText sbuttontest{"ulangstrings.sbuttontest", "Verbindungstest"};
inline constexpr TKeyedText sok{"ulangstrings.sok", "OK"};
inline constexpr TKeyedText sabbrechen{"ulangstrings.sabbrechen", "Abbrechen"};
inline constexpr TKeyedText sschliessen{"ulangstrings.sschliessen", "Schließen"};
inline constexpr TKeyedText sglobaleeinst{"ulangstrings.sglobaleeinst", "Globale Einstellungen"};
// The doubled backslash shows a backslash and an n to the reader, while the single one breaks the
// line. Adjacent literals are joined without a gap, so a part that runs on carries its own space
// or line break at its end.
inline constexpr TKeyedText shelpcons{
    "ulangstrings.shelpcons",
    "Bei aktivierter Konsole werden alle auf Kanal #0 eintreffenden Werte und Texte angezeigt. "
    "Kanal #0 ist für die Konsole reserviert. Ein Zeilenumbruch wird als \\n geschrieben.\n"
    "Beispiele: #0F12,3; #0SEins\\n;"};
inline constexpr TKeyedText shelpterm{
    "ulangstrings.shelpterm",
    "Bei aktiviertem Terminal werden alle Zeichen angezeigt, die an der unter "
    "\"Terminalschnittstelle\" gewählten Schnittstelle eintreffen. Im rechten Fenster stehen die "
    "gültigen Befehle dieser Schnittstelle; ein x markiert einen Befehl, der an ein Instrument "
    "übergeben wurde."};
inline constexpr TKeyedText shelpinterf{
    "ulangstrings.shelpinterf",
    "Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem Kanalfilter werden nur "
    "Befehle mit Kanälen innerhalb der angegebenen Bereiche entgegengenommen (Eingang) und gesendet "
    "(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar)."};

// Holds copies of the constants in the order of their declaration. Nothing fills it by itself: a
// new text has to be entered here by hand as well, or code that goes through the array passes it
// over.
inline constexpr TKeyedText Texts[] = {stabrun,
                                       stabedit,
                                       stabcons,
                                       stabterm,
                                       stabinterf,
                                       sbuttonconnect,
                                       sbuttondisconnect,
                                       sbuttonvalreset,
                                       sbuttonfullwindow,
                                       sbuttonfullscreen,
                                       sbuttondelete,
                                       sbuttoninstad,
                                       sbuttoninstchart,
                                       sbuttoninsttext,
                                       sbuttoninstswitches,
                                       sbuttoninstopt,
                                       sbuttoninstext,
                                       sbuttoninstbmp,
                                       sbuttonkanalliste,
                                       sbuttonhintergrund,
                                       sbuttonclear,
                                       sbuttoncom,
                                       sbuttonudp,
                                       sbuttonurl,
                                       sbuttontest,
                                       sok,
                                       sabbrechen,
                                       sschliessen,
                                       sglobaleeinst,
                                       shelpcons,
                                       shelpterm,
                                       shelpinterf};

} // namespace ulangstrings
