#pragma once
// The dialog "Globale Einstellungen": the decimal separator of sent numbers
// and what happens at start. It runs embedded in the main window; its
// choices take effect on OK and reach the settings file at shutdown.
#include "foundation/uKeyedText.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

// The words of the two drop-down lists.
namespace uglobalsettingsform {
inline constexpr TKeyedText ssgsystem{"uglobalsettingsform.ssgsystem", "System"};
inline constexpr TKeyedText ssgpunkt{"uglobalsettingsform.ssgpunkt", "Punkt"};
inline constexpr TKeyedText ssgkomma{"uglobalsettingsform.ssgkomma", "Komma"};
inline constexpr TKeyedText ssgbearb{"uglobalsettingsform.ssgbearb", "Bearbeiten"};
inline constexpr TKeyedText ssgausf{"uglobalsettingsform.ssgausf", "Ausführen"};
inline constexpr TKeyedText Texts[] = {ssgsystem, ssgpunkt, ssgkomma, ssgbearb, ssgausf};
} // namespace uglobalsettingsform

// The dialog's component texts.
namespace tformglobalsettings {
inline constexpr TKeyedText labeldecsep{"tformglobalsettings.labeldecsep.caption", "Dezimaltrenner"};
inline constexpr TKeyedText labelonstart{"tformglobalsettings.labelonstart.caption", "Beim Programmstart"};
inline constexpr TKeyedText checkboxloadlastproject{"tformglobalsettings.checkboxloadlastproject.caption",
                                                    "Letztes Projekt laden"};
inline constexpr TKeyedText labelmodeonstart{"tformglobalsettings.labelmodeonstart.caption",
                                             "Modus nach Programmstart"};
inline constexpr TKeyedText Texts[] = {labeldecsep, labelonstart, checkboxloadlastproject, labelmodeonstart};
} // namespace tformglobalsettings

class TFormGlobalSettings : public QWidget {
public:
    static constexpr int DesignWidth = 442;
    static constexpr int DesignHeight = 145;

    explicit TFormGlobalSettings(QWidget* parent);

    QLabel* LabelDecSep = nullptr;
    QComboBox* ComboBoxDecSep = nullptr;
    QLabel* LabelOnStart = nullptr;
    QCheckBox* CheckBoxLoadLastProject = nullptr;
    QLabel* LabelModeOnStart = nullptr;
    QComboBox* ComboBoxModeOnStart = nullptr;

    // Fills the controls from the settings.
    void LoadFromSettings();
    // Takes the controls' choices into the settings.
    void ApplyToSettings();
    // Fills both lists again in the current language.
    void LangUpdate();
};
