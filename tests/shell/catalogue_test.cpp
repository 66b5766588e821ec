// The element catalogue as the user meets it: the add-element menus, and for
// every built class the road from its menu item through the property editor,
// a saved and reopened project, to the delete button. A new class is covered
// here by its catalogue line alone.
#include "shell/filecommands_fixture.h"

#include "elements/uElementCatalogue.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uSheet.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Numbers run from 1 in table order, and the round trip below relies on this to find a class's
// menu item. The section keys are written into project files, so they are compared exactly,
// including their mixed case.
TEST(ElementCatalogue, ClassesInStartUpOrder)
{
    const auto& classes = uElementCatalogue::Classes();
    const char* keys[] = {"BRANALOGDISP", "BRNUMERICDISP", "BRTIMECHART", "BRXYCHART",  "BRREMOTELABEL",
                          "BRSTRINGSEND", "BRBUTTON",      "BRLED",       "BRBLINKLED", "BRFILEREC",
                          "BRPICTURE",    "BRSWITCH",      "BRINOUT",     "BRBarGraph", "BRNUMERICOUT",
                          "BRCLOCK",      "BRBEEP",        "BRMultiLED",  "BRLUT",      "BRBMPBUTTON",
                          "BRBmpSwitch",  "BRBmpSlider"};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i].Number, static_cast<int>(i) + 1);
        EXPECT_STREQ(classes[i].SectionKey, keys[i]);
    }
    // Find takes the class name, not the section key, and gives null for a name it does not know.
    EXPECT_EQ(uElementCatalogue::Find("TBRLUT")->Number, 19);
    EXPECT_EQ(uElementCatalogue::Find("TBRNothing"), nullptr);
}

using CatalogueTest = FileCommandsTest;

TEST_F(CatalogueTest, AddMenusShowTheirClassesInTableOrderWithPictures)
{
    // Items are compared by their place in the menu, because a caption need not be unique:
    // "Taster" stands in two menus.
    const std::vector<std::pair<QMenu*, std::vector<const char*>>> menus{
        {form->Popup_AnalogDigital,
         {"Numerische Anzeige", "Numerische Ausgabe", "Analoganzeige/-schieber", "Balkenanzeige"}},
        {form->Popup_Diagramme, {"Zeitdiagramm", "XY-Diagramm"}},
        {form->Popup_Textinstrum, {"Fernanzeige", "Zeichenausgabe"}},
        {form->Popup_Schaltinstrum, {"Taster", "Schaltleiste"}},
        {form->Popup_Optische, {"LED-Anzeige", "Blink-LED", "LED-Leiste", "Bildanzeige", "Tongeber"}},
        {form->Popup_Erweitert, {"E/A-Kanal", "Dateirekorder", "Getaktete Ausgabe", "Lookup-Tabelle"}},
        {form->Popup_BmpInstr, {"Taster", "Schalter", "Schieberegler"}},
    };
    std::size_t items = 0;
    for (const auto& [menu, captions] : menus) {
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(static_cast<std::size_t>(actions.size()), captions.size());
        for (std::size_t i = 0; i < captions.size(); ++i) {
            QAction* action = actions.at(static_cast<qsizetype>(i));
            EXPECT_EQ(action->text(), QString::fromUtf8(captions[i]));
            EXPECT_FALSE(action->icon().isNull()) << captions[i];
            // Each menu item must also be in AddElementItems, the list through which the round
            // trip below triggers it.
            EXPECT_TRUE(std::find(form->AddElementItems.begin(), form->AddElementItems.end(), action) !=
                        form->AddElementItems.end());
        }
        items += captions.size();
    }
    // The menus hold 4 + 2 + 2 + 2 + 5 + 4 + 3 = 22 items, one for each class, so a class added to
    // the table without a menu item fails here.
    EXPECT_EQ(items, static_cast<std::size_t>(uElementCatalogue::ClassCount));
}

// What the rows of a listing show: the texts of edits and labels, ticks,
// choices and filled colours, row by row.
std::vector<std::string> ShownValues(const TEEListing* listing)
{
    std::vector<std::string> rows;
    for (const TEEEintrag* row : listing->Entries) {
        std::string shown;
        // The search also goes into nested widgets. Each widget adds at most one piece, chosen by
        // the first kind that fits, so an edit showing 30 adds "edit:30;".
        for (const QWidget* w : row->findChildren<QWidget*>()) {
            if (const auto* edit = qobject_cast<const QLineEdit*>(w))
                shown += "edit:" + edit->text().toStdString() + ";";
            else if (const auto* label = qobject_cast<const QLabel*>(w))
                shown += "label:" + label->text().toStdString() + ";";
            else if (const auto* box = qobject_cast<const QComboBox*>(w))
                shown += "choice:" + std::to_string(box->currentIndex()) + ";";
            else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
                shown += std::string("tick:") + (button->isChecked() ? "1;" : "0;");
            else if (w->autoFillBackground())
                shown += "fill:" + w->palette().color(w->backgroundRole()).name().toStdString() + ";";
        }
        // A row that shows nothing still adds an empty string, so two listings are compared row by
        // row.
        rows.push_back(shown);
    }
    return rows;
}

// Runs once for each built class; the parameter points to its entry in the catalogue.
class CatalogueRoundTrip : public CatalogueTest, public ::testing::WithParamInterface<const TElementClass*> {
protected:
    // The sheet's elements without hidden sub-elements.
    static std::vector<TBRElement*> Elements()
    {
        std::vector<TBRElement*> shown;
        // The current sheet is asked for on every call, so the result is right after a project was
        // opened too.
        for (TBRElement* e : TSheet::CurrentSheet()->Elements)
            if (!e->Attached)
                shown.push_back(e);
        return shown;
    }
    static std::string ReadAll(const QString& name)
    {
        QFile file(name);
        // A file that cannot be opened reads as empty, and the search for the section key then
        // fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

// Takes one element through its life: created and moved, shown in the property editor, saved,
// opened again and compared, saved once more, joined by a second one from the menu, and both
// deleted.
TEST_P(CatalogueRoundTrip, CreateSaveOpenAddFromTheMenuAndDelete)
{
    const TElementClass& c = *GetParam();
    TBRElement* made = c.ElemCreate();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(Elements(), std::vector<TBRElement*>{made});
    // Away from the defaults, so that the reopened place is the saved one.
    int left = 30;
    int top = 40;
    made->SetLeft(left);
    made->SetTop(top);
    TEEListing* listing = made->GetEditorListing();
    ASSERT_NE(listing, nullptr);
    TEEListing::ShowListing(listing, made);
    // Kept as text, because the first element and its listing are not used again once the project
    // has been reopened.
    const std::vector<std::string> shown = ShownValues(listing);
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& row) {
        return row.find("edit:30;") != std::string::npos;
    })) << "the position row shows the place";

    const QString name = InDir(QStringLiteral("katalog.brlo"));
    // The name that the file dialog will give. It is set again before opening, while the later
    // SaveClick needs none because the project has its name by then.
    chooser.Answers = {name};
    form->SaveAsClick();
    const std::string saved = ReadAll(name);
    // The line breaks on both sides make sure that the key stands on a line of its own and is not
    // just part of a longer one.
    EXPECT_NE(saved.find(std::string("\n") + c.SectionKey + "\n"), std::string::npos) << saved;

    chooser.Answers = {name};
    form->OpenClick();
    ASSERT_TRUE(chooser.Messages.empty());
    ASSERT_EQ(Elements().size(), 1U);
    TBRElement* opened = Elements().front();
    EXPECT_EQ(opened->pos(), QPoint(30, 40));
    TEEListing::ShowListing(opened->GetEditorListing(), opened);
    // Every row must show the same as before saving, which catches a property that is written but
    // not read back, or not written at all.
    EXPECT_EQ(ShownValues(opened->GetEditorListing()), shown);
    form->SaveClick();
    // Compares the whole text of both files, so a value that changes through reading and writing
    // is noticed even if the editor does not show it.
    EXPECT_EQ(ReadAll(name), saved) << "saved again unchanged";

    // Numbers start at 1 and the items at 0: TBRLUT, number 19, is item 18.
    QAction* item = form->AddElementItems.at(static_cast<std::size_t>(c.Number - 1));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(Elements().size(), 2U);
    TBRElement* added = Elements().back();
    ASSERT_NE(added->FileSet, nullptr);
    // The section key tells the class of the new element, so an item tied to the wrong class is
    // caught here.
    EXPECT_EQ(added->FileSet->Name(), c.SectionKey);

    // The second call adds to the marking instead of replacing it, so one click on delete removes
    // both.
    TEditPanel::MarkElement(added);
    TEditPanel::MarkElement(opened);
    form->ButtonDeleteClick();
    // Looks at the sheet's full list rather than at Elements(), which would leave out any hidden
    // sub-elements still there.
    EXPECT_TRUE(TSheet::CurrentSheet()->Elements.empty()) << "hidden sub-elements go with their owner";
}

// Leaves out classes that are not available in this build. The pointers lead into the catalogue's
// table, which has to stay in place while the tests run.
std::vector<const TElementClass*> BuiltClasses()
{
    std::vector<const TElementClass*> built;
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.Available())
            built.push_back(&c);
    return built;
}

// Names each test after its class, so that a failure shows which one broke. GoogleTest wants these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryBuiltClass, CatalogueRoundTrip, ::testing::ValuesIn(BuiltClasses()),
                         [](const ::testing::TestParamInfo<const TElementClass*>& info) {
                             return std::string(info.param->ClassName);
                         });

} // namespace
