#pragma once
// The section "BRGLOBALGENERAL" of the settings file: the user's choices
// that belong to no project. The language code, the project directory and
// the current project live elsewhere; the section reads and writes them
// where they live. The start choices (load the last project, start in run
// mode) and the remembered last project live here; the decimal separator
// lives in TGlobalSettings.
#include <functional>
#include <string>

class TGlobalSettingsSection {
public:
    static constexpr const char* SectionName = "BRGLOBALGENERAL";
    static constexpr const char* Version = "V1.01";

    // Creates the one object and registers its section in the settings file
    // (after TSettingLoad::Init).
    static void Init();
    static TGlobalSettingsSection& Instance();

    // Once, right after the settings file was read: loads the last project
    // when asked to (silently; a project that does not load leaves a new,
    // unnamed one), then selects the run tab when asked to.
    static void ApplyAtStart();

    bool AutoLoadProject = false;
    bool StartInRunMode = false;
    // The last project opened, saved or loaded (full name). It is written at
    // shutdown when the current project has no name, so a new project never
    // takes the last project's name: saving it asks for a name.
    std::string LastProjectFile;

    // Switches the program's language; the settings file calls it when it
    // reads a language other than "nn".
    static inline std::function<void(const std::string&)> SwitchLanguage;

    // ---- accessors of the section ----
    void GetVersion(std::string& value);
    void SetVersion(std::string& value);
    void GetLanguage(std::string& value);
    void SetLanguage(std::string& value);
    void GetProjectPath(std::string& value);
    void SetProjectPath(std::string& value);
    void GetLastProjectFile(std::string& value);
    void SetLastProjectFile(std::string& value);
    void GetDecimalSeparator(int& value);
    void SetDecimalSeparator(int& value);
    void GetAutoLoadProject(bool& value);
    void SetAutoLoadProject(bool& value);
    void GetStartInRunMode(bool& value);
    void SetStartInRunMode(bool& value);
};
