#include "foundation/fileload_fixture.h"
#include "foundation/uCloseRequest.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uFileLoad.h"
#include "foundation/uTextCaps.h"
#include "support/marked_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll().toStdString();
}

void WriteAll(const QString& name, std::string_view bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class FileLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        TFileLoad::Init();
        TFileLoad::PortWalk = nullptr;
        TFileLoad::SheetWalk = nullptr;
        TFileLoad::CloseEditorHook = nullptr;
        TFileLoad::MessageHook = nullptr;
        fixture_.BuildFLSet();
        TFileLoad::FileName = Path("project.brlo").toStdString();
    }
    void TearDown() override
    {
        TFileLoad::Init();
        TFileLoad::PortWalk = nullptr;
        TFileLoad::SheetWalk = nullptr;
        TFileLoad::CloseEditorHook = nullptr;
        TFileLoad::MessageHook = nullptr;
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Saves the objects as the project's ports.
    bool SaveObjects(const std::vector<TFixtureObject*>& objects)
    {
        TFileLoad::PortWalk = [this, objects] {
            std::vector<TFLSaveItem> items;
            for (TFixtureObject* object : objects) {
                items.push_back({fixture_.Set, object, false});
            }
            return items;
        };
        return TFileLoad::SaveProject();
    }

    // Loads a project file of the given text.
    bool LoadText(std::string_view text)
    {
        WriteAll(QString::fromStdString(TFileLoad::FileName), text);
        return TFileLoad::LoadProject();
    }

    QTemporaryDir dir_;
    TFixtureClass fixture_;
};

// ---------------------------------------------------------------- registration

TEST_F(FileLoadTest, SetsAndEntriesRegisterInOrderWithCutNames)
{
    ASSERT_EQ(TFileLoad::SetList().size(), 1U);
    EXPECT_EQ(TFileLoad::CurrentSet, fixture_.Set);
    TFLSet& other = TFLSet::Create("BRAVERYLONGSECTIONNAME");
    EXPECT_EQ(other.Name(), "BRAVERYLONGSECTI");
    EXPECT_EQ(TFileLoad::CurrentSet, &other);
    ASSERT_EQ(TFileLoad::SetList().size(), 2U);
    EXPECT_EQ(TFileLoad::SetList()[1].get(), &other);

    auto& entry = TFLEInteger::Create("aKeyLongerThanSixteen");
    EXPECT_EQ(entry.Key(), "aKeyLongerThanSi");
    EXPECT_EQ(entry.Tag, 0);
    EXPECT_FALSE(entry.Indexed);
    EXPECT_TRUE(entry.Active);
    ASSERT_EQ(other.Entries().size(), 1U);
    EXPECT_EQ(other.Entries()[0].get(), &entry);
    EXPECT_EQ(fixture_.Set->Entries().size(), 19U);
}

TEST_F(FileLoadTest, EntryWithoutSetIsRefused)
{
    TFileLoad::Init();
    EXPECT_THROW(TFLEInteger::Create("count"), std::logic_error);
}

// The accessor is bound at the call: a QObject hierarchy reaches a base-class
// method through dynamic_cast, and an object of another class is left alone.
class TQBase : public QObject {
public:
    int Base = 0;
    void GetBase(int& v) const { v = Base; }
};
class TQOther : public QObject {};
class TQDerived : public TQOther, public TQBase {};
class TMixin {
public:
    virtual ~TMixin() = default;
    int Mixed = 0;
    void GetMixed(int& v) const { v = Mixed; }
};
class TQWithMixin : public QObject, public TMixin {};

TEST_F(FileLoadTest, AccessorsBindToTheObjectAtTheCall)
{
    TIntMethod getter(&TQBase::GetBase);
    TQDerived derived;
    derived.Base = 7;
    int value = 0;
    getter(TFLObjectRef(static_cast<TQOther*>(&derived)), value);
    EXPECT_EQ(value, 7);

    TQWithMixin mixed;
    mixed.Mixed = 9;
    TIntMethod (&TMixin::GetMixed)(TFLObjectRef(static_cast<QObject*>(&mixed)), value);
    EXPECT_EQ(value, 9);

    TQOther stranger;
    value = 1;
    getter(TFLObjectRef(&stranger), value);
    EXPECT_EQ(value, 1);
    TIntMethod (&TMixin::GetMixed)(TFLObjectRef(&stranger), value);
    EXPECT_EQ(value, 1);
    getter(TFLObjectRef(), value);
    EXPECT_EQ(value, 1);
}

// ---------------------------------------------------------------- writing

TEST_F(FileLoadTest, SaveSetWritesEveryValueFormAndSkipsInactiveEntries)
{
    TFixtureObject object;
    FillFixture(object);
    object.Text = "a b  \t";
    object.Font.Italic = false;
    object.Font.StrikeOut = false;
    ASSERT_TRUE(SaveObjects({&object}));
    EXPECT_EQ(ReadAll(Path("project.brlo")),
              "BRFIXTURE\n"
              "count -42\n"
              "ratio 0,5\n"
              "flag true\n"
              "colour $00C0C0C0\n"
              "pos x=120 y=-8\n"
              "text \"a b\"\n"
              "font name=\"Lucida Console\" size=13 color=$00ECFFFF style=bold,underline\n"
              "mode center\n"
              "ledColor1 $00010007\n"
              "ledColor2 $00020007\n"
              "ledColor3 $00030007\n"
              "ledColor4 $00040007\n"
              "ledColor5 $00050007\n"
              "ledColor6 $00060007\n"
              "ledColor7 $00070007\n"
              "ledColor8 $00080007\n"
              "ledColor9 $00090007\n"
              "ledColor10 $000A0007\n");
}

TEST_F(FileLoadTest, SpecialValuesWriteTheirShortForms)
{
    TFixtureObject object;
    object.Mode = 3;            // outside the name list: the key alone
    object.Text = "one\r\ntwo"; // a line break would split the line
    object.Font = TBRFont();
    object.Font.Name = "Sans";
    object.Font.Size = 9;
    object.Font.Color = 0;
    ASSERT_TRUE(SaveObjects({&object}));
    const std::string text = ReadAll(Path("project.brlo"));
    EXPECT_NE(text.find("\nmode\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ntext \"one  two\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfont name=\"Sans\" size=9 color=$00000000\n"), std::string::npos) << text;
}

// A getter may switch the Active flag of the entries that follow it.
struct TSwitching {
    static inline TFLEintrag* Next = nullptr;
    int Value = 0;
    void GetA(int& v) const
    {
        v = Value;
        Next->Active = Value != 0;
    }
    void GetB(int& v) const { v = 2; }
    void Set(int&) {}
};

TEST_F(FileLoadTest, GetterRunsBeforeTheActiveFlagIsTested)
{
    TFLSet& set = TFLSet::Create("BRSWITCH");
    TFLEInteger::Create("a", &TSwitching::GetA, &TSwitching::Set);
    TSwitching::Next = &TFLEInteger::Create("b", &TSwitching::GetB, &TSwitching::Set);
    TSwitching off;
    TSwitching on{1};
    TFileLoad::PortWalk = [&] { return std::vector<TFLSaveItem>{{&set, &off, false}, {&set, &on, false}}; };
    ASSERT_TRUE(TFileLoad::SaveProject());
    EXPECT_EQ(ReadAll(Path("project.brlo")), "BRSWITCH\na 0\nBRSWITCH\na 1\nb 2\n");
}

TEST_F(FileLoadTest, SaveProjectWalksPortsSheetsAndElements)
{
    TFixtureClass sheets;
    sheets.BuildFLSet("BRSHEET");
    TFixtureObject port, sheet1, sheet2, element, attached, orphan, last;
    port.Count = 1;
    sheet1.Count = 2;
    element.Count = 3;
    attached.Count = 4;
    orphan.Count = 5;
    sheet2.Count = 6;
    last.Count = 7;
    TFileLoad::PortWalk = [&] { return std::vector<TFLSaveItem>{{fixture_.Set, &port, false}}; };
    TFileLoad::SheetWalk = [&] {
        return std::vector<TFLSheetItem>{
            {{sheets.Set, &sheet1, false},
             {{fixture_.Set, &element, false}, {fixture_.Set, &attached, true}, {nullptr, &orphan, false}}},
            {{sheets.Set, &sheet2, false}, {{fixture_.Set, &last, false}}},
        };
    };
    std::vector<std::string> messages;
    TFileLoad::MessageHook = [&](std::string_view text) { messages.emplace_back(text); };
    ASSERT_TRUE(TFileLoad::SaveProject());

    std::vector<std::string> outline; // headers and count lines
    std::istringstream lines(ReadAll(Path("project.brlo")));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("BR") || line.starts_with("count ")) {
            outline.push_back(line);
        }
    }
    EXPECT_EQ(outline, (std::vector<std::string>{"BRFIXTURE", "count 1", "BRSHEET", "count 2", "BRFIXTURE", "count 3",
                                                 "BRSHEET", "count 6", "BRFIXTURE", "count 7"}));
    EXPECT_EQ(messages, std::vector<std::string>{"BRFileLoadSet not assigned in Unit uInit!"});
}

// ---------------------------------------------------------------- reading

TEST_F(FileLoadTest, RoundTripRestoresEveryFieldIntoAFreshObject)
{
    TFixtureObject saved;
    FillFixture(saved);
    ASSERT_TRUE(SaveObjects({&saved}));
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(fixture_.Made.size(), 1U);
    const TFixtureObject& loaded = *fixture_.Made[0];
    EXPECT_EQ(loaded.Count, saved.Count);
    EXPECT_DOUBLE_EQ(loaded.Ratio, saved.Ratio);
    EXPECT_EQ(loaded.Flag, saved.Flag);
    EXPECT_EQ(loaded.Colour, saved.Colour);
    EXPECT_EQ(loaded.Left, saved.Left);
    EXPECT_EQ(loaded.Top, saved.Top);
    EXPECT_EQ(loaded.Text, saved.Text); // holds double quotes
    EXPECT_EQ(loaded.Font, saved.Font);
    EXPECT_EQ(loaded.Mode, saved.Mode);
    EXPECT_EQ(loaded.LedColors, saved.LedColors);
    EXPECT_EQ(loaded.Hidden, 0) << "inactive entries are not written";
}

// The longest text an entry keeps, which is the longest any field that is
// saved takes, in characters of three and four bytes: written byte for byte
// and read back whole, so that a second save is the first.
TEST_F(FileLoadTest, TheLongestKeptTextsSaveAndReadBackByteForByte)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const std::string longest = (QString(uTextCaps::MaxTextLength - 2, QChar(0x4E2D)) + face).toStdString();
    TFixtureObject saved;
    FillFixture(saved);
    saved.Text = longest;
    saved.Font.Name = longest;
    ASSERT_TRUE(SaveObjects({&saved}));
    const std::string first = ReadAll(Path("project.brlo"));
    EXPECT_NE(first.find("\"" + longest + "\""), std::string::npos);
    ASSERT_TRUE(TFileLoad::LoadProject());
    ASSERT_EQ(fixture_.Made.size(), 1U);
    EXPECT_EQ(fixture_.Made[0]->Text, longest);
    EXPECT_EQ(fixture_.Made[0]->Font.Name, longest);
    ASSERT_TRUE(SaveObjects({fixture_.Made[0].get()}));
    EXPECT_EQ(ReadAll(Path("project.brlo")), first);
}

// Font names are written between quotes without escaping: a name holding a
// quote or "size=" must still come back whole, with its real size.
TEST_F(FileLoadTest, FontNamesWithQuotesAndMarkersRoundTrip)
{
    for (const char* name : {"Fo\"o", "A\" size=9 color=$0 \"B", "with size=3", "ends in\"", "\"", "Sans Bold"}) {
        TFixtureObject saved;
        FillFixture(saved);
        saved.Font.Name = name;
        saved.Font.Size = 17;
        saved.Font.Italic = true;
        ASSERT_TRUE(SaveObjects({&saved}));
        fixture_.Made.clear();
        ASSERT_TRUE(TFileLoad::LoadProject());
        ASSERT_EQ(fixture_.Made.size(), 1U);
        EXPECT_EQ(fixture_.Made[0]->Font, saved.Font) << name;
    }
}

// Each row: the line fed to the fixture's set, and the check on an object
// that started as a default object with Flag and Count preset.
struct TReadCase {
    std::string Line;
    std::function<bool(const TFixtureObject&)> Expect;
};

TEST_F(FileLoadTest, ValueTextsReadAsTheTableSays)
{
    const TFixtureObject start = [] {
        TFixtureObject o;
        o.Flag = true;
        o.Count = 5;
        o.Left = 3;
        o.Top = 4;
        o.Text = "old";
        o.Mode = 2;
        return o;
    }();
    const auto unchanged = [&](const TFixtureObject& o) {
        return o.Calls.empty() && o.Flag && o.Count == 5 && o.Left == 3 && o.Text == "old" && o.Mode == 2;
    };
    const std::vector<TReadCase> cases{
        {"ratio 12,5", [](auto& o) { return o.Ratio == 12.5; }},
        {"ratio 12.5", [](auto& o) { return o.Ratio == 12.5; }},
        {"ratio twelve", unchanged},
        {"count -7", [](auto& o) { return o.Count == -7; }},
        {"count 7a", unchanged},
        {"count", unchanged}, // a key without its blank
        {"flag True", unchanged},
        {"flag false1", [](auto& o) { return !o.Flag; }},
        {"mode Stretch", [](auto& o) { return o.Mode == 1; }},
        {"mode unknown", unchanged},
        {"mode ", unchanged},
        {"colour $00FF0000", [](auto& o) { return o.Colour == 0x00FF0000; }},
        {"colour 16711680", [](auto& o) { return o.Colour == 0x00FF0000; }},
        {"colour red", unchanged},
        {"pos x=-10 y=20", [](auto& o) { return o.Left == -10 && o.Top == 20; }},
        {"pos x=12 y=34 trailing", [](auto& o) { return o.Left == 12 && o.Top == 34; }},
        {"pos x=1  y=2", unchanged},
        {"pos x= y=2", unchanged},
        {"pos x=1 y=", unchanged},
        {"text \"", [](auto& o) { return o.Text.empty(); }},
        {"text \"new", unchanged},
        {"text new\"", unchanged},
        {"text \"a \"b\" c\"", [](auto& o) { return o.Text == "a \"b\" c"; }},
        // Stored as valid UTF-8: each bad byte becomes one replacement
        // character (three bytes), so what is kept is what is saved.
        {"text \"\xff\xfe#5\"", [](auto& o) { return o.Text == "\xef\xbf\xbd\xef\xbf\xbd#5"; }},
        // Read as the file writes it again: carriage returns as blanks,
        // without trailing blanks and control characters.
        {"text \"a\rb \x01\r\"", [](auto& o) { return o.Text == "a b"; }},
        // A text entry keeps at most 1024 characters.
        {"text \"" + std::string(5000, 'x') + "\"", [](auto& o) { return o.Text == std::string(1024, 'x'); }},
        {"text \"" + std::string(1023, 'x') + "\xf0\x9f\x98\x80\"",
         [](auto& o) { return o.Text == std::string(1023, 'x'); }}, // no half of a surrogate pair
        {"font name=\"" + std::string(3000, '\xff') + "\" size=9 color=$00000010",
         [](auto& o) { return o.Font.Name.size() == 1024 * 3 && o.Font.Size == 9; }},
        {"font name=\"Sans Bold\" size=9 color=$00000010",
         [](auto& o) {
             return o.Font.Name == "Sans Bold" && o.Font.Size == 9 && o.Font.Color == 0x10 && !o.Font.Bold &&
                    !o.Font.Italic && !o.Font.StrikeOut && !o.Font.Underline;
         }},
        {"font name=\"A\" size=9 color=$00000010 style=underline,bold",
         [](auto& o) { return o.Font.Bold && o.Font.Underline && !o.Font.Italic && !o.Font.StrikeOut; }},
        {"font name=\"A\" size=12",
         [](auto& o) { return o.Font.Name == "A" && o.Font.Size == TBRFont().Size && o.Calls.size() == 1; }},
        {"font name=\"\" size=x color=?", [](auto& o) { return o.Font == TBRFont() && o.Calls.size() == 1; }},
    };
    for (const TReadCase& c : cases) {
        TFixtureObject object = start;
        TFileLoad::CurrentObject = &object;
        int next = 0;
        fixture_.Set->LoadLine(c.Line, next);
        EXPECT_TRUE(c.Expect(object)) << "line: " << c.Line.substr(0, 80);
    }
}

TEST_F(FileLoadTest, SectionStructureIsFollowed)
{
    TFixtureClass plain;
    plain.BuildFLSet("BRPLAIN");
    ASSERT_TRUE(LoadText("junk before the first header\n"
                         "count 99\n"
                         "\n"
                         "BRFIXTURE with a suffix\n"
                         "text \"last\"\n"
                         "pos x=5 y=6\n"
                         "\n"
                         "count 1\n"
                         "count 2\n"
                         "BRUNKNOWN\n"
                         "count 98\n"
                         "brfixture\n"
                         "count 97\n"
                         "BRPLAIN\n"
                         "brfixture\n"
                         "ledColor10 $0000000A\n"
                         "ledColor1 $00000001\n"
                         "count 3\n"
                         "BRFIXTURE\r\n"
                         "count 4\r\n"));
    ASSERT_EQ(fixture_.Made.size(), 2U);
    ASSERT_EQ(plain.Made.size(), 1U);
    const TFixtureObject& first = *fixture_.Made[0];
    EXPECT_EQ(first.Calls,
              (std::vector<std::string>{"text/loading", "x/loading", "y/loading", "count/loading", "count/loading"}));
    EXPECT_EQ(first.Count, 2);
    EXPECT_EQ(first.Text, "last");
    const TFixtureObject& second = *plain.Made[0];
    EXPECT_EQ(second.LedColors[0], 1);
    EXPECT_EQ(second.LedColors[9], 10);
    EXPECT_EQ(second.Count, 3) << "a lower-case header inside a section is an entry line";
    EXPECT_EQ(fixture_.Made[1]->Count, 4) << "CR LF line ends";
    EXPECT_FALSE(TFileLoad::Loading);
}

// Editors that write UTF-8 put a byte-order mark before the first header:
// the file reads as without it, with either line end. Only a whole mark at
// the very start is such a mark: one before a later header, or its first
// two bytes alone, are bytes of that line like any others. A UTF-16 mark
// at the start makes the file read as UTF-16 text.
TEST_F(FileLoadTest, AByteOrderMarkAtTheStartReadsAsWithoutOne)
{
    const std::string mark = uMarkedFiles::Mark.toStdString();
    struct TRow {
        std::string What;
        std::string Text;
        std::vector<int> Counts; // of the objects made, in order
    };
    std::vector<TRow> rows;
    for (const std::string end : {"\n", "\r\n"}) {
        const std::string name = end == "\n" ? "LF" : "CR LF";
        const std::string first = "BRFIXTURE" + end + "count 1" + end;
        const std::string second = "BRFIXTURE" + end + "count 2" + end;
        rows.push_back({"no mark, " + name, first + second, {1, 2}});
        rows.push_back({"a mark, " + name, mark + first + second, {1, 2}});
        rows.push_back({"a mark alone on the first line, " + name, mark + end + first, {1}});
        // No header there: the first object takes the second one's entries.
        rows.push_back({"a mark before the second header, " + name, first + mark + second, {2}});
        rows.push_back({"a mark's first two bytes, " + name, mark.substr(0, 2) + first + second, {2}});
        rows.push_back({"two marks, " + name, mark + mark + first + second, {2}});
    }
    rows.push_back({"a mark alone", mark, {}});
    for (const bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "big-endian" : "little-endian";
        const auto utf16 = [bigEndian](std::u16string_view text) {
            return uMarkedFiles::Utf16(text, bigEndian).toStdString();
        };
        rows.push_back({"UTF-16 " + order + ", CR LF", utf16(u"BRFIXTURE\r\ncount 1\r\nBRFIXTURE\r\ncount 2"), {1, 2}});
        rows.push_back({"UTF-16 " + order + ", LF", utf16(u"BRFIXTURE\ncount 1\nBRFIXTURE\ncount 2\n"), {1, 2}});
        rows.push_back({"a UTF-16 " + order + " mark alone", utf16(u""), {}});
    }
    for (const TRow& row : rows) {
        fixture_.Made.clear();
        EXPECT_TRUE(LoadText(row.Text)) << row.What;
        std::vector<int> counts;
        for (const auto& object : fixture_.Made) {
            counts.push_back(object->Count);
        }
        EXPECT_EQ(counts, row.Counts) << row.What;
    }
}

// A UTF-16 file reads as the same text in UTF-8, in either byte order: its
// letters beyond ASCII and beyond the first 64K too. A surrogate without its
// partner and an odd last byte read as U+FFFD; the lines around them read.
TEST_F(FileLoadTest, AUtf16FileReadsAsItsTextInUtf8)
{
    for (const bool bigEndian : {false, true}) {
        fixture_.Made.clear();
        const std::u16string text = u"BRFIXTURE\r\ntext \"Kühler 中文 😀\"\r\ncount 1\r\n"
                                    u"BRFIXTURE\r\ntext \"a\xD83Dz\xDE00\"\r\ncount 2\r\n";
        const std::string bytes = uMarkedFiles::Utf16(text, bigEndian).toStdString() + "x";
        ASSERT_TRUE(LoadText(bytes)) << "big-endian: " << bigEndian;
        ASSERT_EQ(fixture_.Made.size(), 2U);
        EXPECT_EQ(fixture_.Made[0]->Text, "Kühler 中文 😀");
        EXPECT_EQ(fixture_.Made[0]->Count, 1);
        EXPECT_EQ(fixture_.Made[1]->Text, "a\uFFFDz\uFFFD");
        EXPECT_EQ(fixture_.Made[1]->Count, 2);
    }
}

TEST_F(FileLoadTest, LoadClosesTheEditorFirstAndFailsOnBadNames)
{
    std::vector<std::string> events;
    TFileLoad::CloseEditorHook = [&] { events.push_back(TFileLoad::Loading ? "close/loading" : "close"); };
    const std::vector<std::string> names{"", "  \t", Path("missing.brlo").toStdString(), dir_.path().toStdString()};
    for (const std::string& name : names) {
        TFileLoad::FileName = name;
        EXPECT_FALSE(TFileLoad::LoadProject()) << "name: '" << name << "'";
    }
    EXPECT_EQ(events, std::vector<std::string>(4, "close"));
    EXPECT_FALSE(TFileLoad::Loading);
}

TEST_F(FileLoadTest, ReadErrorEndsTheLoadAndReportsFailure)
{
    TFileLoad::Project().FailReadsAfter = 2;
    EXPECT_FALSE(LoadText("BRFIXTURE\ncount 1\ncount 2\ncount 3\n"));
    TFileLoad::Project().FailReadsAfter = -1;
    ASSERT_EQ(fixture_.Made.size(), 1U);
    EXPECT_EQ(fixture_.Made[0]->Count, 1) << "what was read before the error stays";
    EXPECT_FALSE(TFileLoad::Loading);
    // The file was closed: the next load reads it whole.
    EXPECT_TRUE(TFileLoad::LoadProject());
    EXPECT_EQ(fixture_.Made.back()->Count, 3);
}

// A line far longer than any real one (here 20 MB of a quoted text) is read
// past in pieces: its start and end are kept, so the value is capped like
// any other, and the lines after it are read as usual.
TEST_F(FileLoadTest, AnOverLongLineKeepsItsStartAndEnd)
{
    std::string text = "BRFIXTURE\ntext \"" + std::string(900 * 1024, 'x') + "\"\ncount 3\r\n" + "text \"" +
                       std::string(70 * 1024, 'y') + "\"";
    ASSERT_TRUE(LoadText(text));
    ASSERT_EQ(fixture_.Made.size(), 1U);
    EXPECT_EQ(fixture_.Made[0]->Count, 3);
    EXPECT_EQ(fixture_.Made[0]->Text, std::string(1024, 'y')) << "the last line, cut and without its line end";
}

// A line far longer than any entry (beyond 1 MB) comes only from a broken
// file, a huge sparse one for one: reading it to its end would hold the
// program for minutes. The load ends there with an error, and what was read
// before it stays; in UTF-8 as in UTF-16.
TEST_F(FileLoadTest, ALineFarBeyondAnyEntryEndsTheLoadKeepingWhatCameBefore)
{
    const std::u16string text = u"BRFIXTURE\ncount 4\nBRFIXTURE\ncount 5\ntext \"" +
                                std::u16string(3 * 1024 * 1024, u'\0') + u"\"\nBRFIXTURE\ncount 6\n";
    const std::string utf8 = QString::fromStdU16String(text).toStdString();
    for (const std::string& bytes : {utf8, uMarkedFiles::Utf16(text, false).toStdString()}) {
        fixture_.Made.clear();
        EXPECT_FALSE(LoadText(bytes));
        ASSERT_EQ(fixture_.Made.size(), 2U);
        EXPECT_EQ(fixture_.Made[0]->Count, 4);
        EXPECT_EQ(fixture_.Made[1]->Count, 5) << "the entries before the broken line stay";
    }
}

// A file's form is decided from the bytes the reader would read: stray
// bytes that lie only beyond a line too long to be an entry leave the file
// UTF-8 to its last pair (DF 93 is U+07D3); the same before such a line
// make it a Windows-1252 file, and that pair the two letters "ß“".
TEST_F(FileLoadTest, OnlyTheBytesBeforeABrokenLineDecideTheFilesLetters)
{
    const std::string head = "BRFIXTURE\ntext \"Fu\xDF\x93\"\ncount 4\ntext \"";
    const std::string broken = std::string(3 * 1024 * 1024, 'x') + "\"\n";
    const struct {
        const char* What;
        std::string Text;
        std::string Read;
    } rows[] = {
        {"stray bytes after the broken line", head + broken + "K\xFChler \xD6l\n", "Fu\xDF\x93"},
        {"stray bytes before it", "K\xFChler \xD6l\n" + head + broken, "Fu\xC3\x9F\xE2\x80\x9C"},
    };
    for (const auto& row : rows) {
        fixture_.Made.clear();
        EXPECT_FALSE(LoadText(row.Text)) << row.What;
        ASSERT_EQ(fixture_.Made.size(), 1U) << row.What;
        EXPECT_EQ(fixture_.Made[0]->Text, row.Read) << row.What;
        EXPECT_EQ(fixture_.Made[0]->Count, 4) << row.What;
    }
}

// A close request (a signal) that comes inside a section stops the reading
// at the next line, whatever that section's lines are: the rest of the file
// is left unread and the load says it stopped.
TEST_F(FileLoadTest, ACloseRequestInsideASectionStopsTheReadAtTheNextLine)
{
    TFileLoad::CurrentSet = fixture_.Set;
    TFLEInteger::Create("close", TIntMethod(),
                        TIntMethod::Of<TFixtureObject>([](TFixtureObject&, int&) { uCloseRequest::Set(true); }));
    for (const std::string between : {"count 2\n", "\n", "free text\n", ""}) {
        fixture_.Made.clear();
        std::string text = "BRFIXTURE\ncount 1\nclose 1\n";
        for (int i = 0; i < 3; ++i)
            text += between;
        EXPECT_FALSE(LoadText(text + "count 9\nBRFIXTURE\ncount 5\n")) << "between: '" << between << "'";
        uCloseRequest::Set(false);
        EXPECT_TRUE(TFileLoad::LoadStopped());
        ASSERT_EQ(fixture_.Made.size(), 1U) << "between: '" << between << "'";
        EXPECT_EQ(fixture_.Made[0]->Count, 1) << "between: '" << between << "'";
        EXPECT_FALSE(TFileLoad::Loading);
    }
}

// A file with nothing in it loads as no sections; a file that holds text
// but no section of the list is no project, and its load fails.
TEST_F(FileLoadTest, OnlyAFileWithAKnownSectionOrNoTextLoads)
{
    const struct {
        const char* What;
        std::string Text;
        bool Loads;
        std::size_t Made;
    } rows[] = {
        {"empty", "", true, 0},
        {"empty and blank lines", "\n\r\n \t\n", true, 0},
        {"free text", "free text\ncount 1\n", false, 0},
        {"an unknown header", "BRNOTHING\ncount 1\nfree text\n", false, 0},
        {"a known header in lower case", "brfixture\ncount 1\n", false, 0},
        {"a known section among free text", "free text\nBRNOTHING\nBRFIXTURE\ncount 1\nmore text\n", true, 1},
    };
    for (const auto& row : rows) {
        fixture_.Made.clear();
        EXPECT_EQ(LoadText(row.Text), row.Loads) << row.What;
        EXPECT_EQ(fixture_.Made.size(), row.Made) << row.What;
        EXPECT_FALSE(TFileLoad::LoadStopped()) << row.What;
    }
}

// ---------------------------------------------------------------- copying

TEST_F(FileLoadTest, ValueCopyCopiesEveryEntryInOrder)
{
    TFixtureObject source;
    FillFixture(source);
    TFixtureObject target;
    fixture_.Set->ValueCopy(&target, &source);
    EXPECT_EQ(target.Count, source.Count);
    EXPECT_EQ(target.Left, 120);
    EXPECT_EQ(target.Top, -8);
    EXPECT_EQ(target.Text, source.Text);
    EXPECT_EQ(target.Font, source.Font);
    EXPECT_EQ(target.LedColors, source.LedColors);
    EXPECT_EQ(target.Hidden, 5) << "inactive entries are copied too";
    std::vector<std::string> expected{"count", "ratio", "flag", "colour", "x", "y", "text", "font", "mode"};
    for (int i = 1; i <= 10; ++i) {
        expected.push_back("ledColor" + std::to_string(i));
    }
    expected.emplace_back("hidden");
    EXPECT_EQ(target.Calls, expected);
    EXPECT_TRUE(source.Calls.empty());
    EXPECT_EQ(TFileLoad::SourceObject, TFLObjectRef(&source));
    EXPECT_EQ(TFileLoad::TargetObject, TFLObjectRef(&target));
}

// ---------------------------------------------------------------- save failures

TEST_F(FileLoadTest, SaveFailsWhenTheTargetCannotBeCreated)
{
    TFixtureObject object;
    WriteAll(Path("plain"), "x");
    TFileLoad::FileName = Path("plain/project.brlo").toStdString();
    EXPECT_FALSE(SaveObjects({&object}));
    EXPECT_EQ(ReadAll(Path("plain")), "x");

    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    TFileLoad::FileName = Path("folder").toStdString();
    EXPECT_FALSE(SaveObjects({&object}));
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());

    for (const char* blank : {"", " \t"}) {
        TFileLoad::FileName = blank;
        EXPECT_FALSE(SaveObjects({&object}));
    }
}

TEST_F(FileLoadTest, FailedWriteKeepsTheOldFileAndLeavesNothingOpen)
{
    const std::string old = "BRFIXTURE\ncount 1\n";
    WriteAll(Path("project.brlo"), old);
    TFixtureObject object;
    for (int lines : {0, 1, 5, 19}) {
        TFileLoad::Project().FailWritesAfter = lines;
        EXPECT_FALSE(SaveObjects({&object, &object})) << lines;
        EXPECT_EQ(ReadAll(Path("project.brlo")), old) << lines;
        EXPECT_EQ(TFileLoad::SaveError(), qt_error_string(ENOSPC).toStdString()) << "the file opened; the write failed";
    }
    TFileLoad::Project().FailWritesAfter = -1;
    // A file that does not open has no write failure to tell.
    TFileLoad::FileName = Path("missing/project.brlo").toStdString();
    EXPECT_FALSE(SaveObjects({&object}));
    EXPECT_EQ(TFileLoad::SaveError(), "");
    TFileLoad::FileName = Path("project.brlo").toStdString();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.brlo"});
    // The engine is usable again: nothing stayed open.
    EXPECT_TRUE(SaveObjects({&object}));
    EXPECT_EQ(TFileLoad::SaveError(), "");
    EXPECT_TRUE(TFileLoad::LoadProject());
    EXPECT_EQ(fixture_.Made.size(), 1U);
}

// A getter that throws ends the save without touching the old file.
struct TThrowing {
    void Get(int&) const { throw std::runtime_error("getter failed"); }
    void Set(int&) {}
};

TEST_F(FileLoadTest, ThrowingGetterLeavesTheOldFile)
{
    WriteAll(Path("project.brlo"), "old\n");
    TFLSet& set = TFLSet::Create("BRTHROW");
    TFLEInteger::Create("a", &TThrowing::Get, &TThrowing::Set);
    TThrowing object;
    TFileLoad::PortWalk = [&] { return std::vector<TFLSaveItem>{{&set, &object, false}}; };
    EXPECT_THROW(TFileLoad::SaveProject(), std::runtime_error);
    EXPECT_EQ(ReadAll(Path("project.brlo")), "old\n");
    TFileLoad::PortWalk = nullptr;
    EXPECT_TRUE(TFileLoad::SaveProject());
}

// ---------------------------------------------------------------- the settings twin

TEST_F(FileLoadTest, ASecondSectionFileKeepsItsOwnSetsAndFile)
{
    TSectionFile settings;
    TFixtureObject fixed;
    TFLSet& set =
        settings.AddSet(std::make_unique<TFLSet>(settings, "BRGLOBALGENERAL", [&] { return TFLObjectRef(&fixed); }));
    TFLEInteger::Create("count", &TFixtureObject::GetCount, &TFixtureObject::SetCount);
    ASSERT_EQ(set.Entries().size(), 1U);
    EXPECT_EQ(TFileLoad::SetList().size(), 1U);

    const std::string name = Path("brenlo.settings").toStdString();
    fixed.Count = 8;
    ASSERT_TRUE(settings.OpenWrite(name));
    TFileLoad::CurrentObject = &fixed;
    set.SaveSet();
    ASSERT_TRUE(settings.CloseFile());
    EXPECT_EQ(ReadAll(Path("brenlo.settings")), "BRGLOBALGENERAL\ncount 8\n");

    WriteAll(Path("brenlo.settings"), "BRFIXTURE\ncount 1\nBRGLOBALGENERAL\ncount 9\n");
    ASSERT_TRUE(settings.OpenRead(name));
    settings.LoadSections();
    settings.CloseFile();
    EXPECT_EQ(fixed.Count, 9);
    EXPECT_TRUE(fixture_.Made.empty()) << "the project's sets are not the settings file's";
}

} // namespace

// ------------------------------------------------------------ field accessors

struct TFieldObject {
    int Count = 0;
    int Mode = 0;
    double Ratio = 0;
    bool Flag = false;
    QString Text;
    TColor Colour = 0;
    TBRFont Font;
    int AfterCalls = 0;
    void After() { ++AfterCalls; }

    using F = TFieldObject;
    static inline const TFieldAccess<int> CountField = uFieldAccess::Int(&F::Count, -5, 100, &F::After);
    static inline const TFieldAccess<int> ModeField = uFieldAccess::Choice(&F::Mode, 3, &F::After);
    static inline const TFieldAccess<double> RatioField = uFieldAccess::Real(&F::Ratio, &F::After);
    static inline const TFieldAccess<bool> FlagField = uFieldAccess::Bool(&F::Flag, &F::After);
    static inline const TFieldAccess<std::string> TextField = uFieldAccess::Text(&F::Text, 4, &F::After);
    static inline const TFieldAccess<TColor> ColourField = uFieldAccess::Color(&F::Colour, &F::After);
    static inline const TFieldAccess<TBRFont> FontField = uFieldAccess::Font(&F::Font, &F::After);
};

// Sets the value through the field's setter and returns what the setter
// handed back and what the getter reads, both as text.
template <typename T>
std::pair<std::string, std::string> SetAndRead(const TFieldAccess<T>& field, TFieldObject& object, T value)
{
    auto text = [](const T& v) {
        std::ostringstream out;
        if constexpr (std::is_same_v<T, TBRFont>) {
            out << v.Name << '/' << v.Size;
        } else {
            out << v;
        }
        return out.str();
    };
    field.Set(&object, value);
    T read{};
    field.Get(&object, read);
    return {text(value), text(read)};
}

TEST_F(FileLoadTest, FieldAccessorsLimitStoreRunTheActionAndSave)
{
    using F = TFieldObject;
    TBRFont huge;
    huge.Name = "Sans";
    huge.Size = 1000000;
    struct Row {
        const char* kind;
        std::function<std::pair<std::string, std::string>(F&)> set;
        std::string readBack;
        std::string fileLine;
    };
    const Row rows[] = {
        {"int in range", [](F& o) { return SetAndRead(F::CountField, o, 42); }, "42", "count 42"},
        {"int above", [](F& o) { return SetAndRead(F::CountField, o, 1000); }, "100", "count 100"},
        {"int below", [](F& o) { return SetAndRead(F::CountField, o, -9); }, "-5", "count -5"},
        {"choice", [](F& o) { return SetAndRead(F::ModeField, o, 2); }, "2", "mode center"},
        {"choice beyond", [](F& o) { return SetAndRead(F::ModeField, o, 7); }, "2", "mode center"},
        {"choice negative", [](F& o) { return SetAndRead(F::ModeField, o, -1); }, "0", "mode none"},
        {"real", [](F& o) { return SetAndRead(F::RatioField, o, 0.25); }, "0.25", "ratio 0,25"},
        {"bool", [](F& o) { return SetAndRead(F::FlagField, o, true); }, "1", "flag true"},
        {"text short", [](F& o) { return SetAndRead(F::TextField, o, std::string("ab")); }, "ab", "text \"ab\""},
        {"text cut", [](F& o) { return SetAndRead(F::TextField, o, std::string("°C123")); }, "°C12", "text \"°C12\""},
        {"colour", [](F& o) { return SetAndRead(F::ColourField, o, TColor{0x00C0C0C0}); }, "12632256",
         "colour $00C0C0C0"},
        {"font capped", [&](F& o) { return SetAndRead(F::FontField, o, huge); }, "Sans/500",
         "font name=\"Sans\" size=500 color=$20000000"},
    };
    TFLSet& set = TFLSet::Create("BRFIELDS");
    TFLEInteger::Create("count", F::CountField.Get, F::CountField.Set);
    TFLEEnum::Create("mode", F::ModeField.Get, F::ModeField.Set).Names = TFixtureClass::ModeNames();
    TFLEReal::Create("ratio", F::RatioField.Get, F::RatioField.Set);
    TFLEBool::Create("flag", F::FlagField.Get, F::FlagField.Set);
    TFLEString::Create("text", F::TextField.Get, F::TextField.Set);
    TFLEColor::Create("colour", F::ColourField.Get, F::ColourField.Set);
    TFLEFont::Create("font", F::FontField.Get, F::FontField.Set);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        F object;
        const auto [handedBack, read] = row.set(object);
        EXPECT_EQ(handedBack, row.readBack);
        EXPECT_EQ(read, row.readBack);
        EXPECT_EQ(object.AfterCalls, 1);
        TFileLoad::PortWalk = [&] { return std::vector<TFLSaveItem>{{&set, &object, false}}; };
        ASSERT_TRUE(TFileLoad::SaveProject());
        const std::string text = ReadAll(Path("project.brlo"));
        EXPECT_NE(text.find("\n" + row.fileLine + "\n"), std::string::npos) << text;
    }
}
