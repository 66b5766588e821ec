#include "shell/uGlobalSettingsSection.h"

#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uGlobalSettings.h"
#include "shell/uLangUpdate.h"
#include "shell/uSettingLoader.h"

TGlobalSettingsSection& TGlobalSettingsSection::Instance()
{
    static TGlobalSettingsSection settings;
    return settings;
}

void TGlobalSettingsSection::Init()
{
    TGlobalSettingsSection& s = Instance();
    s = TGlobalSettingsSection{};
    TSLSet::Create(SectionName, &s);
    TFLEString::Create("brVersion", &TGlobalSettingsSection::GetVersion);
    TFLEString::Create("language", &TGlobalSettingsSection::GetLanguage);
    TFLEString::Create("projectPath", &TGlobalSettingsSection::GetProjectPath);
    TFLEString::Create("lastProjectFile", &TGlobalSettingsSection::GetLastProjectFile);
    TFLEEnum::Create("decimalSeparator", &TGlobalSettingsSection::GetDecimalSeparator).Names = {"system", "point",
                                                                                                 "komma"};
    TFLEBool::Create("autoLoadProject", &TGlobalSettingsSection::GetAutoLoadProject);
    TFLEBool::Create("startInRunMode", &TGlobalSettingsSection::GetStartInRunMode);
}

void TGlobalSettingsSection::GetVersion(std::string& value)
{
    value = Version;
}

void TGlobalSettingsSection::GetLanguage(std::string& value)
{
    value = TLanguage::LangCode;
}

void TGlobalSettingsSection::GetProjectPath(std::string& value)
{
    value = TFileLoad::ProjectPath;
}

void TGlobalSettingsSection::GetLastProjectFile(std::string& value)
{
    value = uFileNames::MakeRelativePath(TFileLoad::FileName);
}

void TGlobalSettingsSection::GetDecimalSeparator(int& value)
{
    value = static_cast<int>(TGlobalSettings::DecimalSeparatorMode());
}

void TGlobalSettingsSection::GetAutoLoadProject(bool& value)
{
    value = AutoLoadProject;
}

void TGlobalSettingsSection::GetStartInRunMode(bool& value)
{
    value = StartInRunMode;
}
