// The property editor on a real element: the base class's shared accessors
// serve the rows directly.
#include "framework/propedit/propedit_fixture.h"
#include "framework/core/uBRControls.h"

#include <QCheckBox>

namespace {

class TListedElement : public TBRElement {
public:
    explicit TListedElement(QWidget* owner) : TBRElement(owner) {}

    // One listing is shared through this static, so GetEditorListing() returns null until
    // BuildListing() has run.
    static inline TEEListing* Listing = nullptr;

    static void BuildListing()
    {
        // The Add calls below take no listing argument and go to the listing created or reopened
        // here, so this branch must come first.
        if (!Listing) {
            Listing = TEEListing::Create();
        } else {
            TEEListing::BeginRelisting(Listing);
        }
        TEEETitelActive::Add(QStringLiteral("Element"), &TBRElement::GetDisabled, &TBRElement::SetDisabled);
        TEEELinie::Add();
        TEEEZeichenfeld::Add(QStringLiteral("Name"), &TBRElement::GetDenom, &TBRElement::SetDenom);
        TEEEIntPaar::Add(QStringLiteral("Position"), QStringLiteral("x ="), QStringLiteral("y ="),
                         &TBRElement::GetLeft, &TBRElement::SetLeft, &TBRElement::GetTop, &TBRElement::SetTop);
    }

    TEEListing* GetEditorListing() override { return Listing; }
};

class PropEditElementTest : public PropEditTest {
protected:
    void SetUp() override
    {
        PropEditTest::SetUp();
        // Clearing the static forces the Create branch, so no listing from an earlier test is
        // reopened.
        TListedElement::Listing = nullptr;
        TListedElement::BuildListing();
        lamp = new TListedElement(&window);
        lamp->setGeometry(20, 30, 60, 40);
    }
    void TearDown() override
    {
        TListedElement::Listing = nullptr;
        PropEditTest::TearDown();
    }

    TListedElement* lamp = nullptr;
};

} // namespace

TEST_F(PropEditElementTest, RowsEditTheElementThroughItsBaseAccessors)
{
    TEEListing::ShowListing(lamp->GetEditorListing(), lamp);
    TEEListing* listing = TListedElement::Listing;
    auto* name = dynamic_cast<TEEEZeichenfeld*>(listing->Entries[2]);
    auto* position = dynamic_cast<TEEEIntPaar*>(listing->Entries[3]);
    // SetUp placed the lamp at (20, 30), so left and top arrive in the first and second field.
    EXPECT_EQ(position->Edit1->text(), "20");
    EXPECT_EQ(position->Edit2->text(), "30");

    Type(name->Edit, QStringLiteral("Lampe 1"));
    std::string denom;
    lamp->GetDenom(denom);
    EXPECT_EQ(denom, "Lampe 1");

    // The element ignores positions above 9000; the pair keeps the text.
    Type(position->Edit1, QStringLiteral("10000"));
    EXPECT_EQ(lamp->x(), 20);
    EXPECT_EQ(position->Edit1->text(), "10000");
    Type(position->Edit2, QStringLiteral("50"));
    EXPECT_EQ(lamp->y(), 50);

    auto* title = dynamic_cast<TEEETitelActive*>(listing->Entries[0]);
    // The box means active, the inverse of the flag: unchecking it sets Disabled to true and greys
    // out the rows below.
    title->CheckBox->click();
    bool disabled = false;
    lamp->GetDisabled(disabled);
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(position->isEnabled());
}
