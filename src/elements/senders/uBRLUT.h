#pragma once
// The look-up table: a two-column table of numbers read from a text file,
// published to the formula language as a function of one argument under
// the element's name. The table answers the Y of the next lower X, or the
// straight line between the two neighbouring rows; it never extrapolates.
#include "formula/UCalculate.h"
#include "formula/udynamicfunctions.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QIODevice>
#include <QLabel>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ubrlut {
inline constexpr TKeyedText sluttitel{"ubrlut.sluttitel", "Lookup-Tabelle"};
inline constexpr TKeyedText slutdenom{"ubrlut.slutdenom", "LUT"};
inline constexpr TKeyedText slutfile{"ubrlut.slutfile", "Tabellendatei"};
inline constexpr TKeyedText slutwerte{"ubrlut.slutwerte", "Tabellenwerte"};
inline constexpr TKeyedText slutzwischenwert{"ubrlut.slutzwischenwert", "Zwischenwerte"};
inline constexpr TKeyedText slutinterpolier{"ubrlut.slutinterpolier", "linear interpolieren"};
inline constexpr TKeyedText slutonrun{"ubrlut.slutonrun", "Beim Ausführen"};
inline constexpr TKeyedText sluthide{"ubrlut.sluthide", "ausblenden"};
inline constexpr TKeyedText sluttabelle{"ubrlut.sluttabelle", "Wertetabelle"};
inline constexpr TKeyedText slutanforderfuellt{"ubrlut.slutanforderfuellt", "Anforderungen erfüllt."};
inline constexpr TKeyedText slutfehleraufsteigend{"ubrlut.slutfehleraufsteigend",
                                                  "Fehler: Indexwerte müssen aufsteigend sein."};
inline constexpr TKeyedText slutfehlerladen{"ubrlut.slutfehlerladen", "Fehler beim Laden der Datei"};
inline constexpr TKeyedText slutfehleroeffnen{"ubrlut.slutfehleroeffnen", "Fehler beim Öffnen der Datei."};
inline constexpr TKeyedText slutkeinedatei{"ubrlut.slutkeinedatei", "Keine Datei angegeben!"};
inline constexpr TKeyedText slutdescr{
    "ubrlut.slutdescr",
    "Lookup-Tabelle aus einer Textdatei, angegeben mit Dateiname und Pfad. Die Datei hat zwei Spalten, getrennt "
    "durch ein Leerzeichen oder einen Tabulator; die X-Werte in der ersten Spalte müssen aufsteigend sein.\r"
    "Die Tabelle ist selbst kein rechnendes Instrument, sondern steht unter ihrem Namen als Funktion zur "
    "Verfügung, die jedes Instrument mit dem X-Wert als Argument aufrufen kann; das Ergebnis ist der Y-Wert.\r"
    "Ohne lineare Interpolation wird X auf den nächstkleineren Tabellenwert abgerundet."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brlut.caption", "Lookup-Tabelle"};
inline constexpr TKeyedText Texts[] = {
    sluttitel,         slutdenom,      slutfile,    slutwerte,          slutzwischenwert,      slutinterpolier,
    slutonrun,         sluthide,       sluttabelle, slutanforderfuellt, slutfehleraufsteigend, slutfehlerladen,
    slutfehleroeffnen, slutkeinedatei, slutdescr,   menucaption};
} // namespace ubrlut

// The table's rows and its bucket index: one bucket per row over the X
// range, so that finding a row is a bucket computation and a short walk.
class TLutTable {
public:
    // Reads "X<blank or TAB>Y" lines (either decimal mark) one at a time;
    // the first empty line ends the table. Lines end at LF, CRLF or a lone
    // CR; a byte-order mark before the first row is read past. False, with
    // the rows emptied, on a line that does not read (`failed` set) or when
    // there is no row. A line longer than MaxRowBytes fails as it is met,
    // without being kept, so that a file of any size costs no more than its
    // rows.
    bool Read(QIODevice& source, bool& failed);
    bool Read(std::string_view text, bool& failed);
    static constexpr std::size_t MaxRowBytes = 1024;
    // No rows and no index: a table that answers not-a-number.
    void Clear();
    // Strictly ascending X.
    bool Ascending() const;
    void BuildFastIndex();
    // The row whose X is the largest at or below x (1e-8 tolerance),
    // clamped to the first and the last row; 0 for not-a-number.
    int FastIndex(double x) const;
    // The same row found by a binary search over X, without the buckets.
    int PlainIndex(double x) const;
    int GetNextGreater(double x, int i) const;
    // The table function; not-a-number for not-a-number.
    double Evaluate(double x, bool interpolate) const;

    std::vector<double> X;
    std::vector<double> Y;

private:
    int FCount = 0;
    double FFirstX = 0;
    double FLastX = 0;
    double FBucketWidth = 0;
    std::vector<int> FBuckets;
};

class TBRLUT : public TBRElement, public TLookUpTableView {
public:
    static constexpr int CatalogueNumber = 19;
    static constexpr const char* ClassName = "TBRLUT";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Extended;
    static constexpr int MenuPlace = 4;
    static constexpr TKeyedText MenuCaption = ubrlut::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::LookUpTable;
    static constexpr TKeyedTexts Texts = ubrlut::Texts;
    static constexpr const char* SectionKey = "BRLUT";
    static constexpr int DefaultWidth = 150;
    static constexpr int DefaultHeight = 40;
    static constexpr int DescriptionHeight = 320;

    explicit TBRLUT(QWidget* owner);
    ~TBRLUT() override;

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // Reads the file into the rows; the status text tells what happened.
    bool LoadLutFile(TLutTable& table);
    bool CheckAscending(const TLutTable& table);
    double Evaluate(double x) const;

    void PrepareLUT() override;
    bool Prepared() const override { return FValid; }
    TDynaFunctionDefins& DynaFunction() override { return *FEntry; }

    void UpdateLabels() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;

    void GetFileName(std::string& value);
    void SetFileName(std::string& value);
    void GetTableCaption(std::string& value);
    void GetXValues(const std::vector<double>*& value);
    void GetYValues(const std::vector<double>*& value);
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> InterpolateField;
    static const TFieldAccess<bool> HideInRunField;

    const QString& Status() const { return FStatus; }
    const TLutTable& Table() const { return FTable; }
    const TLutTable& ShownTable() const { return FShown; }

    QLabel* Icon = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* FileLabel = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void LabelsChanged();

    bool FShowDenom = true;
    bool FInterpolate = false;
    bool FValid = false;
    QString FFileName;
    QString FStatus;
    TLutTable FTable; // prepared at run start; formulas read it
    TLutTable FShown; // what the value viewer lists
    std::shared_ptr<TDynaFunctionDefins> FEntry;
};
