/*
 * Shared helpers for element classes: labels, captions, output sub-elements, compile colours, and
 * the class-wide listing with its section set. EditorListing asks a class for its live listing and
 * runs the class's build when there is none. BeginListing then either reopens the listing that
 * still lives or creates one and records its scroll area as the guard. The Show functions keep the
 * active file entries of the set in step with the visible listing rows.
 */
#include "framework/core/uElementClass.h"

#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QLabel>

#include <string>

namespace uElementClass {

void SetEntryActive(TFLSet* set, std::string_view key, bool active)
{
    if (!set)
        return;
    // There is no early exit: if several entries share the key, all of them are switched.
    for (const auto& entry : set->Entries())
        if (entry->Key() == key)
            entry->Active = active;
}

QLabel* NewElementLabel(QWidget* element, Qt::Alignment alignment)
{
    auto* label = new QLabel(element);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the label is
    // shown explicitly.
    label->show();
    return label;
}

void ApplyLabelFont(QLabel* label, const uDrawHelpers::TBRFont& font)
{
    label->setFont(uDrawHelpers::ToQFont(font));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, uDrawHelpers::ToQColor(font.Color));
    label->setPalette(palette);
}

QString NameAndFormula(const QString& name, const QString& formula, bool showName, bool showFormula)
{
    if (showName && showFormula)
        return name + QLatin1Char('=') + formula;
    if (showName)
        return name;
    if (showFormula)
        return QLatin1Char('=') + formula;
    return QString();
}

int RoundedUpIndex(double value, int count)
{
    // With count 10, 2.0 becomes 1.999999 and gives 2, while 2.3 gives 3. Not-a-number fails every
    // comparison and falls through to count.
    const double t = value - 0.000001;
    for (int i = 0; i < count; ++i)
        if (t < i)
            return i;
    return count;
}

TBRElement* NewOutputElement(TBRElement* owner, const QString& typeName)
{
    auto* output = new TBRElement(owner);
    output->Attached = true;
    output->Refresh = false;
    output->Direction = fdOut;
    output->TypeName = typeName;
    output->hide();
    return output;
}

unsigned int ModeCompileColor(int mode, const TBRElement& element, const TBRElement& output)
{
    constexpr unsigned int Neutral = 0xC0C0C0;
    constexpr unsigned int Bound = 0x85C47D;
    constexpr unsigned int Failed = 0x2222BD;
    // Neutral takes precedence over Compiled.
    const auto judge = [](const TBRElement& e) { return e.Neutral ? Neutral : e.Compiled ? Bound : Failed; };
    if (mode == 0)
        return judge(element);
    if (mode == 1)
        return judge(output);
    // From here both count: one neutral and one compiled give Bound, and a single failure gives
    // Failed.
    if (element.Neutral && output.Neutral)
        return Neutral;
    const auto fine = [](const TBRElement& e) { return e.Neutral || e.Compiled; };
    return fine(element) && fine(output) ? Bound : Failed;
}

void ShowRow(TEEEintrag* row, bool visible)
{
    if (row)
        row->setVisible(visible);
}

void ShowCounted(TFLSet* set, std::string_view prefix, TEEEintrag* const* rows, int rowCount, int count,
                 TEEListing* listing)
{
    // Item i sits at rows[i - 1]. With rowCount 5 and count 3, items 2 and 3 are switched on, 4
    // and 5 off.
    for (int i = 2; i <= rowCount; ++i) {
        SetEntryActive(set, std::string(prefix) + std::to_string(i), i <= count);
        if (listing)
            ShowRow(rows[i - 1], i <= count);
    }
    if (listing)
        TEEListing::Arrange(listing);
}

void ShowPayloadEntries(TFLSet* set, bool text, bool number, TEEEintrag* textRow, TEEEintrag* numberRow,
                        TEEListing* listing)
{
    SetEntryActive(set, "freeText", text);
    SetEntryActive(set, "freeNumber", number);
    // The entries are already switched here, so the set is right even while no listing exists.
    if (!listing)
        return;
    ShowRow(textRow, text);
    ShowRow(numberRow, number);
    TEEListing::Arrange(listing);
}

TFLSet* FindSet(std::string_view name)
{
    // The first set of that name wins; the list keeps ownership of it.
    for (const auto& set : TFileLoad::SetList())
        if (set->Name() == name)
            return set.get();
    return nullptr;
}

bool BeginListing(TClassListing& listing)
{
    if (TEEListing* alive = listing.Get()) {
        TEEListing::BeginRelisting(alive);
        return false;
    }
    listing.Listing = TEEListing::Create();
    // Get() relies on this guard: without it the listing would count as gone and the next build
    // would create another.
    listing.Area = listing.Listing->Area();
    return true;
}

TEEListing* EditorListing(TEEListing* (*live)(), void (*build)())
{
    if (!live())
        build();
    // Asked again because build returns nothing itself.
    return live();
}

} // namespace uElementClass
