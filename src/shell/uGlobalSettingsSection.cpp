#include "shell/uGlobalSettingsSection.h"

#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uGlobalSettings.h"
#include "foundation/uTextCaps.h"
#include "framework/widgets/uTabBar.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uSettingLoader.h"
#include "shell/uSheetSelect.h"

namespace {

constexpr std::size_t LangCodeLength = 2;

// A language switch re-applies texts all over the program and may use the
// section-file engine on its way (listings, sets); the settings file is read
// on, line by line, with the engine's state as it was.
class TEngineStateKeeper {
public:
    TEngineStateKeeper() : set_(TFileLoad::CurrentSet), object_(TFileLoad::CurrentObject), index_(TFileLoad::EntryIndex)
    {
    }
    ~TEngineStateKeeper()
    {
        TFileLoad::CurrentSet = set_;
        TFileLoad::CurrentObject = object_;
        TFileLoad::EntryIndex = index_;
    }
    TEngineStateKeeper(const TEngineStateKeeper&) = delete;
    TEngineStateKeeper& operator=(const TEngineStateKeeper&) = delete;

private:
    TFLSet* set_;
    TFLObjectRef object_;
    int index_;
};

// Loads the remembered last project into a new project; true when it read.
bool LoadLastProject(const std::string& name)
{
    TFileHandling::New();
    const std::string oldPath = TFileLoad::ProjectPath;
    TFileLoad::FileName = name;
    TFileLoad::ProjectPath = uFileNames::ExtractPath(name);
    // A load stopped because the program is asked to end keeps the name:
    // the next start loads the project again.
    if (TFileHandling::ReadProject() || TFileLoad::LoadStopped())
        return true;
    // A failed read has left the project without a name already.
    TFileLoad::ProjectPath = oldPath;
    TFileHandling::New();
    return false;
}

} // namespace

TGlobalSettingsSection& TGlobalSettingsSection::Instance()
{
    static TGlobalSettingsSection settings;
    return settings;
}

void TGlobalSettingsSection::Init()
{
    TGlobalSettingsSection& s = Instance();
    s = TGlobalSettingsSection{};
    if (!SwitchLanguage)
        SwitchLanguage = [](const std::string& code) { TLanguage::SetLanguage(code); };
    using S = TGlobalSettingsSection;
    TSLSet::Create(SectionName, &s);
    TFLEString::Create("brVersion", &S::GetVersion, &S::SetVersion);
    TFLEString::Create("language", &S::GetLanguage, &S::SetLanguage);
    TFLEString::Create("projectPath", &S::GetProjectPath, &S::SetProjectPath);
    TFLEString::Create("lastProjectFile", &S::GetLastProjectFile, &S::SetLastProjectFile);
    TFLEEnum::Create("decimalSeparator", &S::GetDecimalSeparator, &S::SetDecimalSeparator).Names = {"system", "point",
                                                                                                    "komma"};
    TFLEBool::Create("autoLoadProject", &S::GetAutoLoadProject, &S::SetAutoLoadProject);
    TFLEBool::Create("startInRunMode", &S::GetStartInRunMode, &S::SetStartInRunMode);
}

void TGlobalSettingsSection::ApplyAtStart()
{
    TGlobalSettingsSection& s = Instance();
    if (s.AutoLoadProject && !s.LastProjectFile.empty() && !LoadLastProject(s.LastProjectFile))
        s.LastProjectFile.clear();
    if (s.StartInRunMode)
        if (TTabBar* bar = TGlobal::TabBar())
            bar->SetTabIndex(TSheetSelect::TabRun);
}

void TGlobalSettingsSection::GetVersion(std::string& value)
{
    value = Version;
}

void TGlobalSettingsSection::SetVersion(std::string&)
{
}

void TGlobalSettingsSection::GetLanguage(std::string& value)
{
    value = TLanguage::LangCode;
}

void TGlobalSettingsSection::SetLanguage(std::string& value)
{
    // Cut as stored: a code cut inside a character would be saved as a byte
    // that reads back as another character.
    TLanguage::LangCode = uTextCaps::CapUtf8(value, LangCodeLength);
    if (TLanguage::LangCode != "nn" && SwitchLanguage) {
        TEngineStateKeeper keep;
        SwitchLanguage(TLanguage::LangCode);
    }
}

void TGlobalSettingsSection::GetProjectPath(std::string& value)
{
    value = TFileLoad::ProjectPath;
}

void TGlobalSettingsSection::SetProjectPath(std::string& value)
{
    if (value.empty())
        return;
    // The path ends in its separator: file names are joined to it as they
    // stand, and a hand-edited path without one would make the last
    // project's name grow by the folder's name on every start.
    if (!value.ends_with('/'))
        value += '/';
    TFileLoad::ProjectPath = value;
    TFileHandling::SetInitialDirectory(QString::fromStdString(value));
}

void TGlobalSettingsSection::GetLastProjectFile(std::string& value)
{
    value = uFileNames::MakeRelativePath(TFileLoad::FileName.empty() ? LastProjectFile : TFileLoad::FileName);
}

void TGlobalSettingsSection::SetLastProjectFile(std::string& value)
{
    if (!value.empty())
        LastProjectFile = uFileNames::MakeAbsolutePath(value);
}

void TGlobalSettingsSection::GetDecimalSeparator(int& value)
{
    value = static_cast<int>(TGlobalSettings::DecimalSeparatorMode());
}

void TGlobalSettingsSection::SetDecimalSeparator(int& value)
{
    TGlobalSettings::SetDecimalSeparator(static_cast<TDecimalSeparator>(value));
}

void TGlobalSettingsSection::GetAutoLoadProject(bool& value)
{
    value = AutoLoadProject;
}

void TGlobalSettingsSection::SetAutoLoadProject(bool& value)
{
    AutoLoadProject = value;
}

void TGlobalSettingsSection::GetStartInRunMode(bool& value)
{
    value = StartInRunMode;
}

void TGlobalSettingsSection::SetStartInRunMode(bool& value)
{
    StartInRunMode = value;
}
