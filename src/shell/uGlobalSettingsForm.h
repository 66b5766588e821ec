#pragma once
// The dialog "Globale Einstellungen": the decimal separator of sent numbers
// and what happens at start. It runs embedded in the main window; its
// choices take effect on OK and reach the settings file at shutdown.
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

class TFormGlobalSettings : public QWidget {
public:
    static constexpr int DesignWidth = 442;
    static constexpr int DesignHeight = 145;

    // The texts of the two drop-down lists.
    struct TTexts {
        QString System = QStringLiteral("System");
        QString Punkt = QStringLiteral("Punkt");
        QString Komma = QStringLiteral("Komma");
        QString Bearbeiten = QStringLiteral("Bearbeiten");
        QString Ausfuehren = QStringLiteral("Ausführen");
    };
    static TTexts& Texts();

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
