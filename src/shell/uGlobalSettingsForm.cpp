/*
 * Lays out the rows at fixed pixel positions and moves values between the controls and two stores:
 * the decimal separator in TGlobalSettings, the two start choices in TGlobalSettingsSection. The
 * constructor ends with LangUpdate, so both lists have entries before LoadFromSettings can select
 * one. List positions stand for values throughout: load, apply and LangUpdate must agree on the
 * order of the entries.
 */
#include "shell/uGlobalSettingsForm.h"

#include "foundation/uGlobalSettings.h"
#include "framework/widgets/uTextBindings.h"
#include "shell/uGlobalSettingsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int LabelX = 24;
constexpr int ControlX = 256;
constexpr int ControlWidth = 160;

QLabel* RowLabel(QWidget* parent, const TKeyedText& text, int y)
{
    auto* label = new QLabel(parent);
    uTextBindings::Caption(label, text);
    label->move(LabelX, y);
    return label;
}

QComboBox* RowList(QWidget* parent, const char* name, int y)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(ControlX, y, ControlWidth, list->sizeHint().height());
    return list;
}

} // namespace

TFormGlobalSettings::TFormGlobalSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormGlobalSettings"));
    resize(DesignWidth, DesignHeight);
    LabelDecSep = RowLabel(this, tformglobalsettings::labeldecsep, 16);
    ComboBoxDecSep = RowList(this, "ComboBoxDecSep", 16);
    LabelOnStart = RowLabel(this, tformglobalsettings::labelonstart, 62);
    CheckBoxLoadLastProject = new QCheckBox(this);
    uTextBindings::Caption(CheckBoxLoadLastProject, tformglobalsettings::checkboxloadlastproject);
    CheckBoxLoadLastProject->setObjectName(QStringLiteral("CheckBoxLoadLastProject"));
    // The box reaches to the form's right margin, so that its caption has
    // room in every language and font, not only the laid-out width.
    CheckBoxLoadLastProject->setGeometry(ControlX, 62, std::max(ControlWidth, DesignWidth - ControlX - 6),
                                         CheckBoxLoadLastProject->sizeHint().height());
    LabelModeOnStart = RowLabel(this, tformglobalsettings::labelmodeonstart, 96);
    ComboBoxModeOnStart = RowList(this, "ComboBoxModeOnStart", 96);
    LangUpdate();
}

void TFormGlobalSettings::LoadFromSettings()
{
    const TGlobalSettingsSection& s = TGlobalSettingsSection::Instance();
    // The enum's number is the row: the entries that LangUpdate adds must stand in the order of
    // TDecimalSeparator.
    ComboBoxDecSep->setCurrentIndex(static_cast<int>(TGlobalSettings::DecimalSeparatorMode()));
    ComboBoxModeOnStart->setCurrentIndex(s.StartInRunMode ? 1 : 0);
    CheckBoxLoadLastProject->setChecked(s.AutoLoadProject);
}

void TFormGlobalSettings::ApplyToSettings()
{
    TGlobalSettingsSection& s = TGlobalSettingsSection::Instance();
    TGlobalSettings::SetDecimalSeparator(static_cast<TDecimalSeparator>(ComboBoxDecSep->currentIndex()));
    // Row 1 is the run mode, row 0 the edit mode, as LoadFromSettings sets them.
    s.StartInRunMode = ComboBoxModeOnStart->currentIndex() == 1;
    s.AutoLoadProject = CheckBoxLoadLastProject->isChecked();
}

void TFormGlobalSettings::LangUpdate()
{
    namespace t = uglobalsettingsform;
    // Clearing a list drops its selection, so both rows are noted first and put back by position,
    // not by word: row 2 stays row 2 in each language. In the constructor's call the lists are
    // still empty, currentIndex gives -1, and row 0 is selected.
    const int decSep = ComboBoxDecSep->currentIndex();
    const int mode = ComboBoxModeOnStart->currentIndex();
    ComboBoxDecSep->clear();
    ComboBoxDecSep->addItems({Tr(t::ssgsystem), Tr(t::ssgpunkt), Tr(t::ssgkomma)});
    ComboBoxModeOnStart->clear();
    ComboBoxModeOnStart->addItems({Tr(t::ssgbearb), Tr(t::ssgausf)});
    ComboBoxDecSep->setCurrentIndex(decSep < 0 ? 0 : decSep);
    ComboBoxModeOnStart->setCurrentIndex(mode < 0 ? 0 : mode);
}
