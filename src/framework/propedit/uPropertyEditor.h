#pragma once
// The property editor: one listing of typed rows per element class (and one
// for the sheet background), shown in the main window's 400-pixel property
// panel. Each row binds a caption to a getter/setter pair of the edited
// class; a row loads its value when the listing is shown and stores it as
// soon as the user finishes editing. Listings are built once at start-up; a
// language switch runs the same build again in re-run mode, which takes the
// existing rows in order and only re-captions them. Pages ("sub-listings")
// lie over a listing and end in a shared back bar.
//
// Everything here runs in the GUI thread.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uKeyedText.h"
#include "foundation/uTypes.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class TEEListing;
class TEESubListing;
class TEEEintrag;
class TFramePanel;
class TRibbonButton;

// The editor's own texts.
namespace upropertyeditor {
inline constexpr TKeyedText seeback{"upropertyeditor.seeback", "Zurück"};
inline constexpr TKeyedText seeinput{"upropertyeditor.seeinput", "Eingang"};
inline constexpr TKeyedText seeoutput{"upropertyeditor.seeoutput", "Ausgang"};
inline constexpr TKeyedText seeshow{"upropertyeditor.seeshow", "Zeigen"};
inline constexpr TKeyedText seefilename{"upropertyeditor.seefilename", "Dateiname"};
inline constexpr TKeyedText seefileopentitle{"upropertyeditor.seefileopentitle", "Datei Öffnen"};
inline constexpr TKeyedText seepicfiletitle{"upropertyeditor.seepicfiletitle", "Bilddatei auswählen"};
inline constexpr TKeyedText seebildformate{"upropertyeditor.seebildformate", "Bildformate"};
inline constexpr TKeyedText seeindex{"upropertyeditor.seeindex", "Index"};
inline constexpr TKeyedText seewert{"upropertyeditor.seewert", "Wert"};
inline constexpr TKeyedText seenovalues{"upropertyeditor.seenovalues", "Keine Werte geladen"};
inline constexpr TKeyedText Texts[] = {seeback,     seeinput,         seeoutput,       seeshow,
                                       seefilename, seefileopentitle, seepicfiletitle, seebildformate,
                                       seeindex,    seewert,          seenovalues};
} // namespace upropertyeditor

// What a file dialog is asked to do.
struct TEEFileDialogSpec {
    enum class TKind { Save, Open };
    TKind Kind = TKind::Open;
    QString Title;
    QString Directory; // initial directory
    QString Filter;    // empty: all files
};

// The standard dialogs behind one seam, so tests can answer them. Every
// result is empty when the user cancels.
class TEEDialogProvider {
public:
    virtual ~TEEDialogProvider() = default;
    virtual std::optional<TColor> PickColor(QWidget* parent, TColor initial) = 0;
    // The returned font keeps the colour of initial (the font dialog has none).
    virtual std::optional<uDrawHelpers::TBRFont> PickFont(QWidget* parent, const uDrawHelpers::TBRFont& initial) = 0;
    virtual std::optional<QString> PickFile(QWidget* parent, const TEEFileDialogSpec& spec) = 0;
};

// QColorDialog, QFontDialog and QFileDialog.
class TEEStandardDialogs : public TEEDialogProvider {
public:
    std::optional<TColor> PickColor(QWidget* parent, TColor initial) override;
    std::optional<uDrawHelpers::TBRFont> PickFont(QWidget* parent, const uDrawHelpers::TBRFont& initial) override;
    std::optional<QString> PickFile(QWidget* parent, const TEEFileDialogSpec& spec) override;
};

class TPropertyEditor {
public:
    static constexpr int MaxListings = 100;
    static constexpr int PanelWidth = 400;
    static constexpr int RowWidth = 380;
    static constexpr int RowHeight = 40;

    // The main window and its property panel. The panel is placed beside the
    // clicked element inside the main window and keeps its side on resizes.
    static void SetHost(QWidget* mainWindow, QWidget* panelProperties);
    static QWidget* Panel();

    // Frees the listings of an earlier run and empties the registry; runs at
    // start-up before any listing is built.
    static void EEInit();
    // Stores the value being typed into a row, then hides the panel.
    static void CloseEditor();
    // Reloads every row of the listing shown; only while the panel shows.
    static void RefreshValues();
    static void ArrangeListing();
    // Re-captions the editor's own controls (the back button).
    static void LangUpdate();
    // Right edge, unless the element, where the main window shows it, starts
    // right of x 400 and reaches into the right 400 pixels: then the left
    // edge. Where that side covers part of the element in sight and the
    // other side covers less of it, the other side. Objects without a
    // position (the sheet background) get the right edge.
    static void PlacePanel(const TFLObjectRef& element);
    static bool PanelOnLeft() { return PanelLeft; }

    static TEEDialogProvider& Dialogs();
    // nullptr restores the standard dialogs.
    static void SetDialogs(TEEDialogProvider* provider);

    // Hooks of the main window.
    // Sets the panel's height (TMainForm.PanelPropertiesResize).
    static inline std::function<void()> PanelResizeHook;
    // Shows a message to the user; a message box when unset.
    static inline std::function<void(const QString&)> MessageSink;
    static void ShowMessage(const QString& text);

    // The editor's state, shared by listings and rows.
    static int EECount() { return static_cast<int>(EEList.size()); }
    static TEEListing* Registered(int slot); // 1 .. EECount()
    static inline TEEListing* CurrentListing = nullptr;
    static inline TEESubListing* CurrentSub = nullptr;
    static inline TFLObjectRef CurrentElement;
    static inline TEEListing* FillTarget = nullptr;
    static inline int NextTop = 0;
    static inline bool RelistMode = false;
    static inline int RelistIndex = 0;
    static inline TEEListing* SavedListing = nullptr;
    static inline int SavedRelistIndex = 0;
    static TFramePanel* BackBar();
    static TRibbonButton* BackButton();

protected:
    friend class TEEListing;
    friend class TEESubListing;
    static inline std::vector<TEEListing*> EEList;
    static inline bool PanelLeft = false;
};

class TEEListing : public TPropertyEditor {
public:
    virtual ~TEEListing();
    TEEListing(const TEEListing&) = delete;
    TEEListing& operator=(const TEEListing&) = delete;

    // Makes a listing, registers it and makes it the target of the rows that
    // follow (creation mode).
    static TEEListing* Create();
    static void Register(TEEListing* listing);
    // Re-run mode: the following Add calls take the listing's rows in order.
    static void BeginRelisting(TEEListing* listing);
    static TEEEintrag* NextRelistEntry();
    // Stacks the visible rows from y 0; hidden rows keep their place.
    static void Arrange(TEEListing* listing);
    // Every row from the third on; the title and its line stay as they are.
    static void SetEntriesEnabled(TEEListing* listing, bool enabled);
    static void ShowListing(TEEListing* listing, const TFLObjectRef& element);

    std::vector<TEEEintrag*> Entries;
    std::vector<TEESubListing*> SubListings;
    QScrollArea* Area() const { return FArea; }
    // The widget the rows are children of.
    QWidget* Content() const { return FContent; }

    // Sizes the scrolled content to the rows that show.
    void FitContent();
    virtual bool IsSub() const { return false; }

protected:
    TEEListing() = default;
    void MakeArea(int height, bool framed);

private:
    QPointer<QScrollArea> FArea;
    QWidget* FContent = nullptr;
};

class TEESubListing : public TEEListing {
public:
    static TEESubListing* CreateSub(TEEListing* parent, TEEListing* backTarget);
    static void BeginFill(TEESubListing* sub);
    static void EndFill(TEESubListing* sub);
    static void Show(TEESubListing* sub);
    static void HideAll();
    static void BackClick();

    TEEListing* ParentListing = nullptr;
    TEEListing* BackTarget = nullptr;
    bool IsSub() const override { return true; }

private:
    TEESubListing() = default;
};

// The base of every row: a 380 x 40 panel in a listing.
class TEEEintrag : public QFrame {
    Q_OBJECT
public:
    TEEListing* Listing = nullptr;
    bool Indexed = false;
    int Index = 0;

    virtual void LoadValue(const TFLObjectRef& element);
    // Gives every caption of the row the room its text needs in the
    // program's font: the laid-out width is the least, a label grows up to
    // the next control on its line (or the row's end), and wraps only where
    // that is not room enough.
    void FitCaptions();
    // Writes Index into TFileLoad::EntryIndex when the row is indexed.
    void ApplyIndex() const;
    void SetRowColor(TColor color);

protected:
    // A child of FillTarget's content at (0, NextTop), 380 x 40, visible.
    TEEEintrag();

    // The row an Add works on: the next existing row in re-run mode (created
    // false), else a new one.
    template <class Row>
    static Row* Obtain(bool& created)
    {
        created = true;
        if (TPropertyEditor::RelistMode) {
            if (auto* row = dynamic_cast<Row*>(TEEListing::NextRelistEntry())) {
                created = false;
                return row;
            }
            const TRelistMismatch mismatch;
            return Make<Row>();
        }
        return Make<Row>();
    }
    template <class Row>
    static Row* Make()
    {
        auto* row = new Row();
        row->Finish();
        return row;
    }
    // Adds a line edit whose editing-done signal runs done.
    QLineEdit* MakeEdit(int x, int y, int w, int h, const QString& text, std::function<void()> done);
    QLabel* MakeLabel(int x, int y, int w, int h, const QString& text);
    // Puts a caption on a check box of the row. The box grows to show the
    // whole caption (up to the row's right end) and never below its laid-out
    // width, so a caption that the font makes wider is not cut off.
    static void SetCheckCaption(QCheckBox* box, const QString& caption, int laidOutWidth);
    // The 28 x 28 arrow button at the row's right end.
    TRibbonButton* MakeArrowButton(std::function<void()> click);

private:
    // A re-run build that differs from the first build: reported as an
    // internal error while it lives; the row made meanwhile joins no listing,
    // so the listing filled last gets no stray row.
    class TRelistMismatch {
    public:
        TRelistMismatch();
        ~TRelistMismatch();
        TRelistMismatch(const TRelistMismatch&) = delete;
        TRelistMismatch& operator=(const TRelistMismatch&) = delete;

    private:
        TEEListing* FSavedTarget;
        int FSavedTop;
    };

    void Finish();
};

// QString <-> the accessors' UTF-8 text.
inline QString QStr(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string StdStr(const QString& s)
{
    return s.toStdString();
}
// The first n characters of a caption (listings keep short copies).
inline QString CutCaption(const QString& s, int n)
{
    return s.left(n);
}
