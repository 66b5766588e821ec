// Switching the language at run time: every text of the main window, its
// menus, the listings, the elements and the dialogs follows; German restores
// the start but for the two captions that only a switch sets; a code
// without a catalogue keeps the texts in force. The coverage walk puts a
// catalogue in force that marks every registered text, so a text that
// bypasses the keyed texts shows up unmarked.
#include "support/shell_fixture.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "elements/senders/uBRButton.h"
#include "elements/uElementCatalogue.h"
#include "foundation/uRunCycle.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetBckgnd.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/uRibbonButton.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uURLPort.h"
#include "shell/uAbout.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uTextCatalogue.h"
#include "views/uInterfaceSheet.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <map>
#include <string>

namespace {

using TTexts = std::map<std::string, QString>;

// Every text a widget tree shows, by a path of object names and positions.
void Collect(QObject* object, const std::string& path, TTexts& texts)
{
    // A path segment is the object's name, "#" and its position among its parent's children, so
    // unnamed siblings stay apart: the third child "x" of an unnamed root becomes "/#0/x#2".
    // Adding, removing or restacking a widget between two snapshots shifts these positions and
    // makes the paths differ.
    const std::string here = path + "/" + object->objectName().toStdString() + "#" +
                             std::to_string(object->parent() ? object->parent()->children().indexOf(object) : 0);
    // Empty texts get no entry, so a text that turns empty after a switch appears in Differences()
    // as missing.
    const auto add = [&](const char* what, const QString& text) {
        if (!text.isEmpty())
            texts[here + ":" + what] = text;
    };
    // The branches are separate ifs on purpose: one object can give several entries, such as a
    // button with both its hint and its text.
    if (auto* w = qobject_cast<QWidget*>(object))
        add("hint", w->toolTip());
    if (auto* label = qobject_cast<QLabel*>(object))
        add("text", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        add("text", button->text());
    if (auto* ribbon = dynamic_cast<TRibbonButton*>(object))
        add("caption", ribbon->Caption());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
        add("text", memo->toPlainText());
    // One key for each item, "item0", "item1" and so on. The temporary string lives until the call
    // ends, and add() copies it into the key.
    if (auto* box = qobject_cast<QComboBox*>(object))
        for (int i = 0; i < box->count(); ++i)
            add(("item" + std::to_string(i)).c_str(), box->itemText(i));
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        add("title", menu->title());
        // Actions are read through their menu; no branch above matches a QAction, so the walk over
        // the children records nothing for one.
        const QList<QAction*> actions = menu->actions();
        for (qsizetype i = 0; i < actions.size(); ++i)
            add(("action" + std::to_string(i)).c_str(), actions.at(i)->text());
    }
    // The walk goes through all QObject children, hidden ones included, so pages behind another
    // tab are collected without being shown first.
    for (QObject* child : object->children())
        Collect(child, here, texts);
}

// The entries that differ, for a readable failure.
std::string Differences(const TTexts& a, const TTexts& b)
{
    // Two passes are needed: the first finds changed texts and paths missing from b, the second
    // finds paths that only b has. An empty result means that the maps are equal.
    std::string out;
    for (const auto& [path, text] : a)
        if (!b.count(path) || b.at(path) != text)
            out += path + ": \"" + text.toStdString() + "\" / \"" +
                   (b.count(path) ? b.at(path).toStdString() : std::string("<none>")) + "\"\n";
    for (const auto& [path, text] : b)
        if (!a.count(path))
            out += path + ": <none> / \"" + text.toStdString() + "\"\n";
    return out;
}

// The dialog box is built anew for each call, so its button takes its text from the translators
// installed at that moment. The text is returned by value before the box and its button are
// destroyed.
QString CancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// Takes snapshots of the shown texts as maps from path to text, which the tests compare across
// language switches.
class LanguageTest : public ShellTest {
protected:
    // Some captions are held as plain data and not as widgets in the form's tree, so they are
    // added by hand under fixed keys. Those keys have no leading slash and cannot collide with the
    // paths from Collect(), which start with "/" here.
    TTexts Shown()
    {
        TTexts texts;
        Collect(form.get(), "", texts);
        if (TTabBar* bar = TGlobal::TabBar())
            for (std::size_t i = 0; i < bar->Captions.size(); ++i)
                texts["tab" + std::to_string(i)] = bar->Captions[i];
        texts["about.ok"] = TGlobal::AboutItem()->CaptionOK;
        texts["about.title"] = TGlobal::AboutItem()->Title;
        texts["settings.ok"] = TGlobal::SettingsItem()->CaptionOK;
        texts["settings.close"] = TGlobal::SettingsItem()->CaptionClose;
        texts["settings.title"] = TGlobal::SettingsItem()->Title;
        // The name is chosen by comparing addresses, which works only as long as OpenDialog()
        // gives out the same object on each call.
        for (const auto* dialog : {&TFileHandling::OpenDialog(), &TFileHandling::SaveDialog()}) {
            const std::string name = dialog == &TFileHandling::OpenDialog() ? "open" : "save";
            texts[name + ".title"] = dialog->Title;
            texts[name + ".filter"] = dialog->Filter;
        }
        return texts;
    }
    // The caption of a row is the text of the first label found under it, or empty if it has none.
    // A row beyond the end throws through at().
    static QString Listed(TEEListing* listing, std::size_t row)
    {
        const auto labels = listing->Entries.at(row)->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.front()->text();
    }
};

TEST_F(LanguageTest, EnglishChineseGermanAndACodeWithoutCatalogue)
{
    // The start value is "nn", not "de", though the texts are German; "de" is in force only after
    // a switch to it.
    EXPECT_EQ(TLanguage::LangCode, "nn");
    EXPECT_EQ(CancelText(), "Abbrechen") << "Qt's own buttons speak German from the start";
    // Made while German is in force, to show further down that a given name outlives the switch.
    TBRElement* before = uElementCatalogue::Find("TBRButton")->ElemCreate();
    TBRElement* display = uElementCatalogue::Find("TBRNumericDisp")->ElemCreate();
    // The pointer is kept so that the test can tell a listing refilled in place from one replaced
    // by a new object.
    TEEListing* const germanListing = display->GetEditorListing();
    EXPECT_EQ(Listed(germanListing, 0), "Numerische Digitalanzeige");
    // Taken once both elements and the listing exist, because the comparison after the return to
    // German needs the same widget tree.
    const TTexts start = Shown();
    ASSERT_EQ(start.at("about.ok"), "OK");

    ASSERT_TRUE(TLanguage::SetLanguage("en"));
    EXPECT_EQ(TLanguage::LangCode, "en");
    EXPECT_EQ(TGlobal::TabBar()->Captions, (std::vector<QString>{"Run", "Edit", "Console", "Terminal", "Interface"}));
    EXPECT_EQ(form->ButtonConnect->Caption(), "Connect");
    EXPECT_EQ(form->ButtonInstOpt->Caption(), "Optical instr.");
    EXPECT_EQ(form->AddElementItems.at(1)->text(), "Numeric display");
    EXPECT_EQ(form->AddElementItems.at(12)->text(), "I/0-Channel");
    EXPECT_EQ(form->IconButtonNeu->toolTip(), "New");
    EXPECT_EQ(TGlobal::AboutItem()->CaptionOK, "Close");
    EXPECT_EQ(TGlobal::SettingsItem()->CaptionOK, "Confirm");
    EXPECT_EQ(TBRNumericDisp::Listing(), germanListing) << "a built listing is built anew in place";
    EXPECT_EQ(Listed(germanListing, 0), "Numeric display");
    // The cast to a reference throws std::bad_cast if the form has another type, so no null check
    // is needed.
    auto& settings = *dynamic_cast<TFormGlobalSettings*>(TGlobal::FormGlobalSettings());
    EXPECT_EQ(settings.ComboBoxDecSep->itemText(1), "Point");
    EXPECT_EQ(settings.LabelDecSep->text(), "Decimal separator");
    EXPECT_EQ(CancelText(), "Cancel");
    // A name, once given, is the user's; a new element takes the new language's.
    EXPECT_EQ(before->Denom, "Taster");
    TBRElement* after = uElementCatalogue::Find("TBRButton")->ElemCreate();
    EXPECT_EQ(after->Denom, "Button");
    // The extra button is removed again before the next snapshot. Left on the sheet, it could add
    // or shift paths that the start snapshot does not have.
    TEditPanel::MarkElement(after);
    form->ButtonDeleteClick();
    const TTexts english = Shown();

    ASSERT_TRUE(TLanguage::SetLanguage("zh"));
    EXPECT_EQ(TGlobal::TabBar()->Captions.at(3), "终瑞");
    const TTexts chinese = Shown();
    // Only paths containing "MemoHelp" are compared. For those, at() throws if the English
    // snapshot lacks the path, so both snapshots need the same tree.
    for (const auto& [path, text] : chinese) {
        if (path.find("MemoHelp") != std::string::npos) {
            EXPECT_EQ(text, english.at(path)) << path << ": the help texts stay English";
        }
    }
    EXPECT_EQ(CancelText(), QString::fromUtf8("取消"));

    ASSERT_TRUE(TLanguage::SetLanguage("de"));
    TTexts german = Shown();
    EXPECT_EQ(german.at("about.ok"), "Schließen");
    EXPECT_EQ(form->ButtonInstOpt->Caption(), "Optische Instr.");
    // The box starts with "OK" and a switch to German sets "Schließen". The start value is put
    // back here, so that the comparison below reports only differences that are not expected.
    german["about.ok"] = start.at("about.ok");
    // The full path holds positions that the test does not know, so the entry is found by the
    // object's name. The binding is a reference, and the assignment changes the map itself.
    for (auto& [path, text] : german)
        if (path.find("ButtonInstOpt") != std::string::npos)
            text = start.at(path);
    EXPECT_EQ(Differences(german, start), "");
    EXPECT_EQ(CancelText(), "Abbrechen");

    // The call reports failure, yet LangCode takes the new code; only the texts stay as they were.
    EXPECT_FALSE(TLanguage::SetLanguage("fr"));
    EXPECT_EQ(TLanguage::LangCode, "fr");
    EXPECT_EQ(Shown(), Shown());
    TTexts french = Shown();
    // The text in force is the one from the last German switch, so "Schließen" is expected here
    // and not the "OK" of the start.
    EXPECT_EQ(french.at("about.ok"), "Schließen");
    EXPECT_EQ(form->ButtonInstOpt->Caption(), "Optische Instr.");
    EXPECT_EQ(TGlobal::TabBar()->Captions.at(0), "Ausführen");
}

TEST_F(LanguageTest, ACodeThatIsNoCatalogueNameNeverBecomesAPath)
{
    // The names cover a code of one letter, a path step after a valid name, a path step before
    // one, and a code in capitals. Each must be refused, and the German texts must stay.
    for (const char* name : {"Brenlo.e", "Brenlo.en/../Brenlo.de", "../i18n/Brenlo.en", "Brenlo.EN"})
        EXPECT_FALSE(TLanguage::LoadCatalogue(QString::fromLatin1(name))) << name;
    EXPECT_EQ(TGlobal::TabBar()->Captions.at(0), "Ausführen");
}

TEST_F(LanguageTest, SettingsFileLanguageAppliesAtStartAndTheMenuWritesIt)
{
    // The old program is ended before the settings file is written, because its end writes the
    // settings too and would replace the text prepared here. The form goes last, after the globals
    // that were set up with it.
    TGlobal::Shutdown();
    TGlobal::Release();
    form.reset();
    {
        // The inner block closes the file, so its text is flushed before Init() reads the
        // settings.
        QFile file(QDir(dir.path()).filePath("brenlo.settings"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRGLOBALGENERAL\nlanguage \"en\"\n");
    }
    form = std::make_unique<TMainForm>();
    TGlobal::Init(*form);
    form->show();
    Settle();
    EXPECT_EQ(TLanguage::LangCode, "en");
    EXPECT_EQ(form->ButtonConnect->Caption(), "Connect");

    form->MenuItem_de->trigger();
    EXPECT_EQ(form->ButtonConnect->Caption(), "Verbinden");
    // The file is read while the program still runs, so the menu must write the language at once
    // and not only at the program's end.
    const auto lines = SettingsLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "language \"de\""), lines.end());
}

TEST_F(LanguageTest, AboutBoxLayoutAndItsLinesInGermanAndEnglish)
{
    // The global gives the form as a more general type; the assertion below stops the test before
    // a null pointer is used.
    auto* about = dynamic_cast<TFormAbout*>(TGlobal::FormAbout());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->size(), QSize(722, 545));
    EXPECT_EQ(about->Label1->text(), "Brenlo");
    EXPECT_TRUE(about->Label1->font().bold());
    EXPECT_EQ(about->Label1->font().pixelSize(), 30);
    // The three memos stack without a gap: 48 + 64 = 112 is the top of the second, 112 + 155 = 267
    // the top of the third, which ends at 534 in a form 545 high. A change to one height has to
    // move the memos below it.
    EXPECT_EQ(about->MemoVersion->geometry(), QRect(16, 48, 693, 64));
    EXPECT_EQ(about->MemoLibs->geometry(), QRect(16, 112, 693, 155));
    EXPECT_EQ(about->MemoLizenz->geometry(), QRect(16, 267, 693, 267));
    EXPECT_EQ(about->MemoLibs->font().pointSize(), 7);
    for (QPlainTextEdit* memo : {about->MemoVersion, about->MemoLibs, about->MemoLizenz}) {
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    }
    // The size is asserted before the lines are read by index, since an index beyond the end of
    // the list is not allowed.
    const QStringList german = about->MemoVersion->toPlainText().split('\n');
    ASSERT_EQ(german.size(), 3);
    EXPECT_EQ(german[0], "Version: V1.01 (ARMV6Linux)");
    EXPECT_EQ(german[1], "Datum: 22.10.2017");
    EXPECT_TRUE(about->MemoLibs->toPlainText().contains("Qt 6"));
    EXPECT_TRUE(about->MemoLibs->toPlainText().contains("LGPL"));
    EXPECT_TRUE(about->MemoLizenz->toPlainText().contains("GNU General Public License, Version 3"));

    // The form is not fetched again: the same memos must take the new texts in place. Only the
    // words change, while version and date keep their form.
    ASSERT_TRUE(TLanguage::SetLanguage("en"));
    const QStringList english = about->MemoVersion->toPlainText().split('\n');
    ASSERT_EQ(english.size(), 3);
    EXPECT_EQ(english[0], "Version: V1.01 (ARMV6Linux)");
    EXPECT_EQ(english[1], "Date: 22.10.2017");
    EXPECT_TRUE(about->MemoLizenz->toPlainText().startsWith("Licence"));
}

// The shared libraries the built program names as needed (its link line as
// the dynamic linker reads it).
QStringList NeededLibraries()
{
    // An empty list stands for a readelf that could not be started or did not finish within 30
    // seconds; the caller turns it into a failure.
    QProcess readelf;
    // With -d, readelf lists only what the program itself names as needed, not what those
    // libraries need in turn. BRENLO_PROGRAM must be a string literal from the build, as
    // QStringLiteral takes nothing else.
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(BRENLO_PROGRAM)});
    if (!readelf.waitForFinished(30000))
        return {};
    QStringList needed;
    // Matches on the tag and the brackets, not on the words between them: "(NEEDED) Shared
    // library: [libc.so.6]" gives "libc.so.6".
    static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    for (const QString& line : QString::fromUtf8(readelf.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch())
            needed << m.captured(1);
    return needed;
}

// Every library the program links is named in the about box with its
// licence and where it is published, in every language: a library without
// an entry here fails, until the about box and this table name it.
TEST_F(LanguageTest, TheAboutBoxNamesEveryLinkedLibrary)
{
    struct Entry {
        const char* Soname;             // the start of the library's file name
        std::vector<const char*> Named; // what the about box must say of it
    };
    // Each start ends in a dot, so that "libc." fits libc.so.6 but not libcrypt.so.1. An entry
    // with an empty list accepts the library and asks nothing of the about box.
    const std::vector<Entry> entries{
        {"libQt6Core.", {"Qt 6", "Core", "LGPL v3"}},
        {"libQt6Gui.", {"Qt 6", "Gui", "LGPL v3"}},
        {"libQt6Widgets.", {"Qt 6", "Widgets", "LGPL v3"}},
        {"libQt6Network.", {"Qt 6", "Network", "LGPL v3"}},
        {"libQt6PrintSupport.", {"Qt 6", "PrintSupport", "LGPL v3"}},
        {"libQCustomPlotQt6.", {"QCustomPlot", "GPL v3", "qcustomplot.com"}},
        {"libOpenGL.", {"libglvnd", "OpenGL", "MIT"}},
        {"libGLX.", {"libglvnd", "GLX", "MIT"}},
        {"libstdc++.", {"libstdc++", "GCC Runtime Library Exception"}},
        {"libgcc_s.", {"libgcc", "GCC Runtime Library Exception"}},
        {"libc.", {"GNU C Library", "LGPL v2.1"}},
        {"libm.", {"GNU C Library", "LGPL v2.1"}},
        // The checking builds' sanitizer runtimes are no part of the program.
        {"libasan.", {}},
        {"libubsan.", {}},
        {"libtsan.", {}},
    };
    // Without this assertion an empty list would let the loops below pass with nothing checked.
    const QStringList needed = NeededLibraries();
    ASSERT_FALSE(needed.isEmpty()) << "readelf found no library of " << BRENLO_PROGRAM;
    auto* about = dynamic_cast<TFormAbout*>(TGlobal::FormAbout());
    ASSERT_NE(about, nullptr);
    for (const char* code : {"de", "en", "zh"}) {
        ASSERT_TRUE(TLanguage::SetLanguage(code));
        const QString libs = about->MemoLibs->toPlainText();
        for (const QString& library : needed) {
            // The first entry whose start fits is taken, so no start should be the beginning of
            // another one with different demands.
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const Entry& e) { return library.startsWith(e.Soname); });
            // This has to be an assertion that ends the test: the loop below reads through the
            // iterator, which is not allowed at end().
            ASSERT_NE(entry, entries.end()) << library.toStdString() << " has no entry in the about box";
            for (const char* name : entry->Named)
                EXPECT_TRUE(libs.contains(QString::fromUtf8(name)))
                    << code << ": " << library.toStdString() << " needs \"" << name << "\"";
        }
        EXPECT_TRUE(about->MemoLizenz->toPlainText().contains(QStringLiteral("gpl-3.0"))) << code;
    }
}

// Answers "⟦key⟧" for a registered key asked with its registered German
// text, and nothing else.
class TMarkingCatalogue : public QTranslator {
public:
    TMarkingCatalogue()
    {
        // Copies the registered texts into the map once; if a key came twice, the later text would
        // replace the earlier one.
        for (const TKeyedText& t : uTextCatalogue::AllTexts())
            FGerman[t.Key] = t.German;
    }
    // Qt passes the key as the disambiguation argument. A null QString means that this catalogue
    // has no answer, and Qt then falls back to other translators or the source text.
    QString translate(const char*, const char* source, const char* key, int) const override
    {
        // Texts asked for without a key arrive with a null pointer here, which must not reach the
        // lookup, where it would be made into a std::string.
        if (key == nullptr)
            return QString();
        const auto it = FGerman.find(key);
        // Key and German text must both match. A call with a registered key but a differing source
        // text stays unmarked and is reported by the coverage walk.
        if (it == FGerman.end() || it->second != source)
            return QString();
        // The brackets are what the coverage walk searches for, and the key between them tells
        // which text was used.
        return QStringLiteral("⟦") + QString::fromLatin1(key) + QStringLiteral("⟧");
    }
    // No file was loaded, so the base class would call this catalogue empty, and
    // installTranslator() reports failure for an empty translator.
    bool isEmpty() const override { return false; }

private:
    // Registered German text by key.
    std::map<std::string, std::string> FGerman;
};

// Every visible label, check box, group title and button whose text does not
// fit its width, by its path and text.
// The part of the widget that its ancestors leave visible, up to the root
// or a scroll area's viewport (whose content may scroll), in its own
// coordinates.
QRect VisiblePart(QWidget* w, QWidget* root)
{
    // The offset grows by one position per step up and is where the widget lies in the current
    // parent. Moving the parent's rectangle by the negative offset brings it into the widget's
    // coordinates. A widget 100 wide at x = 80 in a parent 150 wide sees that parent from -80 to
    // 69, so 70 pixels of it are visible.
    QRect visible = w->rect();
    QPoint offset;
    for (QWidget* child = w; child != root && child->parentWidget(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        offset += child->pos();
        // The walk ends before the viewport is intersected: content that can be scrolled into view
        // does not count as cut, and neither do limits set by ancestors further up.
        if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            parent == static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport())
            break;
        visible &= parent->rect().translated(-offset);
    }
    return visible;
}

// Returns one line for each text that does not fit, or an empty string if all fit. Only widgets
// visible at the moment are measured, so the caller must show a page and let it settle first.
std::string TooNarrow(QWidget* root)
{
    std::string out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString text;
        int needed = 0;
        int neededHeight = 0;
        const QRect shown = VisiblePart(w, root);
        // QRect::right() is the last pixel inside, hence the + 1: a right edge of 69 and a left
        // edge of 0 give a width of 70. A widget wholly outside its parent has an empty rectangle
        // with right() at -1, which gives 0, so its text is reported.
        int width = std::min(w->width(), shown.right() + 1) - std::max(0, shown.left());
        const int height = std::min(w->height(), shown.bottom() + 1) - std::max(0, shown.top());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapped label breaks its lines to fit the width, and in a label with "<" the tags
            // would be measured as if they were text, so both are passed over.
            if (label->wordWrap() || label->text().isEmpty() || label->text().contains(QLatin1Char('<')))
                continue;
            text = label->text();
            const QMargins m = label->contentsMargins();
            // horizontalAdvance() measures a single line, so a text with line breaks is split and
            // its widest line decides.
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            needed = widest + m.left() + m.right() + 2 * label->margin();
            // One line height more than there are line breaks: a text with two breaks needs three.
            neededHeight = label->fontMetrics().height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1) +
                           m.top() + m.bottom();
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            // The size hint is used here because the check box's square and its gap need room
            // beside the text.
            needed = box->sizeHint().width();
            neededHeight = box->fontMetrics().height();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text = group->title();
            needed = group->fontMetrics().horizontalAdvance(text) + 8;
            neededHeight = group->fontMetrics().height();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            // The text's width plus a fixed 6 pixels is asked for, not the size hint, which adds
            // the style's padding and would report buttons whose text still fits.
            needed = button->fontMetrics().horizontalAdvance(text) + 6;
            neededHeight = button->fontMetrics().height();
        } else {
            continue;
        }
        if (text.isEmpty() || (needed <= width && neededHeight <= height))
            continue;
        std::string path;
        // The path is built from the widget upwards by putting each ancestor in front, and it
        // stops below the root.
        for (QObject* o = w; o && o != root; o = o->parent())
            path = "/" + std::string(o->metaObject()->className()) + ":" + o->objectName().toStdString() + path;
        out += path + " \"" + text.toStdString() + "\" needs " + std::to_string(needed) + " x " +
               std::to_string(neededHeight) + ", has " + std::to_string(width) + " x " + std::to_string(height) + "\n";
    }
    return out;
}

// Every page shown in one language, then the language switched: every text
// widget is wide enough for its new text, in whatever order the switches
// come.
TEST_F(LanguageTest, NoTextIsCutAfterASwitch)
{
    TBRElement* display = uElementCatalogue::Find("TBRNumericDisp")->ElemCreate();
    // Shows each tab, then opens the port boxes and the display's listing, so that the next switch
    // meets widgets already laid out for the language before it.
    const auto showEverything = [&] {
        for (int tab = 0; tab < 5; ++tab) {
            ClickTab(tab);
            Settle();
        }
        form->BitBtnComClick();
        form->BitBtnUDPClick();
        form->BitBtnURLClick();
        ClickTab(1);
        TEEListing::ShowListing(display->GetEditorListing(), display);
        Settle();
    };
    showEverything();
    // With German at the start, this order makes each of the six possible changes between the
    // three languages exactly once: de-en, en-zh, zh-de, de-zh, zh-en, en-de.
    for (const char* code : {"en", "zh", "de", "zh", "en", "de"}) {
        ASSERT_TRUE(TLanguage::SetLanguage(code));
        Settle();
        // The tabs are measured before showEverything() opens the pages again, so this check sees
        // the widgets that the switch itself has changed.
        for (int tab = 0; tab < 5; ++tab) {
            ClickTab(tab);
            Settle();
            EXPECT_EQ(TooNarrow(form.get()), "") << code << ", tab " << tab;
        }
        showEverything();
        EXPECT_EQ(TooNarrow(form.get()), "") << code << ", the property editor";
    }
}

// In each language, every page a user can open: every listing and sub-page
// of every element class in the catalogue (found from the listings' own
// rows), the sheet background, the general settings, and a port box of
// every kind with the default and with the longest valid addresses. Every
// text there is shown whole in the program's font.
TEST_F(LanguageTest, NoCaptionIsCutOnAnyPage)
{
    ClickTab(1);
    Settle();
    form->BitBtnComClick();
    form->BitBtnUDPClick();
    form->BitBtnURLClick();
    auto* interface = TGlobal::InterfaceSheet()->findChild<TInterfaceSheet*>();
    ASSERT_NE(interface, nullptr);
    // Changes only the ports' own fields; the boxes show the new addresses after UpdatePB().
    const auto longest = [] {
        for (int i = 0; i < TBRPort::PortCount(); ++i) {
            TBRPort* port = TBRPort::PortAt(i);
            if (auto* udp = dynamic_cast<TUDPPort*>(port)) {
                udp->Ip = udp->ClientIp = "255.255.255.255";
                udp->Port = udp->ClientPort = "65535";
            } else if (auto* com = dynamic_cast<TComPort*>(port)) {
                com->Port = "/dev/ttyUSB10";
                com->Baudrate = 4000000;
            } else if (auto* url = dynamic_cast<TURLPort*>(port)) {
                url->Url = "http://255.255.255.255:65535/";
            }
        }
    };
    // Gathers the cut texts of all pages, so that one run lists them all and does not end at the
    // first.
    std::string cut;
    const auto check = [&](const std::string& where) {
        Settle();
        const std::string found = TooNarrow(form.get());
        if (!found.empty())
            cut += where + ":\n" + found;
    };
    // Shows and checks a listing, then each sub-page that its rows lead to. The loop runs over the
    // listing's own Entries, so showing a listing must not add or remove rows.
    const auto walkListing = [&](TEEListing* listing, const TFLObjectRef& object, const std::string& where) {
        TEEListing::ShowListing(listing, object);
        check(where);
        for (TEEEintrag* entry : listing->Entries) {
            TEESubListing* sub = nullptr;
            if (auto* lister = dynamic_cast<TEEESubLister*>(entry))
                sub = lister->SubListing;
            else if (auto* curve = dynamic_cast<TEEEEingColSub*>(entry))
                sub = curve->SubListing;
            // Rows without a sub-page lead nowhere, and a hidden row cannot be opened by a user.
            if (!sub || entry->isHidden())
                continue;
            TEESubListing::Show(sub);
            // The row's number is its distance from the start of Entries, which Listed() needs to
            // give the caption for the report.
            check(where + " > " +
                  Listed(listing,
                         static_cast<std::size_t>(std::find(listing->Entries.begin(), listing->Entries.end(), entry) -
                                                  listing->Entries.begin()))
                      .toStdString());
            // The sub-page is closed and the listing shown again before the next row, so that each
            // row is opened from the same state and its isHidden() is read with the listing in
            // view.
            TEESubListing::HideAll();
            TEEListing::ShowListing(listing, object);
        }
    };
    for (const char* code : {"de", "en", "zh"}) {
        ASSERT_TRUE(TLanguage::SetLanguage(code));
        ClickTab(1);
        Settle();
        for (const TElementClass& c : uElementCatalogue::Classes()) {
            if (!c.Available())
                continue;
            // The sheet is emptied first, so that each listing is checked with its own element
            // alone on the sheet.
            TSheet::DeleteElements(TSheet::CurrentSheet());
            TBRElement* element = c.ElemCreate();
            walkListing(element->GetEditorListing(), element, std::string(code) + " " + c.ClassName);
        }
        TSheet::DeleteElements(TSheet::CurrentSheet());
        form->ButtonHintergrundClick();
        walkListing(TSheetBckgnd::Listing(), &TSheet::CurrentSheet()->Background, std::string(code) + " background");
        TPropertyEditor::CloseEditor();
        // Queued before the click because the settings run modally and that call returns only when
        // they are closed. The timer fires inside the dialog's event loop, checks the page and
        // presses close; queued after the click, it would never run and the test would hang. The
        // captured references stay valid, since the function is still waiting in that call.
        QTimer::singleShot(0, form.get(), [&] {
            check(std::string(code) + " general settings");
            TGlobal::ModalHost()->ButtonClose()->click();
        });
        form->MenuItem_SettingsClick();
        Settle();
        ClickTab(4);
        for (TPortBox* box : interface->BoxList())
            box->UpdatePB();
        check(std::string(code) + " port boxes");
        longest();
        // The boxes are refreshed once more because longest() has changed the ports behind them.
        for (TPortBox* box : interface->BoxList())
            box->UpdatePB();
        check(std::string(code) + " port boxes, longest addresses");
    }
    EXPECT_EQ(cut, "");
}

// The status shows the text of the state it is in, in the new language at
// once: disconnected and connected.
TEST_F(LanguageTest, TheConnectionStatusFollowsASwitchAtOnce)
{
    EXPECT_EQ(form->StatusLabel->text(), "Getrennt");
    ASSERT_TRUE(TLanguage::SetLanguage("en"));
    EXPECT_EQ(form->StatusLabel->text(), "Disconnected");
    ASSERT_TRUE(TLanguage::SetLanguage("zh"));
    // The expected text is fetched by its key. The next line makes sure that the lookup did not
    // just fall back to German.
    EXPECT_EQ(form->StatusLabel->text(), Tr(uruncycle::sgetrennt));
    EXPECT_NE(form->StatusLabel->text(), "Getrennt");
    // The state is set directly, so no port has to be opened to reach the connected text.
    TGlobal::Cycle()->ShowState(2); // as a finished connect shows it
    const QString chinese = form->StatusLabel->text();
    ASSERT_TRUE(TLanguage::SetLanguage("en"));
    EXPECT_EQ(form->StatusLabel->text(), Tr(uruncycle::sverbunden));
    EXPECT_NE(form->StatusLabel->text(), chinese);
    ASSERT_TRUE(TLanguage::SetLanguage("de"));
    EXPECT_EQ(form->StatusLabel->text(), "Verbunden");
    // Puts the status back to disconnected, as the test found it.
    TGlobal::Cycle()->ShowState(0);
}

TEST_F(LanguageTest, CoverageWalkFindsNoTextOutsideTheKeyedTexts)
{
    // Every listing and an element of each built class exist before the
    // switch; the marking catalogue goes in through the catalogue seam.
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.ElemCreate)
            c.ElemCreate();
    // The catalogue's ownership passes to TLanguage. UpdateAll() then makes the texts already
    // shown be fetched again, so they come back with the marks.
    TLanguage::InstallCatalogue(std::make_unique<TMarkingCatalogue>(), QString());
    TLanguage::UpdateAll();
    // A second set of elements is made with the marks in force, so that texts set when an element
    // is created go through the catalogue too.
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.ElemCreate)
            c.ElemCreate();
    form->BitBtnComClick();
    form->BitBtnUDPClick();
    form->BitBtnURLClick();

    TGlobal::Cycle()->ShowState(0); // the status caption is fetched when shown
    TTexts texts = Shown();
    // A listing may be null and is then passed over. Its area is walked on its own, under the
    // given name as the start of the path.
    const auto collectListing = [&texts](TEEListing* listing, const std::string& name) {
        if (listing)
            Collect(listing->Area(), name, texts);
    };
    for (const TElementClass& c : uElementCatalogue::Classes())
        if (c.ElemCreate)
            collectListing(TSheet::CurrentSheet()->Elements.front()->GetEditorListing(), c.ClassName);
    collectListing(TSheetBckgnd::Listing(), "background");
    // The two dialogs are walked from their own roots, and the prefix keeps their paths apart from
    // those of the main window.
    Collect(TGlobal::FormAbout(), "about", texts);
    Collect(TGlobal::FormGlobalSettings(), "settings", texts);

    // User data, values, frames, names of things and numbers; each allowed
    // for its reason.
    QStringList names;
    for (const TBRElement* element : TSheet::CurrentSheet()->Elements)
        names << element->Denom << element->GetText(); // names and stored texts are data
    // Values must match as a whole text, while the last test looks for a name anywhere in the
    // path. As a path holds all ancestors, a container whose name matches also excuses everything
    // inside it, so a new container's name needs care here.
    const auto allowed = [&names](const std::string& path, const QString& text) {
        // Symbols, the chart's range captions and the recorder's default file
        // name read the same in every language.
        static const QStringList values{"#1F10;", "#25STest;", ">",   "Brenlo", "=",   "=>",  "=> ", "#0",        "#49",
                                        "0",      "-",         "...", "x =",    "y =", "Min", "Max", "record.dat"};
        if (values.contains(text) || text.startsWith("#") || names.contains(text))
            return true; // frames, channel references, the elements' names: the user's
        bool number = false;
        text.toDouble(&number);
        if (number)
            return true;
        // The dialog bar's buttons take the shown item's captions; the port
        // boxes' summaries show the user's addresses; the combo lists of
        // ports and baud rates are values; the edits hold values.
        return path.find("edit") != std::string::npos || path.find("Edit") != std::string::npos ||
               path.find("ComboBoxPort") != std::string::npos || path.find("ComboBoxBaud") != std::string::npos ||
               path.find("ComboBoxDataBits") != std::string::npos ||
               path.find("ComboBoxStopBits") != std::string::npos || path.find("InfoLabel") != std::string::npos ||
               path.find("FilterLabel") != std::string::npos || path.find("Memo1") != std::string::npos ||
               path.find("LabelNr") != std::string::npos || path.find("ButtonBar#") != std::string::npos;
    };
    std::string unmarked;
    // One mark anywhere in the text is enough, so a caption put together from a keyed text and a
    // value passes.
    for (const auto& [path, text] : texts)
        if (!text.contains(QStringLiteral("⟦")) && !allowed(path, text))
            unmarked += path + " = \"" + text.toStdString() + "\"\n";
    EXPECT_TRUE(unmarked.empty()) << unmarked;
}

} // namespace
