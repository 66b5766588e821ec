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
inline constexpr TKeyedText saboutversion{"uabout.saboutversion", "Version: "};
inline constexpr TKeyedText saboutdate{"uabout.saboutdate", "Datum: "};
inline constexpr TKeyedText saboutrights{"uabout.saboutrights", "Alle Rechte beim Brenlo-Projekt."};
inline constexpr TKeyedText saboutlibs{
    "uabout.saboutlibs",
    "Brenlo verwendet die folgenden Bibliotheken:\n"
    "Qt 6 (Core, Gui, Widgets, Network) unter der GNU Lesser General Public License v3 (LGPL v3). "
    "Die Lizenz ist unter https://www.gnu.org/licenses/lgpl-3.0.html veröffentlicht, die Quelltexte von Qt "
    "unter https://download.qt.io/."};
inline constexpr TKeyedText saboutlicence{
    "uabout.saboutlicence",
    "Lizenz\n"
    "Brenlo darf frei verwendet, kopiert und weitergegeben werden.\n\n"
    "Haftungsausschluss\n"
    "Das Programm wird so bereitgestellt, wie es ist, ohne jede ausdrückliche oder stillschweigende Gewähr, "
    "auch nicht für die Eignung zu einem bestimmten Zweck. Der Rechteinhaber, das Brenlo-Projekt, haftet nicht "
    "für Schäden, die aus der Verwendung des Programms oder der mit ihm gesteuerten Geräte entstehen."};
inline constexpr TKeyedText Texts[] = {saboutbrenlo, saboutversion, saboutdate,
                                       saboutrights, saboutlibs,    saboutlicence};
} // namespace uabout

class TFormAbout : public QWidget {
public:
    static constexpr int FormWidth = 722;
    static constexpr int FormHeight = 545;
    static constexpr const char* Date = "22.10.2017";
    static constexpr const char* Platform = " (ARMV6Linux)";

    explicit TFormAbout(QWidget* parent);

    // Fills the three memos from the texts in force.
    void FillTexts();

    QLabel* Label1;
    QPlainTextEdit* MemoVersion;
    QPlainTextEdit* MemoLibs;
    QPlainTextEdit* MemoLizenz;
};
