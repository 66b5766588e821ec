#pragma once
// The project's general section "BRGENERAL": whether the elements show their
// compile state, and the console's state, record file, font and colour. The
// section has no values of its own; it reads and writes them where they live
// (the element framework, the console, the main window), reached through a
// TGeneralSettingsTarget. Until those layers bind their target, a plain
// holder keeps the values.
#include "foundation/uDrawHelpers.h"
#include "foundation/uTypes.h"

#include <memory>
#include <string>

class TFLSet;

// Where the general section's values live. Each Set... call below is one
// step; the section's setters run them in the order the program needs (for
// example the console flag, then its check box, then the status display).
class TGeneralSettingsTarget {
public:
    virtual ~TGeneralSettingsTarget() = default;

    virtual bool CompileStateDisplay() const = 0;
    virtual void SetCompileStateDisplay(bool on) = 0;
    virtual void SetCompileStateCheckBox(bool on) = 0;

    virtual bool ConsoleActive() const = 0;
    virtual void SetConsoleActiveCheckBox(bool on) = 0;
    virtual void SetConsoleActive(bool on) = 0;
    virtual bool ConsoleRecording() const = 0;
    virtual void SetConsoleRecCheckBox(bool on) = 0;
    virtual void SetConsoleRecording(bool on) = 0;
    virtual void ShowConsoleStatus() = 0;

    virtual std::string ConsoleRecordFile() const = 0;
    virtual void SetConsoleRecordFile(const std::string& fileName) = 0;

    virtual uDrawHelpers::TBRFont ConsoleFont() const = 0;
    virtual void SetConsoleFont(const uDrawHelpers::TBRFont& font) = 0;
    virtual void SetConsoleFontSwatch(TColor color) = 0;
    virtual TColor ConsoleBackColor() const = 0;
    virtual void SetConsoleBackColor(TColor color) = 0;
    virtual void SetConsoleBackSwatch(TColor color) = 0;
};

// The plain holder: keeps the values, has no controls.
class TGeneralSettingsHolder : public TGeneralSettingsTarget {
public:
    bool CompileState = true;
    bool ConsActive = false;
    bool ConsRecording = false;
    std::string RecordFile;
    uDrawHelpers::TBRFont Font;
    TColor BackColor = 0x474747;

    bool CompileStateDisplay() const override { return CompileState; }
    void SetCompileStateDisplay(bool on) override { CompileState = on; }
    void SetCompileStateCheckBox(bool) override {}
    bool ConsoleActive() const override { return ConsActive; }
    void SetConsoleActiveCheckBox(bool) override {}
    void SetConsoleActive(bool on) override { ConsActive = on; }
    bool ConsoleRecording() const override { return ConsRecording; }
    void SetConsoleRecCheckBox(bool) override {}
    void SetConsoleRecording(bool on) override { ConsRecording = on; }
    void ShowConsoleStatus() override {}
    std::string ConsoleRecordFile() const override { return RecordFile; }
    void SetConsoleRecordFile(const std::string& fileName) override { RecordFile = fileName; }
    uDrawHelpers::TBRFont ConsoleFont() const override { return Font; }
    void SetConsoleFont(const uDrawHelpers::TBRFont& font) override { Font = font; }
    void SetConsoleFontSwatch(TColor) override {}
    TColor ConsoleBackColor() const override { return BackColor; }
    void SetConsoleBackColor(TColor color) override { BackColor = color; }
    void SetConsoleBackSwatch(TColor) override {}
};

class TProjectGeneralSettings {
public:
    // Creates the one instance and registers its set; called once at start-up
    // right after the sheet set is built.
    static void Init();
    // Registers "BRGENERAL" with its seven entries.
    static void BuildFLSet();
    // The constructor callback of the set: loading fills the existing values.
    static TProjectGeneralSettings* GetInstance() { return Instance.get(); }

    static inline std::unique_ptr<TProjectGeneralSettings> Instance;
    static inline TFLSet* FLSet = nullptr;

    // Binds the section to the objects that hold the values; null binds it to
    // the plain holder again. The target must outlive the binding.
    void SetTarget(TGeneralSettingsTarget* target) { target_ = target != nullptr ? target : &holder_; }
    TGeneralSettingsTarget& Target() const { return *target_; }

    // The accessors of the set.
    void GetVersion(std::string& value) const;
    void SetVersion(std::string& value);
    void GetShowCompileState(bool& value) const;
    void SetShowCompileState(bool& value);
    void GetConsoleActive(bool& value) const;
    void SetConsoleActive(bool& value);
    void GetConsoleRecActive(bool& value) const;
    void SetConsoleRecActive(bool& value);
    void GetConsoleRecFile(std::string& value) const;
    void SetConsoleRecFile(std::string& value);
    void GetConsoleFont(uDrawHelpers::TBRFont& value) const;
    void SetConsoleFont(uDrawHelpers::TBRFont& value);
    void GetConsoleBackColor(TColor& value) const;
    void SetConsoleBackColor(TColor& value);

private:
    TGeneralSettingsHolder holder_;
    TGeneralSettingsTarget* target_ = &holder_;
};
