#pragma once
// What every element class does with its class-wide listing and section
// set: build the listing the first time and re-run the same build after a
// language switch, and find its registered set again. Both live only as long
// as the property editor and the section-file engine keep them (a fresh
// start frees them), so a class never holds on to a freed one.
#include <QPointer>
#include <QScrollArea>

#include <string_view>

class TEEListing;
class TFLSet;

// The add-element menus, in the order of their group buttons.
enum class TMenuGroup { AnalogDigital, Charts, TextInstruments, Switches, Optical, Extended, Bitmap };
inline constexpr int MenuGroupCount = 7;

// The small picture of each class's add-element menu item.
enum class TMenuPicture {
    Gauge,
    NumericDisplay,
    TimeChart,
    XYChart,
    RemoteLabel,
    TextSender,
    PushButton,
    Led,
    BlinkingLed,
    FileRecorder,
    Picture,
    SwitchBar,
    InOut,
    BarGraph,
    NumericInput,
    ClockedOutput,
    Beeper,
    LedBar,
    LookUpTable,
    BitmapButton,
    BitmapSwitch,
    BitmapSlider
};
inline constexpr int MenuPictureCount = 22;

// A class's listing, with a guard that notices when the editor freed it
// (its area goes with it).
struct TClassListing {
    TEEListing* Listing = nullptr;
    QPointer<QScrollArea> Area;
    // The listing while it lives, else null.
    TEEListing* Get() const { return Area ? Listing : nullptr; }
};

class TEEEintrag;
class TBRElement;
class QLabel;
namespace uDrawHelpers {
struct TBRFont;
}

namespace uElementClass {

// Switches the file entry of that key in the set (no set: nothing).
void SetEntryActive(TFLSet* set, std::string_view key, bool active);
// A plain-text label over the element's inside that lets the mouse through
// to the element.
QLabel* NewElementLabel(QWidget* element, Qt::Alignment alignment);
// The font, size, style and colour of the element font on the label.
void ApplyLabelFont(QLabel* label, const uDrawHelpers::TBRFont& font);
// The caption of name and formula: "name=formula", "name", "=formula" or
// empty, as the two flags say.
QString NameAndFormula(const QString& name, const QString& formula, bool showName, bool showFormula);

// The index a value selects among `count` items (colours, pictures): 0 up
// to 0.000001, else the value rounded up with a tolerance of 0.000001, at
// most `count` (also for not-a-number).
int RoundedUpIndex(double value, int count);

// The hidden output sub-element of an element with output modes: attached,
// direction output, no refresh; its formula names the output channel. It
// joins the current sheet's list (run preparation and value reset reach it),
// is never saved and dies with its owner.
TBRElement* NewOutputElement(TBRElement* owner, const QString& typeName);
// The compile-state pen of an element with the modes in (0), out (1) and
// in and out (2): the element itself, its output sub-element, or both.
unsigned int ModeCompileColor(int mode, const TBRElement& element, const TBRElement& output);

// Shows or hides a listing row that may be gone.
void ShowRow(TEEEintrag* row, bool visible);
// A counted list of up to ten indexed items (colours, pictures): items 2..n
// of `rows` and the entries `prefix`2..`prefix`n are in use, the rest hidden
// and inactive; item 1 always is. The listing is laid out again.
void ShowCounted(TFLSet* set, std::string_view prefix, TEEEintrag* const* rows, int rowCount, int count,
                 TEEListing* listing);

// A sender's free-text and free-number payloads: only the one its mode
// sends is saved ("freeText", "freeNumber") and has its row shown; the
// listing, when given, is laid out again.
void ShowPayloadEntries(TFLSet* set, bool text, bool number, TEEEintrag* textRow, TEEEintrag* numberRow,
                        TEEListing* listing);

// The registered project set of that name, or null.
TFLSet* FindSet(std::string_view name);
// Starts a class listing build: re-runs the build on the listing while it
// lives, else makes a new one and stores it. True when the listing is new.
bool BeginListing(TClassListing& listing);
// The class listing the editor shows, built on first use: a listing is a
// page of widgets, and most classes are never edited in a session.
TEEListing* EditorListing(TEEListing* (*live)(), void (*build)());

} // namespace uElementClass
