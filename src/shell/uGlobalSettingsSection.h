#pragma once
// The section "BRGLOBALGENERAL" of the settings file: the user's choices
// that belong to no project. The language code, the project directory and
// the last project live elsewhere; the section reads them where they live.
// The start choices (load the last project, start in run mode) live here.
#include <string>

class TGlobalSettingsSection {
public:
    static constexpr const char* SectionName = "BRGLOBALGENERAL";
    static constexpr const char* Version = "V1.01";

    // Creates the one object and registers its section in the settings file
    // (after TSettingLoad::Init).
    static void Init();
    static TGlobalSettingsSection& Instance();

    bool AutoLoadProject = false;
    bool StartInRunMode = false;

    // ---- accessors of the section ----
    void GetVersion(std::string& value);
    void GetLanguage(std::string& value);
    void GetProjectPath(std::string& value);
    void GetLastProjectFile(std::string& value);
    void GetDecimalSeparator(int& value);
    void GetAutoLoadProject(bool& value);
    void GetStartInRunMode(bool& value);
};
