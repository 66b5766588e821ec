/*
 * Supplies the objects that the property editor tests share. TEditProbe plays the edited element:
 * its getters fill the reference they are given, and its setters log the value under the
 * property's name, so a test can check both the state and the calls. TProbeListing binds these
 * accessors to rows, with captions from TProbeTexts and positions from TProbeRow. PropEditTest
 * holds the probe, the listing, the texts and the fake dialogs, and connects them to the editor in
 * SetUp before each test body runs.
 */
#pragma once
// A probe object with accessors of every kind for the property editor's
// tests, its listing with one page shared by three numbered curves, and a
// host window with the property panel.
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QFrame>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// What the probe's setters received, by property name.
struct TSetLog {
    // Name and value as text, in the order of the calls; Last depends on that order.
    std::vector<std::pair<std::string, std::string>> Calls;
    void Add(const std::string& name, const std::string& value) { Calls.emplace_back(name, value); }
    int Count(const std::string& name) const;
    std::string Last(const std::string& name) const;
};

// Setters take a reference, so they can hand a corrected value back: SetNumber turns 150 into 100
// in the caller's variable too, and logs 100. The QWidget base gives the probe a geometry, which
// the tests of the panel's side need.
class TEditProbe : public QWidget {
public:
    explicit TEditProbe(QWidget* parent = nullptr) : QWidget(parent) {}

    TSetLog Log;
    // Counts the reads, so a test can prove that nothing was loaded. GetStatus, GetXs and GetYs
    // leave it alone.
    int Gets = 0;
    bool Disabled = false;
    std::string Name = "probe";
    std::string Source = "#5";
    bool ShowSource = true;
    std::string Output = "#7";
    int Number = 10;
    double Real = 0.5;
    int X = 1, Y = 2;
    double Min = 1.5, Max = 2.5;
    int A = 3, B = 4;
    double RA = 0.25, RB = 0.75;
    TColor Color = 0x00FF00;
    uDrawHelpers::TBRFont Font{"Arial", 10, 0x0000FF};
    bool Flag = false;
    int Mode = 1;
    // Entry index at the latest GetMode call; -1 until the first one.
    int ModeIndexSeen = -1;
    std::string Picture = "pic.png";
    std::string Record = "rec.txt";
    std::string Table = "table.csv";
    // The keys 1 to 3 match the Index values that Build gives to the curve rows. Access goes
    // through operator[], so any other index adds a new entry to the map.
    std::map<int, std::string> CurveSource{{1, "#1"}, {2, "#2"}, {3, "#3"}};
    std::map<int, TColor> CurveColor{{1, 0x11}, {2, 0x22}, {3, 0x33}};
    int Deep = 5;
    std::string Status = "Wertetabelle";
    // GetXs and GetYs give out pointers to these vectors, not copies, so the vectors must outlive
    // whatever reads through them.
    std::vector<double> Xs, Ys;

    void GetDisabled(bool& v) { ++Gets; v = Disabled; }
    void SetDisabled(bool& v) { Disabled = v; Log.Add("Disabled", v ? "1" : "0"); }
    void GetName(std::string& v) { ++Gets; v = Name; }
    void SetName(std::string& v) { Name = v; Log.Add("Name", v); }
    void GetSource(std::string& v) { ++Gets; v = Source; }
    void SetSource(std::string& v) { Source = v; Log.Add("Source", v); }
    void GetShowSource(bool& v) { ++Gets; v = ShowSource; }
    void SetShowSource(bool& v) { ShowSource = v; Log.Add("ShowSource", v ? "1" : "0"); }
    void GetOutput(std::string& v) { ++Gets; v = Output; }
    void SetOutput(std::string& v) { Output = v; Log.Add("Output", v); }
    void GetNumber(int& v) { ++Gets; v = Number; }
    // Clamps to 0 .. 100 like the element setters do.
    void SetNumber(int& v) { v = std::clamp(v, 0, 100); Number = v; Log.Add("Number", std::to_string(v)); }
    void GetReal(double& v) { ++Gets; v = Real; }
    // std::to_string writes six decimals, so 0.5 is logged as 0.500000; tests must compare with
    // that form.
    void SetReal(double& v) { Real = v; Log.Add("Real", std::to_string(v)); }
    void GetX(int& v) { ++Gets; v = X; }
    // Only values up to 9000 are stored, but each call is logged: 9001 leaves X at 1 and still
    // adds "9001" to the log. The caller's value isn't changed, and there is no lower limit.
    void SetX(int& v) { if (v <= 9000) X = v; Log.Add("X", std::to_string(v)); }
    void GetY(int& v) { ++Gets; v = Y; }
    void SetY(int& v) { if (v <= 9000) Y = v; Log.Add("Y", std::to_string(v)); }
    void GetMin(double& v) { ++Gets; v = Min; }
    void SetMin(double& v) { Min = v; Log.Add("Min", std::to_string(v)); }
    void GetMax(double& v) { ++Gets; v = Max; }
    void SetMax(double& v) { Max = v; Log.Add("Max", std::to_string(v)); }
    void GetA(int& v) { ++Gets; v = A; }
    void SetA(int& v) { A = v; Log.Add("A", std::to_string(v)); }
    void GetB(int& v) { ++Gets; v = B; }
    void SetB(int& v) { B = v; Log.Add("B", std::to_string(v)); }
    void GetRA(double& v) { ++Gets; v = RA; }
    void SetRA(double& v) { RA = v; Log.Add("RA", std::to_string(v)); }
    void GetRB(double& v) { ++Gets; v = RB; }
    void SetRB(double& v) { RB = v; Log.Add("RB", std::to_string(v)); }
    void GetColor(TColor& v) { ++Gets; v = Color; }
    void SetColor(TColor& v) { Color = v; Log.Add("Color", std::to_string(v)); }
    void GetFont(uDrawHelpers::TBRFont& v) { ++Gets; v = Font; }
    // Only name and size go into the log, such as Arial/10; other changes to the font have to be
    // checked on Font itself.
    void SetFont(uDrawHelpers::TBRFont& v) { Font = v; Log.Add("Font", v.Name + "/" + std::to_string(v.Size)); }
    void GetFlag(bool& v) { ++Gets; v = Flag; }
    void SetFlag(bool& v) { Flag = v; Log.Add("Flag", v ? "1" : "0"); }
    void GetMode(int& v) { ++Gets; v = Mode; ModeIndexSeen = TFileLoad::EntryIndex; }
    void SetMode(int& v) { Mode = v; Log.Add("Mode", std::to_string(v)); }
    void GetPicture(std::string& v) { ++Gets; v = Picture; }
    void SetPicture(std::string& v) { Picture = v; Log.Add("Picture", v); }
    void GetRecord(std::string& v) { ++Gets; v = Record; }
    void SetRecord(std::string& v) { Record = v; Log.Add("Record", v); }
    void GetTable(std::string& v) { ++Gets; v = Table; }
    void SetTable(std::string& v) { Table = v; Log.Add("Table", v); }
    // Numbered members: the entry index picks the curve.
    void GetCurveSource(std::string& v) { ++Gets; v = CurveSource[TFileLoad::EntryIndex]; }
    void SetCurveSource(std::string& v)
    {
        // The index serves as map key and as part of the log name, so a store for curve 2 is found
        // under CurveSource2.
        CurveSource[TFileLoad::EntryIndex] = v;
        Log.Add("CurveSource" + std::to_string(TFileLoad::EntryIndex), v);
    }
    void GetCurveColor(TColor& v) { ++Gets; v = CurveColor[TFileLoad::EntryIndex]; }
    void SetCurveColor(TColor& v)
    {
        CurveColor[TFileLoad::EntryIndex] = v;
        Log.Add("CurveColor" + std::to_string(TFileLoad::EntryIndex), std::to_string(v));
    }
    void GetDeep(int& v) { ++Gets; v = Deep; }
    void SetDeep(int& v) { Deep = v; Log.Add("Deep", std::to_string(v)); }
    void GetStatus(std::string& v) { v = Status; }
    void GetXs(const std::vector<double>*& v) { v = &Xs; }
    void GetYs(const std::vector<double>*& v) { v = &Ys; }
};

// The captions a build uses; a second language changes them all.
struct TProbeTexts {
    QString Title = QStringLiteral("Probe");
    QString Name = QStringLiteral("Name");
    QString Check = QStringLiteral("Sichtbar");
    QString Number = QStringLiteral("Zahl");
    // The trailing space matters: the index title appends the number directly, giving
    // "Einstellungen Kurve 3".
    QString CurvePage = QStringLiteral("Einstellungen Kurve ");
    QString Deep = QStringLiteral("Tiefer");
    QStringList Modes{QStringLiteral("null"), QStringLiteral("eins"), QStringLiteral("zwei")};
    QString Description = QStringLiteral("Zeile eins\rZeile zwei");
};

// Rows of the probe listing by position.
enum TProbeRow {
    // Follows the order of the Add calls in Build. The values run from 0 for rTitle to 23 for
    // rDescription, which makes rCount 24, the number of rows. A row added to Build needs its name
    // at the same place here.
    rTitle, rLine, rName, rNameCheck, rInput, rOutput, rNumber, rReal, rPair, rRealPair, rDouble, rRealDouble,
    rColor, rFont, rFlag, rMode, rPicture, rRecord, rTable, rCurve1, rCurve2, rCurve3, rValues, rDescription,
    rCount
};

struct TProbeListing {
    // These four stay null until the first Build, which uses them to choose between creating and
    // re-running.
    TEEListing* Listing = nullptr;
    TEESubListing* CurvePage = nullptr;
    TEESubListing* DeepPage = nullptr;
    TEESubListing* TablePage = nullptr;

    // Builds the listing, or re-runs the build on the existing one.
    void Build(const TProbeTexts& texts);
    // Gives null if the row is of another class, while a base class of the row works too. An index
    // outside the listing throws std::out_of_range. Build must have run before.
    template <class Row>
    Row* At(int index) const { return dynamic_cast<Row*>(Listing->Entries.at(static_cast<std::size_t>(index))); }
};

// Answers the dialogs with prepared results and records what they were asked.
class TFakeDialogs : public TEEDialogProvider {
public:
    // An answer left unset is returned as an empty optional, so by default the dialogs deliver no
    // result.
    std::optional<TColor> ColorAnswer;
    std::optional<uDrawHelpers::TBRFont> FontAnswer;
    std::optional<QString> FileAnswer;
    std::vector<TColor> ColorAsked;
    std::vector<TEEFileDialogSpec> FileAsked;

    std::optional<TColor> PickColor(QWidget*, TColor initial) override
    {
        ColorAsked.push_back(initial);
        return ColorAnswer;
    }
    // Answers only; the font it is offered is not recorded.
    std::optional<uDrawHelpers::TBRFont> PickFont(QWidget*, const uDrawHelpers::TBRFont&) override
    {
        return FontAnswer;
    }
    std::optional<QString> PickFile(QWidget*, const TEEFileDialogSpec& spec) override
    {
        FileAsked.push_back(spec);
        return FileAnswer;
    }
};

// Googletest creates a new object for each test, so the probe's values and its log start afresh
// every time.
class PropEditTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types text into a field and finishes editing as Enter does.
    static void Type(QLineEdit* edit, const QString& text);
    void Show() { TEEListing::ShowListing(probe.Listing, &element); }

    // Must be declared before element. Members are destroyed in reverse order, so the element
    // leaves its parent first and the window doesn't try to delete a member as its child.
    QWidget window;
    // A child of window, which deletes it.
    QFrame* panel = nullptr;
    TEditProbe element{&window};
    TProbeListing probe;
    TProbeTexts texts;
    TFakeDialogs dialogs;
    std::vector<QString> messages;
};
