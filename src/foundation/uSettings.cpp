/*
 * Registers the project's general section as a set of seven entries and carries each value between
 * that set and the bound target. A getter fills its reference argument from target_, and a setter
 * passes the loaded value on to it; only the version text comes from here. Init must run before
 * the set is used, because the set's callback hands out the instance that Init creates.
 */
#include "foundation/uSettings.h"

#include "foundation/uFileLoad.h"

using uDrawHelpers::TBRFont;

namespace {

// The only version this program writes; a file's own version is not checked.
constexpr const char* ProjectVersion = "V1.01";

} // namespace

void TProjectGeneralSettings::Init()
{
    // The instance comes first because the set's callback returns it. A second call would replace
    // it and drop the bound target along with the values in its holder.
    Instance = std::make_unique<TProjectGeneralSettings>();
    BuildFLSet();
}

void TProjectGeneralSettings::BuildFLSet()
{
    using T = TProjectGeneralSettings;
    FLSet = &TFLSet::Create("BRGENERAL", [] { return TFLObjectRef(GetInstance()); });
    TFLEString::Create("version", &T::GetVersion, &T::SetVersion);
    TFLEBool::Create("showCompileState", &T::GetShowCompileState, &T::SetShowCompileState);
    TFLEBool::Create("consoleActive", &T::GetConsoleActive, &T::SetConsoleActive);
    TFLEBool::Create("consoleRecActive", &T::GetConsoleRecActive, &T::SetConsoleRecActive);
    TFLEString::Create("consoleRecFile", &T::GetConsoleRecFile, &T::SetConsoleRecFile);
    TFLEFont::Create("consoleFont", &T::GetConsoleFont, &T::SetConsoleFont);
    TFLEColor::Create("consoleBackColor", &T::GetConsoleBackColor, &T::SetConsoleBackColor);
}

void TProjectGeneralSettings::GetVersion(std::string& value) const
{
    value = ProjectVersion;
}

// The text read is dropped, so GetVersion still gives V1.01 after loading a project that holds
// another version.
void TProjectGeneralSettings::SetVersion(std::string&) {}

void TProjectGeneralSettings::GetShowCompileState(bool& value) const
{
    value = target_->CompileStateDisplay();
}

void TProjectGeneralSettings::SetShowCompileState(bool& value)
{
    target_->SetCompileStateDisplay(value);
    target_->SetCompileStateCheckBox(value);
}

void TProjectGeneralSettings::GetConsoleActive(bool& value) const
{
    value = target_->ConsoleActive();
}

void TProjectGeneralSettings::SetConsoleActive(bool& value)
{
    // ShowConsoleStatus gets no argument, so it comes last, once the target has the new flag.
    target_->SetConsoleActiveCheckBox(value);
    target_->SetConsoleActive(value);
    target_->ShowConsoleStatus();
}

void TProjectGeneralSettings::GetConsoleRecActive(bool& value) const
{
    value = target_->ConsoleRecording();
}

void TProjectGeneralSettings::SetConsoleRecActive(bool& value)
{
    target_->SetConsoleRecCheckBox(value);
    target_->SetConsoleRecording(value);
    target_->ShowConsoleStatus();
}

void TProjectGeneralSettings::GetConsoleRecFile(std::string& value) const
{
    value = target_->ConsoleRecordFile();
}

void TProjectGeneralSettings::SetConsoleRecFile(std::string& value)
{
    target_->SetConsoleRecordFile(value);
}

void TProjectGeneralSettings::GetConsoleFont(TBRFont& value) const
{
    value = target_->ConsoleFont();
}

void TProjectGeneralSettings::SetConsoleFont(TBRFont& value)
{
    // The swatch needs only the colour, taken from the same font.
    target_->SetConsoleFont(value);
    target_->SetConsoleFontSwatch(value.Color);
}

void TProjectGeneralSettings::GetConsoleBackColor(TColor& value) const
{
    value = target_->ConsoleBackColor();
}

void TProjectGeneralSettings::SetConsoleBackColor(TColor& value)
{
    target_->SetConsoleBackColor(value);
    target_->SetConsoleBackSwatch(value);
}
