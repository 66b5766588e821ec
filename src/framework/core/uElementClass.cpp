#include "framework/core/uElementClass.h"

#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QLabel>

#include <string>

namespace uElementClass {

void SetEntryActive(TFLSet* set, std::string_view key, bool active)
{
    if (!set)
        return;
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
    const double t = value - 0.000001;
    for (int i = 0; i < count; ++i)
        if (t < i)
            return i;
    return count;
}

void ShowRow(TEEEintrag* row, bool visible)
{
    if (row)
        row->setVisible(visible);
}

void ShowCounted(TFLSet* set, std::string_view prefix, TEEEintrag* const* rows, int rowCount, int count,
                 TEEListing* listing)
{
    for (int i = 2; i <= rowCount; ++i) {
        SetEntryActive(set, std::string(prefix) + std::to_string(i), i <= count);
        if (listing)
            ShowRow(rows[i - 1], i <= count);
    }
    if (listing)
        TEEListing::Arrange(listing);
}

TFLSet* FindSet(std::string_view name)
{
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
    listing.Area = listing.Listing->Area();
    return true;
}

} // namespace uElementClass
