#pragma once
// The file recorder: writes the values of up to ten channels into a text
// file while the ports are connected. Channel 1 is the recorder's own
// formula, channels 2 to 10 those of hidden sub-elements. Every update of
// channel 1 takes one row (the time since the start and every channel's
// value) on the updating thread; the display refresh writes the rows. The
// file is appended to across connects until the values are reset.
#include "foundation/uBuffers.h"
#include "foundation/uKeyedText.h"
#include "foundation/uRecordFile.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace ubrfilerec {
inline constexpr TKeyedText srectitel{"ubrfilerec.srectitel", "Dateirekorder"};
inline constexpr TKeyedText srecdenom{"ubrfilerec.srecdenom", "Rekorder"};
inline constexpr TKeyedText srecchqty{"ubrfilerec.srecchqty", "Anzahl Kanäle"};
inline constexpr TKeyedText srecinputs{"ubrfilerec.srecinputs", "Eingang Spalte"};
inline constexpr TKeyedText srecfilename{"ubrfilerec.srecfilename", "Dateiname"};
inline constexpr TKeyedText srecnummerier{"ubrfilerec.srecnummerier", "Nummerierung"};
inline constexpr TKeyedText srecaufzeich{"ubrfilerec.srecaufzeich", "Aufzeichnen"};
inline constexpr TKeyedText sreczeitstemp{"ubrfilerec.sreczeitstemp", "Zeitstempel"};
inline constexpr TKeyedText srecfiletype{"ubrfilerec.srecfiletype", "Dateiformat"};
inline constexpr TKeyedText sreccsv{"ubrfilerec.sreccsv", "csv-kompatibel"};
inline constexpr TKeyedText sreconrun{"ubrfilerec.sreconrun", "Beim Ausführen"};
inline constexpr TKeyedText srechide{"ubrfilerec.srechide", "ausblenden"};
inline constexpr TKeyedText srecdescr{
    "ubrfilerec.srecdescr",
    "Schreibt eingehende Werte in Datei. Es werden sowohl numerische Werte (F) als auch Zeichenketten (S) "
    "verarbeitet. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) "
    "versehen werden. Nach dem Öffnen des Projekts und nach \"Werte zurücksetzen\" wird die Datei überschrieben. "
    "Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.\r"
    "Die Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim Öffnen der Datei mit "
    "Tabellenkalkulationen."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brfilerec.caption", "Dateirekorder"};
inline constexpr TKeyedText Texts[] = {srectitel,     srecdenom,    srecchqty,     srecinputs,   srecfilename,
                                       srecnummerier, srecaufzeich, sreczeitstemp, srecfiletype, sreccsv,
                                       sreconrun,     srechide,     srecdescr,     menucaption};
} // namespace ubrfilerec

class TBRFileRec : public TBRElement {
public:
    static constexpr int CatalogueNumber = 10;
    static constexpr const char* ClassName = "TBRFileRec";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Extended;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrfilerec::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::FileRecorder;
    static constexpr TKeyedTexts Texts = ubrfilerec::Texts;
    static constexpr const char* SectionKey = "BRFILEREC";
    static constexpr int ClassKind = 10;
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 40;
    static constexpr int MaxChannels = 10;
    static constexpr int BufferStep = 10;
    static constexpr int BufferLimit = 100;
    static constexpr int DescriptionHeight = 260;

    explicit TBRFileRec(QWidget* owner);
    ~TBRFileRec() override;

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void SetValue(double value) override;       // updating thread
    void SetText(const QString& text) override; // updating thread
    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;
    void RunPrepared() override;

    // One row of the current channel values (updating thread).
    void AddRow();

    // The seconds of a row time with two decimals, rounded half up on the
    // decimal value: 1235 ms gives "1.24".
    static std::string SecondsText(std::int64_t ms);
    // The file name the next start opens.
    std::string ResolvedFileName() const;

    void GetChannelQty(int& value);
    void SetChannelQty(int& value);
    void GetChannelSource(std::string& value);
    void SetChannelSource(std::string& value);
    void GetFileName(std::string& value);
    void SetFileName(std::string& value);
    void GetShowDenom(bool& value);
    void SetShowDenom(bool& value);
    void GetShowSource(bool& value);
    void SetShowSource(bool& value);
    void GetOrdinal(bool& value) { value = FOrdinal; }
    void SetOrdinal(bool& value) { FOrdinal = value; }
    void GetTimestamp(bool& value) { value = FTimestamp; }
    void SetTimestamp(bool& value) { FTimestamp = value; }
    void GetCsvFile(bool& value) { value = FCsvFile; }
    void SetCsvFile(bool& value) { FCsvFile = value; }
    void GetHideInRun(bool& value) { value = HideInRun; }
    void SetHideInRun(bool& value) { HideInRun = value; }

    int ChannelQty() const { return FChannelQty; }
    bool FileOpen() const { return FFile.IsOpen(); }
    bool FileCreated() const { return FFileCreated; }
    std::int32_t LineCounter() const { return FLineCounter; }
    TKombiArrayExtendBuffer& Rows() { return FRows; }
    // Test seam: every write to the file fails from now on.
    void FailWrites(bool fail) { FFile.FailWrites(fail); }

    std::array<TBRElement*, MaxChannels + 1> Channels{};
    QLabel* Icon = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* FileLabel = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void UpdateChannelFlags();
    void UpdateChannelRows();
    // Hands the lines to the system at once. A write error ends the
    // recording with whole lines only, the loss notice and a word to the
    // user (TRecordFile); false then.
    bool Write(const QByteArray& lines);
    void CloseFile();
    std::int64_t Tick() const;

    int FChannelQty = 1;
    QString FFileName;
    bool FShowDenom = true;
    bool FShowSource = true;
    bool FOrdinal = true;
    bool FTimestamp = false;
    bool FCsvFile = false;
    TKombiArrayExtendBuffer FRows{BufferStep};

    TRecordFile FFile;
    bool FFileCreated = false;
    std::int32_t FLineCounter = 0;
    std::atomic<std::int64_t> FStartTick{0}; // read by the updating threads
    std::int64_t FElapsedAtStop = 0;
};
