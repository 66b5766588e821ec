#pragma once
// The settings file "brenlo.settings" in the working directory: the same
// layout as a project file (sections of key-and-value lines under a header
// line), written by the section-file engine with its own list of sets.
#include "foundation/uFileLoad.h"

#include <string_view>

// A settings set: a section set bound to one fixed object, which its
// entries read and write.
class TSLSet : public TFLSet {
public:
    // Creates the set in the settings file's list and makes it the set that
    // the entries created next join.
    static TSLSet& Create(std::string_view name, TFLObjectRef object);

    TSLSet(TSectionFile& file, std::string_view name, TFLObjectRef object);

    TFLObjectRef Obj;

    // The fixed object becomes current, then the section is written.
    void SaveSet() override;
};

class TSettingLoad {
public:
    static constexpr const char* FileName = "brenlo.settings";

    // Creates the empty list of settings sets (start-up, before any set).
    static void Init();
    // Writes every set in list order; the file is replaced. A file that
    // cannot be written is not reported and the old one stays.
    static void SaveSettings();
    // Reads the file and hands each section to the first set whose name
    // begins its header line. A missing file is not an error: every setting
    // keeps its start value. False when the file was not read to its end (a
    // close request, a read error, a line too long to be an entry) or exists
    // but cannot be opened: the settings then hold only part of it, or none,
    // and writing them back would lose the rest.
    static bool LoadSettings();
    // Frees the list (end of the program, tests).
    static void Release();
    // The settings file's sets; null before Init.
    static TSectionFile* File();
};
