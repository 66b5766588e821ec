/*
 * Keeps one section file for the settings in a file-local pointer and runs its loading and saving.
 * Sets join through TSLSet::Create, which makes the file object on demand. They have to be added
 * before LoadSettings, because sections are handed to sets already in the list, and without a file
 * object loading returns true at once.
 */
#include "shell/uSettingLoader.h"

#include "foundation/uDebugLog.h"
#include "foundation/uRegularFile.h"

#include <memory>

namespace {
std::unique_ptr<TSectionFile> SettingsFile;
} // namespace

TSLSet& TSLSet::Create(std::string_view name, TFLObjectRef object)
{
    TSectionFile* file = TSettingLoad::File();
    if (!file) {
        TSettingLoad::Init();
        file = TSettingLoad::File();
    }
    return static_cast<TSLSet&>(file->AddSet(std::make_unique<TSLSet>(*file, name, object)));
}

TSLSet::TSLSet(TSectionFile& file, std::string_view name, TFLObjectRef object)
    : TFLSet(file, name, [object] { return object; }), Obj(object)
{
}

void TSLSet::SaveSet()
{
    // Has to come before the base call: the entries read the current object and would otherwise
    // save the values of whichever object was current last.
    TFileLoad::CurrentObject = Obj;
    TFLSet::SaveSet();
}

void TSettingLoad::Init()
{
    // A second call destroys the old file object, so a pointer obtained earlier from File is no
    // longer valid.
    SettingsFile = std::make_unique<TSectionFile>();
}

void TSettingLoad::Release()
{
    SettingsFile.reset();
}

TSectionFile* TSettingLoad::File()
{
    return SettingsFile.get();
}

void TSettingLoad::SaveSettings()
{
    if (!SettingsFile)
        return;
    if (!SettingsFile->OpenWrite(FileName)) {
        uDebugLog::DebugLn("SaveSettings: cannot open ", FileName);
        return;
    }
    for (const auto& set : SettingsFile->SetList())
        set->SaveSet();
    if (!SettingsFile->CloseFile())
        uDebugLog::DebugLn("SaveSettings: not written");
}

bool TSettingLoad::LoadSettings()
{
    if (!SettingsFile)
        return true;
    if (!SettingsFile->OpenRead(FileName)) {
        // Only a missing file counts as read: the first start writes it.
        const bool missing = uRegularFile::Missing(QString::fromLatin1(FileName));
        if (!missing)
            uDebugLog::DebugLn("LoadSettings: cannot open ", FileName);
        return missing;
    }
    // Closes the file on every way out.
    struct TCloser {
        TSectionFile& File;
        ~TCloser() { File.CloseFile(); }
    } closer{*SettingsFile};
    SettingsFile->LoadSections();
    if (SettingsFile->ReadFailed())
        uDebugLog::DebugLn("LoadSettings: read in part");
    // The result is computed before the destructor of closer closes the file.
    return SettingsFile->ReadWhole();
}
