/*
 * Pairs each text of the box with a key and a German wording, as compile-time constants, and
 * declares the widget that shows them. Texts gathers the constants in one array. The widget has a
 * fixed set of children, one label and three memos, and FillTexts can be run again at any time
 * after construction, since it only sets the memos anew.
 */
#pragma once
// The about box: the program's name, version, build date and platform, the
// libraries it links and its licence. Shown as an embedded dialog; its texts
// are filled at start-up and again after every language switch.
#include "foundation/uKeyedText.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace uabout {
inline constexpr TKeyedText saboutbrenlo{"uabout.saboutbrenlo", "Über Brenlo"};
// Ends in a blank so that a value can follow directly; saboutdate does the same.
inline constexpr TKeyedText saboutversion{"uabout.saboutversion", "Version: "};
inline constexpr TKeyedText saboutdate{"uabout.saboutdate", "Datum: "};
inline constexpr TKeyedText saboutrights{"uabout.saboutrights", "Alle Rechte beim Brenlo-Projekt."};
// The compiler joins the pieces into one string, so only the \n marks break lines. A piece that
// ends in mid-sentence needs its own trailing blank, as in "License v3 " before "(LGPL v3)".
inline constexpr TKeyedText saboutlibs{
    "uabout.saboutlibs",
    "Brenlo verwendet die folgenden Bibliotheken:\n"
    "Qt 6 (Core, Gui, Widgets, Network, PrintSupport) unter der GNU Lesser General Public License v3 "
    "(LGPL v3); Lizenz: https://www.gnu.org/licenses/lgpl-3.0.html, Quelltexte: "
    "https://download.qt.io/.\n"
    "QCustomPlot 2.1 (Build für Qt 6) unter der GNU General Public License v3 oder später (GPL v3+); "
    "Lizenz: https://www.gnu.org/licenses/gpl-3.0.html, Quelltexte: https://www.qcustomplot.com/.\n"
    "libglvnd (OpenGL, GLX) unter einer MIT-artigen Lizenz; Lizenz und Quelltexte: "
    "https://gitlab.freedesktop.org/glvnd/libglvnd.\n"
    "GNU C Library unter der GNU LGPL v2.1 oder später, GCC-Laufzeit (libstdc++, libgcc) unter der GNU "
    "GPL v3 mit der GCC Runtime Library Exception; Lizenzen: https://www.gnu.org/licenses/, Quelltexte: "
    "https://ftp.gnu.org/gnu/.\n"
    "Auf Debian stehen die Lizenztexte unter /usr/share/common-licenses und in "
    "/usr/share/doc/<Paket>/copyright."};
// Licence and disclaimer share one key, parted by an empty line, so a translation has to supply
// both.
inline constexpr TKeyedText saboutlicence{
    "uabout.saboutlicence",
    "Lizenz\n"
    "Brenlo ist freie Software: Sie dürfen es unter den Bedingungen der GNU General Public License, "
    "Version 3 oder (nach Ihrer Wahl) jeder späteren Version, wie von der Free Software Foundation "
    "veröffentlicht, weitergeben und/oder verändern. Weil Brenlo mit QCustomPlot (GPL v3 oder später) "
    "gebunden ist, wird es unter diesen Bedingungen verbreitet. Lizenztext: "
    "https://www.gnu.org/licenses/gpl-3.0.html (auf Debian /usr/share/common-licenses/GPL-3).\n"
    "\n"
    "Haftungsausschluss\n"
    "Das Programm wird so bereitgestellt, wie es ist, ohne jede ausdrückliche oder stillschweigende "
    "Gewähr, auch nicht für die Eignung zu einem bestimmten Zweck. Der Rechteinhaber, das "
    "Brenlo-Projekt, haftet nicht für Schäden, die aus der Verwendung des Programms oder der mit ihm "
    "gesteuerten Geräte entstehen."};
// Lists the constants by hand: a text added above has to be entered here as well.
inline constexpr TKeyedText Texts[] = {saboutbrenlo, saboutversion, saboutdate,
                                       saboutrights, saboutlibs,    saboutlicence};
} // namespace uabout

class TFormAbout : public QWidget {
public:
    static constexpr int FormWidth = 722;
    static constexpr int FormHeight = 545;
    static constexpr const char* Date = "22.10.2017";
    // Starts with a blank, so it can be put straight after another text.
    static constexpr const char* Platform = " (ARMV6Linux)";

    explicit TFormAbout(QWidget* parent);

    // Fills the three memos from the texts in force.
    void FillTexts();

    // These pointers have no initial value: the constructor has to set them before FillTexts uses
    // the memos.
    QLabel* Label1;
    QPlainTextEdit* MemoVersion;
    QPlainTextEdit* MemoLibs;
    QPlainTextEdit* MemoLizenz;
};
