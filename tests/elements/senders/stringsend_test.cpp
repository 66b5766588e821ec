/*
 * Drives the text sender and the numeric sender through edit field, Return key and button, and
 * compares the frames a UDP peer receives, the LastSend result, the layout and the saved section.
 * The sending tests call PrepareRun and try one send before Connect, so both the refused and the
 * delivered case are seen. The last test fills the text fields of ten sender classes to their
 * maximum length and checks that saving, loading and saving again gives the same section.
 */
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRBmpButton.h"
#include "elements/senders/uBRBmpSlider.h"
#include "elements/senders/uBRBmpSwitch.h"
#include "elements/senders/uBRButton.h"
#include "elements/senders/uBRClock.h"
#include "elements/senders/uBRInOut.h"
#include "elements/senders/uBRLUT.h"
#include "elements/senders/uBRNumericOut.h"
#include "elements/senders/uBRStringSend.h"
#include "elements/senders/uBRSwitch.h"
#include "foundation/uGlobalSettings.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEETextEntries.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Registers both edit senders before each test and offers helpers that create elements and send
// key events straight to a line edit.
class EditSenderTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRStringSend::BuildFLSet();
        TBRStringSend::BuildListing();
        TBRNumericOut::BuildFLSet();
        TBRNumericOut::BuildListing();
    }
    void TearDown() override
    {
        // The decimal separator is a global setting, so a value left by one test would change the
        // frames of the next.
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }
    // The cast is unchecked: T::ElemCreate has to return a T. The source is taken by value, so
    // callers can pass a literal while SetSource gets a named string.
    template <class T>
    T* New(std::string source)
    {
        auto* element = static_cast<T*>(T::ElemCreate());
        element->SetSource(source);
        return element;
    }
    static void Key(QLineEdit* edit, int key, const QString& text = QString())
    {
        // sendEvent delivers before it returns, so the events can live on the stack and the caller
        // can check the field at once.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &release);
    }
    static void Enter(QLineEdit* edit) { Key(edit, Qt::Key_Return, QStringLiteral("\r")); }
    // Types the characters one by one, as the keyboard would.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // Qt's key codes for Latin letters are those of the capitals, so "x" goes out as the key
        // of "X" with the text "x". The line edit inserts the text, not the key code.
        for (const QChar c : text)
            Key(edit, c.toUpper().unicode(), QString(c));
    }
};

TEST_F(EditSenderTest, TextSenderDefaultsLayoutAndSection)
{
    auto* s = New<TBRStringSend>("");
    EXPECT_EQ(s->Kind, 6);
    EXPECT_EQ(s->TypeName, "BRStringSend");
    EXPECT_EQ(s->Direction, fdOut);
    // The frame leaves 6 pixels on each side of a 200 by 50 element. The button reaches one pixel
    // beyond the frame at top, right and bottom, and its first column, x = 155, is also the last
    // one of the edit.
    EXPECT_EQ(s->Shape->geometry(), QRect(6, 6, 188, 38));
    EXPECT_EQ(s->Edit->geometry(), QRect(7, 7, 149, 36));
    EXPECT_EQ(s->Button->geometry(), QRect(155, 5, 40, 40));
    EXPECT_EQ(s->Button->iconSize(), QSize(36, 36));
    // The comparison covers the order too: the section header first, then the 14 keys as they are
    // written.
    EXPECT_EQ(KeysOf(SaveSection(s)),
              (std::vector<std::string>{"BRSTRINGSEND", "disabled", "denom", "source", "showName", "showSource",
                                        "position", "size", "font", "bckGndColor", "editBackColor", "frameColor",
                                        "framewidth", "edittext", "showAnim"}));
    // A label with an empty name still takes its height.
    bool on = true;
    TBRStringSend::ShowNameField.Set(s, on);
    EXPECT_GT(s->LabelHeight, 0);
    // Without a label the frame starts at y = 6; with one it moves down by the label height and 5
    // more pixels.
    EXPECT_EQ(s->Shape->y(), s->LabelHeight + 6 + 5);
    std::string text = "Befehl";
    s->SetEditText(text);
    // Loading builds a second element from the section alone, so the text can only have come from
    // the edittext key.
    auto* loaded = static_cast<TBRStringSend*>(LoadSection(SaveSection(s)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Edit->text(), "Befehl");
}

TEST_F(EditSenderTest, TextSenderFrames)
{
    auto* s = New<TBRStringSend>("#5");
    // A sum names no single channel that could be written, so this element reports skUnbound even
    // while connected.
    auto* unbound = New<TBRStringSend>("#5+1");
    PrepareRun();
    s->Edit->setText("Hallo Welt");
    s->Button->click();
    EXPECT_EQ(s->LastSend.Kind, skNotAccepted) << "not connected";
    ASSERT_TRUE(Connect());
    struct Row {
        QString text;
        bool enter;
        std::vector<std::string> frames;
    };
    // A frame is "#5S", the text and ";". A "#" within the text goes out unchanged, and an empty
    // text still sends a frame. Button and Return key lead to the same result.
    const Row rows[] = {
        {"Hallo Welt", false, {"#5SHallo Welt;"}},
        {"x#y", true, {"#5Sx#y;"}},
        {"", true, {"#5S;"}},
    };
    for (const Row& row : rows) {
        s->Edit->setText(row.text);
        if (row.enter)
            Enter(s->Edit);
        else
            s->Button->click();
        // Each row expects its own frames only, so FramesAtDevice must return just what came since
        // the previous call. This also shows that setText alone sends nothing.
        EXPECT_EQ(FramesAtDevice(), row.frames) << row.text.toStdString();
        EXPECT_EQ(s->Edit->text(), row.text) << "the text stays";
        EXPECT_EQ(s->LastSend.Kind, skSent);
    }
    unbound->Button->click();
    EXPECT_EQ(unbound->LastSend.Kind, skUnbound);
}

TEST_F(EditSenderTest, NumericKeysPassOrAreSwallowed)
{
    auto* n = New<TBRNumericOut>("");
    EXPECT_EQ(n->Edit->text(), "0");
    EXPECT_EQ(n->Edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    struct Row {
        bool intOnly;
        const char* typed;
        const char* field;
    };
    // Keys are judged one at a time, not as a number, so "1-2" passes. With int only, the comma
    // and the "e" of "1,5e-3" are dropped but the minus stays, which leaves "15-3".
    const Row rows[] = {
        {false, "x*3", "3"},   {false, "1,5e-3", "1,5e-3"}, {true, "1,5e-3", "15-3"},
        {false, "1-2", "1-2"}, {true, "-42", "-42"},        {false, "a.b", "."},
    };
    for (const Row& row : rows) {
        bool intOnly = row.intOnly;
        TBRNumericOut::IntOnlyField.Set(n, intOnly);
        // Typing adds to what is there, so the initial "0" or the text of the previous row has to
        // go first.
        n->Edit->clear();
        Type(n->Edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(n->Edit->text(), row.field) << row.typed << (row.intOnly ? " int only" : "");
    }
    n->Edit->setText("12");
    // Backspace arrives with character 8 as its text, which is no digit or sign; the key filter
    // has to let it through. The cursor stands at the end after setText, so the "2" is deleted.
    Key(n->Edit, Qt::Key_Backspace, QString(QChar(8)));
    EXPECT_EQ(n->Edit->text(), "1");
    n->Edit->setText("1x2"); // arrived otherwise: judged only when sent
    EXPECT_EQ(n->Edit->text(), "1x2");
}

TEST_F(EditSenderTest, NumericFramesAndRefusedTexts)
{
    auto* n = New<TBRNumericOut>("#5");
    PrepareRun();
    // This text is refused for its form once connected, with skUnbound. Getting skNotAccepted here
    // shows that the connection is tested before the text.
    n->Edit->setText("1-2");
    n->Button->click();
    EXPECT_EQ(n->LastSend.Kind, skNotAccepted) << "not connected comes first";
    ASSERT_TRUE(Connect());
    struct Row {
        const char* text;
        TDecimalSeparator separator;
        std::vector<std::string> frames;
        TSendKind kind;
    };
    // The digits go out as typed, so "007" keeps its zeros and "-0" its sign. Only the separator
    // is replaced: "2,75" becomes "2.75" under dsPoint, and "0.5" becomes "0,5" under dsKomma.
    // Texts that form no number send nothing and report skUnbound.
    const Row rows[] = {
        {"007", dsPoint, {"#5F007;"}, skSent},
        {"-0", dsPoint, {"#5F-0;"}, skSent},
        {"2,75", dsPoint, {"#5F2.75;"}, skSent},
        {"0.5", dsKomma, {"#5F0,5;"}, skSent},
        {"1-2", dsPoint, {}, skUnbound},
        {"1,2,3", dsPoint, {}, skUnbound},
        {"e", dsPoint, {}, skUnbound},
        {"-", dsPoint, {}, skUnbound},
        {"", dsPoint, {}, skUnbound},
    };
    for (const Row& row : rows) {
        TGlobalSettings::SetDecimalSeparator(row.separator);
        n->Edit->setText(QString::fromUtf8(row.text));
        Enter(n->Edit);
        EXPECT_EQ(FramesAtDevice(), row.frames) << row.text;
        EXPECT_EQ(n->LastSend.Kind, row.kind) << row.text;
    }
}

TEST_F(EditSenderTest, NumericLayoutCaptionAndSection)
{
    auto* n = New<TBRNumericOut>("#5");
    // Edit and button share the width without a gap: 6 + 160 = 166, where the button starts, and
    // 166 + 28 + 6 = 200.
    EXPECT_EQ(n->Button->geometry(), QRect(166, 6, 28, 28));
    EXPECT_EQ(n->Button->iconSize(), QSize(24, 24));
    EXPECT_EQ(n->Edit->geometry(), QRect(6, 6, 160, 28));
    std::string name = "Soll";
    n->SetDenom(name);
    bool on = true;
    TBRNumericOut::ShowNameField.Set(n, on);
    TBRNumericOut::ShowSourceField.Set(n, on);
    EXPECT_EQ(n->NameLabel->text(), "Soll=#5=");
    // The unit has 13 characters and is shown with 10. The degree sign takes two bytes in UTF-8,
    // so the limit counts characters, not bytes.
    std::string unit = "°C12345678901";
    TBRNumericOut::UnitField.Set(n, unit);
    TBRNumericOut::ShowUnitField.Set(n, on);
    EXPECT_EQ(n->UnitLabel->text(), "°C12345678");
    EXPECT_GT(n->UnitWidth, 0);
    EXPECT_GE(n->Edit->width(), 0);
    EXPECT_EQ(KeysOf(SaveSection(n)).size(), 17u) << "header and 16 keys";
    n->Edit->setText("3,5");
    // A reset leaves the typed text alone and the element unchanged. The text is also saved and
    // cloned with its comma, whatever separator a frame would use.
    n->ResetValue();
    EXPECT_EQ(n->Edit->text(), "3,5");
    EXPECT_FALSE(n->Changed);
    auto* loaded = static_cast<TBRNumericOut*>(LoadSection(SaveSection(n)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Edit->text(), "3,5");
    loaded->Clone();
    EXPECT_EQ(static_cast<TBRNumericOut*>(loaded->LastClone)->Edit->text(), "3,5");
}

// The longest text a field takes, pasted: Chinese (three bytes a character
// in the file) ending in a character of four bytes.
void PasteLongest(QLineEdit* edit)
{
    // maxLength counts UTF-16 units, so the last character uses up two of them. A field of 10 gets
    // 8 Chinese characters and this one: 8 * 3 + 4 = 28 bytes in the file.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // With everything selected, insert replaces the old text; otherwise the old text would use up
    // part of the length and the new one would be cut.
    edit->selectAll();
    edit->insert(QString(edit->maxLength() - face.size(), QChar(0x4E2D)) + face);
}

// The edit of a property row whose text is saved as typed, or null.
QLineEdit* TextEditOf(TEEEintrag* row)
{
    // dynamic_cast gives null for a null row as well, so such a row falls through to the final
    // return, like rows of other types.
    if (auto* text = dynamic_cast<TEEEZeichenfeld*>(row))
        return text->Edit;
    if (auto* text = dynamic_cast<TEEEZeichenUAuswahl*>(row))
        return text->Edit;
    if (auto* rule = dynamic_cast<TEEEEingang*>(row))
        return rule->Edit;
    if (auto* file = dynamic_cast<TEEEFileRow*>(row))
        return file->Edit;
    if (auto* font = dynamic_cast<TEEEFont*>(row))
        return font->NameEdit;
    return nullptr;
}

// Every text a user types into a sender that is saved: the run-tab fields
// and the property editor's text rows of each sender class. The longest
// text each field takes is saved whole, read back, and saved again unchanged.
TEST_F(EditSenderTest, TheLongestTypedTextsReadBackAsSaved)
{
    // Plain pointers to the static functions of a class, so that one loop can treat all ten alike.
    // The two Build functions run before Create.
    struct TClass {
        const char* Name;
        void (*BuildFLSet)();
        void (*BuildListing)();
        TBRElement* (*Create)();
    };
    const TClass classes[] = {
        {"button", &TBRButton::BuildFLSet, &TBRButton::BuildListing, &TBRButton::ElemCreate},
        {"switch", &TBRSwitch::BuildFLSet, &TBRSwitch::BuildListing, &TBRSwitch::ElemCreate},
        {"text sender", &TBRStringSend::BuildFLSet, &TBRStringSend::BuildListing, &TBRStringSend::ElemCreate},
        {"numeric input", &TBRNumericOut::BuildFLSet, &TBRNumericOut::BuildListing, &TBRNumericOut::ElemCreate},
        {"clock", &TBRClock::BuildFLSet, &TBRClock::BuildListing, &TBRClock::ElemCreate},
        {"in-out", &TBRInOut::BuildFLSet, &TBRInOut::BuildListing, &TBRInOut::ElemCreate},
        {"table", &TBRLUT::BuildFLSet, &TBRLUT::BuildListing, &TBRLUT::ElemCreate},
        {"bitmap button", &TBRBmpButton::BuildFLSet, &TBRBmpButton::BuildListing, &TBRBmpButton::ElemCreate},
        {"bitmap switch", &TBRBmpSwitch::BuildFLSet, &TBRBmpSwitch::BuildListing, &TBRBmpSwitch::ElemCreate},
        {"bitmap slider", &TBRBmpSlider::BuildFLSet, &TBRBmpSlider::BuildListing, &TBRBmpSlider::ElemCreate},
    };
    int runFields = 0;
    int rows = 0;
    for (const TClass& c : classes) {
        c.BuildFLSet();
        c.BuildListing();
        TBRElement* element = c.Create();
        ASSERT_NE(element, nullptr) << c.Name;
        // These are the element's own edits, collected before the property editor is shown; the
        // editor's rows are found through the listing instead.
        const QList<QLineEdit*> fields = element->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields)
            PasteLongest(field);
        TEEListing* listing = element->GetEditorListing();
        ASSERT_NE(listing, nullptr) << c.Name;
        TEEListing::ShowListing(listing, element);
        for (TEEEintrag* row : listing->Entries)
            if (QLineEdit* edit = TextEditOf(row); edit && edit->isEnabled()) {
                PasteLongest(edit);
                // Inserting from code does not raise editingFinished, which Qt emits on Return or
                // loss of focus. It is emitted by hand so that the row takes over the text.
                emit edit->editingFinished();
                ++rows;
            }
        const std::string saved = SaveSection(element);
        for (const QLineEdit* field : fields) {
            // The whole text must stand in the section in one piece; a lost tail or a character
            // cut between its bytes makes the search fail.
            EXPECT_NE(saved.find(field->text().toStdString()), std::string::npos) << c.Name << ": saved whole";
            ++runFields;
        }
        TBRElement* loaded = LoadSection(saved);
        ASSERT_NE(loaded, nullptr) << c.Name;
        const std::string again = SaveSection(loaded);
        // Compared whole, reported short: the texts make long sections.
        EXPECT_TRUE(again == saved) << c.Name << ": read back as saved, " << again.size() << " bytes against "
                                    << saved.size();
    }
    // The exact count keeps the test from passing when findChildren finds no field and the loop
    // above checks nothing.
    EXPECT_EQ(runFields, 2) << "the text sender's and the numeric input's";
    EXPECT_GE(rows, static_cast<int>(std::size(classes))) << "every class has a name row";
}

} // namespace
