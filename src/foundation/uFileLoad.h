#pragma once
// The section-file engine. Project files and the settings file share one line
// format: a header line naming a section set, then one "key value" line per
// entry. Every saved class registers one set (TFLSet) at start-up whose
// entries bind a key to a getter/setter pair of the class; the pair is bound
// to an object only at the call, so one set serves all objects of its class.
//
// Everything here runs in the GUI thread. The class-wide variables of
// TFileLoad (CurrentObject, EntryIndex ...) make a save, load or copy
// non-reentrant: none of them may run inside an accessor of another.
#include "foundation/uDrawHelpers.h"
#include "foundation/uTextDecode.h"
#include "foundation/uTypes.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class QIODevice;
class TFileReplace;
class TFLSet;
class TFLEintrag;

// A reference to the object whose accessors an entry calls. An object derived
// from QObject is reached through dynamic_cast, so an accessor of any
// polymorphic class in its hierarchy (a base, a mix-in) finds its part of the
// object; any other object is taken as the class the accessor belongs to (a
// plain class hierarchy must therefore use single inheritance).
class TFLObjectRef {
public:
    TFLObjectRef() = default;
    TFLObjectRef(std::nullptr_t) {}
    template <class P>
    TFLObjectRef(P* object) : raw_(object)
    {
        if constexpr (std::is_base_of_v<QObject, P>) {
            qobject_ = object;
        }
    }

    // The object as a C, or null when it is none.
    template <class C>
    C* As() const
    {
        if constexpr (std::is_polymorphic_v<C>) {
            if (qobject_ != nullptr) {
                return dynamic_cast<C*>(qobject_);
            }
        }
        if constexpr (std::is_base_of_v<QObject, C>) {
            return nullptr;
        } else {
            return static_cast<C*>(raw_);
        }
    }

    explicit operator bool() const { return raw_ != nullptr; }
    bool operator==(const TFLObjectRef& other) const { return raw_ == other.raw_; }

private:
    void* raw_ = nullptr;
    QObject* qobject_ = nullptr;
};

// An accessor: a method of some class with one by-reference parameter of the
// value's type. A getter fills the parameter, a setter takes it. Registered
// per class (&TClass::GetX), bound to an object at the call; a call on an
// object of another class, or of an empty accessor, does nothing.
template <typename T>
class TAccessor {
public:
    TAccessor() = default;
    template <class C>
    TAccessor(void (C::*method)(T&))
        : call_([method](const TFLObjectRef& object, T& value) {
              if (C* target = object.template As<C>()) {
                  (target->*method)(value);
              }
          })
    {
    }
    template <class C>
    TAccessor(void (C::*method)(T&) const)
        : call_([method](const TFLObjectRef& object, T& value) {
              if (const C* target = object.template As<C>()) {
                  (target->*method)(value);
              }
          })
    {
    }

    // Any callable taking (C&, T&), for accessors made from a data member.
    template <class C, class F>
    static TAccessor Of(F function)
    {
        TAccessor accessor;
        accessor.call_ = [function](const TFLObjectRef& object, T& value) {
            if (C* target = object.template As<C>()) {
                function(*target, value);
            }
        };
        return accessor;
    }

    void operator()(const TFLObjectRef& object, T& value) const
    {
        if (call_) {
            call_(object, value);
        }
    }
    explicit operator bool() const { return static_cast<bool>(call_); }

private:
    std::function<void(const TFLObjectRef&, T&)> call_;
};

using TIntMethod = TAccessor<int>;
using TRealMethod = TAccessor<double>;
using TBoolMethod = TAccessor<bool>;
using TColorMethod = TAccessor<TColor>;
using TStringMethod = TAccessor<std::string>;
using TFontMethod = TAccessor<uDrawHelpers::TBRFont>;

// Supplies the object that the entry lines of a section fill.
using TFLElemConstructor = std::function<TFLObjectRef()>;

// One section file: its list of sets, the open file and one pushed-back line.
// The project file is one of these (TFileLoad::Project()); the settings file
// keeps its own.
class TSectionFile {
public:
    TSectionFile();
    ~TSectionFile();
    TSectionFile(const TSectionFile&) = delete;
    TSectionFile& operator=(const TSectionFile&) = delete;

    // Appends the set to this file's list and makes it TFileLoad::CurrentSet.
    TFLSet& AddSet(std::unique_ptr<TFLSet> set);
    const std::vector<std::unique_ptr<TFLSet>>& SetList() const { return sets_; }
    // Frees every set of the list (a fresh start; tests and re-initialising).
    void ClearSets();

    // Writing goes to a temporary file that replaces the target only when
    // CloseFile finds every byte on the disk (see TFileReplace); false for
    // an empty or blank name and when the file cannot be created.
    bool OpenWrite(std::string_view fileName);
    // False for an empty or blank name and for a file that cannot be read.
    // A byte-order mark at the start of the file is read past; after a
    // UTF-16 one the file is read as UTF-16 text. Any other file is looked
    // through once here to tell how its lines read (see uTextDecode): as
    // UTF-8 when it is well-formed UTF-8 throughout; every line as
    // Windows-1252 with the UTF-8 characters it holds when it has stray
    // bytes and no line without one holds a UTF-8 letter past ASCII (but a
    // German Windows pair); otherwise a line that holds a stray byte with
    // its stray bytes and German pairs as Windows-1252, and every other
    // line as UTF-8.
    bool OpenRead(std::string_view fileName);
    // Closes the file. After writing: true only when every line was written
    // and the target was replaced; otherwise the old file stays as it was.
    bool CloseFile();
    // Why the last write failed once its file was open: the system's reason
    // for the first failure (never empty then). Empty after a write that
    // went through and after an OpenWrite that failed.
    const std::string& WriteError() const { return writeError_; }
    // Closes the file; an unfinished write leaves the old file as it was.
    void Discard();
    // Writes the text without its trailing blanks and control characters
    // (codes 0 to 32), then a line feed. A failure is reported by CloseFile.
    void WriteLine(std::string_view text);
    // The pushed-back line if there is one, else the next line of the file
    // without its LF, CR LF or final CR, as UTF-8 (its Windows-1252 bytes
    // read as their letters, as OpenRead tells); false at the end of the
    // file, and once the program is asked to close (Stopped() then says so).
    bool ReadLine(std::string& line);
    void PushBack(std::string line);
    // True when reading stopped at a read error or at a line too long to be
    // an entry rather than at the end.
    bool ReadFailed() const { return readFailed_; }

    // Reads the whole open file: every header line selects the first set of
    // the list whose name begins it, and that set reads its section. After
    // every StepSections sections `step` runs (when given); when it answers
    // false the reading stops there.
    static constexpr int StepSections = 64;
    void LoadSections(const std::function<bool()>& step = {});
    // True when the last LoadSections stopped at its step's answer or at
    // the program's close request.
    bool Stopped() const { return stopped_; }
    // True when the last LoadSections of an opened file took it to its end:
    // it neither failed nor stopped.
    bool ReadWhole() const { return !readFailed_ && !stopped_; }
    // True when the last LoadSections read text, other than blank lines, yet
    // no section of the list: the file holds something else.
    bool TextWithoutSection() const { return heldText_ && !sectionFound_; }
    // The first set of the list whose name begins the line, or null.
    TFLSet* FindSet(std::string_view line) const;

    // Test seam: after this many written lines every further write fails as a
    // full disk would; negative means never.
    int FailWritesAfter = -1;
    // Test seam: after this many read lines the next read fails as a bad
    // medium would; negative means never.
    int FailReadsAfter = -1;

private:
    // The rest of an over-long line: its last bytes and its line end.
    // False when the line is too long to be an entry.
    bool AppendTail(std::string& line);

    std::vector<std::unique_ptr<TFLSet>> sets_;
    std::unique_ptr<QIODevice> in_;
    std::unique_ptr<TFileReplace> out_;
    bool writeOk_ = false;
    std::string writeError_;
    bool readFailed_ = false;
    bool stopped_ = false;
    bool heldText_ = false;
    bool sectionFound_ = false;
    // How the open file's lines read, as the file as a whole tells.
    uTextDecode::TTextForm form_ = uTextDecode::TTextForm::Utf8;
    int linesWritten_ = 0;
    int linesRead_ = 0;
    std::optional<std::string> pushed_;
    std::vector<char> buffer_;
};

// One object to save: the set that writes it and the object its accessors
// read. Attached objects (the hidden parts of other elements) are left out.
struct TFLSaveItem {
    TFLSet* Set = nullptr;
    TFLObjectRef Object;
    bool Attached = false;
};

// A sheet and its elements in file order.
struct TFLSheetItem {
    TFLSaveItem Sheet;
    std::vector<TFLSaveItem> Elements;
};

// The project file and the class-wide state of the engine.
class TFileLoad {
public:
    // Frees every registered set and resets the state; called once at
    // start-up before any set is built.
    static void Init();
    static TSectionFile& Project();
    static const std::vector<std::unique_ptr<TFLSet>>& SetList() { return Project().SetList(); }

    // Writes "BRGENERAL", every port, then every sheet followed by its
    // elements to FileName. False when the file could not be written; the
    // previous file then stays as it was.
    static bool SaveProject();
    // After a SaveProject that failed: why the file that opened could not be
    // written whole (the system's words); empty when it did not open.
    static const std::string& SaveError() { return Project().WriteError(); }
    // Reads FileName set by set. False for an empty name, an unreadable
    // file, a read error on the way, a load stopped by LoadStepHook and a
    // file that holds text but no section of the project (notes kept under
    // a project's name). An empty file reads as an empty project. The
    // caller clears the project beforehand.
    static bool LoadProject();
    // True when the last LoadProject was stopped by LoadStepHook.
    static bool LoadStopped() { return Project().Stopped(); }
    // Shows or hides the busy display around a load.
    static void ShowBusy(bool on);

    static inline TFLSet* CurrentSet = nullptr;
    static inline TFLObjectRef CurrentObject;
    static inline TFLObjectRef SourceObject;
    static inline TFLObjectRef TargetObject;
    // The number of the value an indexed accessor is asked for; set from an
    // entry's Tag before every accessor call (the property editor sets it
    // too).
    static inline int EntryIndex = 0;
    static inline std::string FileName;
    // The project's directory with its trailing separator; the file-name
    // functions resolve stored names against it.
    static inline std::string ProjectPath;
    static inline bool Loading = false;
    // True while a set copies one object's values into another.
    static inline bool Copying = false;

    // Hooks of the layers above (all optional).
    // The ports, then the sheets with their elements, in file order.
    static inline std::function<std::vector<TFLSaveItem>()> PortWalk;
    static inline std::function<std::vector<TFLSheetItem>()> SheetWalk;
    // Runs before a project is read: closes the property editor.
    static inline std::function<void()> CloseEditorHook;
    // Shows or hides the busy display.
    static inline std::function<void(bool)> BusyHook;
    // Runs now and then during a project load (see LoadSections): keeps the
    // program's own work going and answers false when the load must stop
    // (the program is asked to end).
    static inline std::function<bool()> LoadStepHook;
    // Runs once the project file is open, before its first section is read;
    // AfterLoadHook follows.
    static inline std::function<void()> BeforeLoadHook;
    // Runs once a project load ended (read whole or not).
    static inline std::function<void()> AfterLoadHook;
    // Shows a message to the user.
    static inline std::function<void(std::string_view)> MessageHook;

private:
    static void SaveItem(const TFLSaveItem& item);
};

// One named section: its entries in registration (= write) order and the
// callback that supplies the object to fill when the section is read.
class TFLSet {
public:
    // Creates a project set, appends it to TFileLoad::SetList and makes it
    // the set that the entries created next join. The name is cut to 16
    // characters.
    static TFLSet& Create(std::string_view name, TFLElemConstructor constructor = {});

    TFLSet(TSectionFile& file, std::string_view name, TFLElemConstructor constructor);
    virtual ~TFLSet();
    TFLSet(const TFLSet&) = delete;
    TFLSet& operator=(const TFLSet&) = delete;

    const std::string& Name() const { return name_; }
    TFLElemConstructor ElemConstructor;

    const std::vector<std::unique_ptr<TFLEintrag>>& Entries() const { return entries_; }
    TFLEintrag& AddEntry(std::unique_ptr<TFLEintrag> entry);

    // The header, then "key value" per active entry of TFileLoad::
    // CurrentObject. Each getter runs before its entry's Active flag is
    // tested, so a getter may switch the flags of the entries that follow.
    virtual void SaveSet();
    // Makes the constructor's object current and feeds it the section's
    // lines up to the next line beginning with "B" or the end of the file.
    virtual void LoadSet();
    // Hands one entry line to its entry: the one at nextIndex when its key
    // and a blank begin the line, else the first entry whose key and a blank
    // do. A line that fits no entry is ignored.
    void LoadLine(std::string_view line, int& nextIndex);
    // Copies every entry's value, active or not, from source to target.
    void ValueCopy(TFLObjectRef target, TFLObjectRef source);

protected:
    TSectionFile& File() { return file_; }

private:
    TSectionFile& file_;
    std::string name_;
    std::vector<std::unique_ptr<TFLEintrag>> entries_;
};

// One key of a set. The typed descendants convert values to and from their
// value texts.
class TFLEintrag {
public:
    explicit TFLEintrag(std::string_view key);
    virtual ~TFLEintrag() = default;
    TFLEintrag(const TFLEintrag&) = delete;
    TFLEintrag& operator=(const TFLEintrag&) = delete;

    const std::string& Key() const { return key_; }
    int Tag = 0;
    bool Indexed = false;
    bool Active = true;

    // The value text of TFileLoad::CurrentObject.
    virtual std::string ValueToText() const { return {}; }
    // Reads the whole entry line into TFileLoad::CurrentObject; a value text
    // that does not convert leaves the object as it was.
    virtual void Load(std::string_view) {}
    // Copies the value from TFileLoad::SourceObject to TargetObject.
    virtual void ValueCopy() {}

protected:
    // Everything after the key and its blank.
    std::string_view ValueText(std::string_view line) const;
    // Appends the entry to TFileLoad::CurrentSet.
    template <class E>
    static E& Append(std::unique_ptr<E> entry)
    {
        E& ref = *entry;
        AppendToCurrentSet(std::move(entry));
        return ref;
    }

    template <typename T>
    void Call(const TAccessor<T>& accessor, const TFLObjectRef& object, T& value) const
    {
        TFileLoad::EntryIndex = Tag;
        accessor(object, value);
    }

private:
    static void AppendToCurrentSet(std::unique_ptr<TFLEintrag> entry);
    std::string key_;
};

// An entry with one getter/setter pair; Self says how its values read and
// write (static Format and Parse).
template <class Self, typename T>
class TFLEValue : public TFLEintrag {
public:
    using TFLEintrag::TFLEintrag;
    TAccessor<T> Getter;
    TAccessor<T> Setter;

    static Self& Create(std::string_view key, TAccessor<T> getter = {}, TAccessor<T> setter = {})
    {
        Self& entry = Append(std::make_unique<Self>(key));
        entry.Getter = std::move(getter);
        entry.Setter = std::move(setter);
        return entry;
    }

    std::string ValueToText() const override
    {
        T value{};
        Call(Getter, TFileLoad::CurrentObject, value);
        return static_cast<const Self*>(this)->Format(value);
    }
    void Load(std::string_view line) override
    {
        T value{};
        if (static_cast<const Self*>(this)->Parse(ValueText(line), value)) {
            Call(Setter, TFileLoad::CurrentObject, value);
        }
    }
    void ValueCopy() override
    {
        T value{};
        Call(Getter, TFileLoad::SourceObject, value);
        Call(Setter, TFileLoad::TargetObject, value);
    }
};

// Decimal digits with an optional "-".
class TFLEInteger : public TFLEValue<TFLEInteger, int> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(int value) const;
    bool Parse(std::string_view text, int& value) const;
};

// The general number format with ","; reads "." and ",".
class TFLEReal : public TFLEValue<TFLEReal, double> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(double value) const;
    bool Parse(std::string_view text, double& value) const;
};

// "true" or "false".
class TFLEBool : public TFLEValue<TFLEBool, bool> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(bool value) const;
    bool Parse(std::string_view text, bool& value) const;
};

// "$" and 8 upper-case hexadecimal digits; reads decimal too.
class TFLEColor : public TFLEValue<TFLEColor, TColor> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(TColor value) const;
    bool Parse(std::string_view text, TColor& value) const;
};

// A text between double quotes, written without its trailing blanks and
// control characters.
class TFLEString : public TFLEValue<TFLEString, std::string> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(const std::string& value) const;
    bool Parse(std::string_view text, std::string& value) const;
};

// name="..." size=N color=$XXXXXXXX [style=bold,italic,strikeout,underline].
// A font line always reaches the setter; parts it lacks keep the defaults of
// a new font value.
class TFLEFont : public TFLEValue<TFLEFont, uDrawHelpers::TBRFont> {
public:
    using TFLEValue::TFLEValue;
    std::string Format(const uDrawHelpers::TBRFont& value) const;
    bool Parse(std::string_view text, uDrawHelpers::TBRFont& value) const;
};

// The name at the value's index in Names; reads names in any case.
class TFLEEnum : public TFLEValue<TFLEEnum, int> {
public:
    using TFLEValue::TFLEValue;
    std::vector<std::string> Names;
    std::string Format(int value) const;
    bool Parse(std::string_view text, int& value) const;
};

// Two integers written as "x=120 y=-8"; x is set before y.
class TFLEIntXY : public TFLEintrag {
public:
    using TFLEintrag::TFLEintrag;
    TIntMethod GetX;
    TIntMethod SetX;
    TIntMethod GetY;
    TIntMethod SetY;

    static TFLEIntXY& Create(std::string_view key, TIntMethod getX = {}, TIntMethod setX = {}, TIntMethod getY = {},
                             TIntMethod setY = {});

    std::string ValueToText() const override;
    void Load(std::string_view line) override;
    void ValueCopy() override;

    // Reads "x" ? number ? "y" ? number at the fixed positions of the
    // written form; false when either number is missing or malformed.
    static bool ParseXY(std::string_view text, int& x, int& y);
};
