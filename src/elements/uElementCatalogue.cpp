#include "elements/uElementCatalogue.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "elements/senders/uBRButton.h"

#include <algorithm>
#include <cstring>

namespace uElementCatalogue {

namespace {

using G = TMenuGroup;
using P = TMenuPicture;

// A class still to come: its entry without hooks.
constexpr TElementClass Missing(int number, const char* name, const char* key, G group, int place, const char* caption,
                                P picture)
{
    return TElementClass{number, name, key, group, place, caption, picture, nullptr, nullptr, nullptr};
}

template <class T>
constexpr TElementClass Built()
{
    return TElementClass{T::CatalogueNumber, T::ClassName,   T::SectionKey,  T::MenuGroup,     T::MenuPlace,
                         T::MenuCaption,     T::MenuPicture, &T::ElemCreate, &T::BuildListing, &T::BuildFLSet};
}

constexpr std::array<TElementClass, ClassCount> TheClasses{{
    Missing(1, "TBRAnalogDisp", "BRANALOGDISP", G::AnalogDigital, 3, "Analoganzeige/-schieber", P::Gauge),
    Built<TBRNumericDisp>(),
    Missing(3, "TBRTimeChart", "BRTIMECHART", G::Charts, 1, "Zeitdiagramm", P::TimeChart),
    Missing(4, "TBRXYChart", "BRXYCHART", G::Charts, 2, "XY-Diagramm", P::XYChart),
    Missing(5, "TBRRemoteLabel", "BRREMOTELABEL", G::TextInstruments, 1, "Fernanzeige", P::RemoteLabel),
    Missing(6, "TBRStringSend", "BRSTRINGSEND", G::TextInstruments, 2, "Zeichenausgabe", P::TextSender),
    Built<TBRButton>(),
    Missing(8, "TBRled", "BRLED", G::Optical, 1, "LED-Anzeige", P::Led),
    Missing(9, "TBRBlinkLED", "BRBLINKLED", G::Optical, 2, "Blink-LED", P::BlinkingLed),
    Missing(10, "TBRFileRec", "BRFILEREC", G::Extended, 2, "Dateirekorder", P::FileRecorder),
    Missing(11, "TBRPicture", "BRPICTURE", G::Optical, 4, "Bildanzeige", P::Picture),
    Missing(12, "TBRSwitch", "BRSWITCH", G::Switches, 2, "Schaltleiste", P::SwitchBar),
    Missing(13, "TBRInOut", "BRINOUT", G::Extended, 1, "E/A-Kanal", P::InOut),
    Missing(14, "TBRBargraph", "BRBarGraph", G::AnalogDigital, 4, "Balkenanzeige", P::BarGraph),
    Missing(15, "TBRNumericOut", "BRNUMERICOUT", G::AnalogDigital, 2, "Numerische Ausgabe", P::NumericInput),
    Missing(16, "TBRClock", "BRCLOCK", G::Extended, 3, "Getaktete Ausgabe", P::ClockedOutput),
    Missing(17, "TBRBeep", "BRBEEP", G::Optical, 5, "Tongeber", P::Beeper),
    Missing(18, "TBRMultiLED", "BRMultiLED", G::Optical, 3, "LED-Leiste", P::LedBar),
    Missing(19, "TBRLUT", "BRLUT", G::Extended, 4, "Lookup-Tabelle", P::LookUpTable),
    Missing(20, "TBRBmpButton", "BRBMPBUTTON", G::Bitmap, 1, "Taster", P::BitmapButton),
    Missing(21, "TBRBmpSwitch", "BRBmpSwitch", G::Bitmap, 2, "Schalter", P::BitmapSwitch),
    Missing(22, "TBRBmpSlider", "BRBmpSlider", G::Bitmap, 3, "Schieberegler", P::BitmapSlider),
}};

// Every class sits at the place of its number, so the number indexes the
// table.
constexpr bool NumbersInOrder()
{
    for (int i = 0; i < ClassCount; ++i)
        if (TheClasses[static_cast<std::size_t>(i)].Number != i + 1)
            return false;
    return true;
}
static_assert(NumbersInOrder(), "catalogue entries must be in the order of their numbers");

} // namespace

const std::array<TElementClass, ClassCount>& Classes()
{
    return TheClasses;
}

const TElementClass* Find(const char* className)
{
    for (const TElementClass& c : TheClasses)
        if (std::strcmp(c.ClassName, className) == 0)
            return &c;
    return nullptr;
}

std::vector<const TElementClass*> MenuOf(TMenuGroup group)
{
    std::vector<const TElementClass*> items;
    for (const TElementClass& c : TheClasses)
        if (c.MenuGroup == group)
            items.push_back(&c);
    std::sort(items.begin(), items.end(),
              [](const TElementClass* a, const TElementClass* b) { return a->MenuPlace < b->MenuPlace; });
    return items;
}

} // namespace uElementCatalogue
