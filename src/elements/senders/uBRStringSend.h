/*
 * Joins a line edit and a push button into a panel element that turns what is typed into a message
 * on the element's output. SendClick is the public way to send, and eventFilter lets the element
 * see the events of widgets it watches. BuildListing serves the property editor and BuildFLSet the
 * project file; both belong to the class, not to a single element. The texts sit in their own
 * namespace, so equal names in other elements do not clash.
 */
#pragma once
// The text sender: an edit field and a send button; a click or Enter sends
// "S" and the text as it stands on the output channel. The text stays in
// the field and is saved with the project.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ubrstringsend {
inline constexpr TKeyedText sstrotitel{"ubrstringsend.sstrotitel", "Zeichenausgabe"};
inline constexpr TKeyedText sstrocoltextback{"ubrstringsend.sstrocoltextback", "Farbe Schriftfeld"};
inline constexpr TKeyedText sstrodescr{"ubrstringsend.sstrodescr",
                                       "Der eingegebene Text wird als Zeichenkette (\"S\") auf dem als Ausgang "
                                       "angegebenen Kanal gesendet.\r"
                                       "Beispiel: Ausgang \"#5\", der Text \"Hallo Welt\" sendet \"#5SHallo Welt;\"."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brstringsend.caption", "Zeichenausgabe"};
// The class hands this list out as its Texts member, so a text added above is part of it only once
// it is entered here too.
inline constexpr TKeyedText Texts[] = {sstrotitel, sstrocoltextback, sstrodescr, menucaption};
} // namespace ubrstringsend

class TBRStringSend : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 6;
    static constexpr const char* ClassName = "TBRStringSend";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::TextInstruments;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrstringsend::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::TextSender;
    static constexpr TKeyedTexts Texts = ubrstringsend::Texts;
    static constexpr const char* SectionKey = "BRSTRINGSEND";
    static constexpr int ClassKind = 6;
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 50;
    static constexpr int DescriptionHeight = 120;

    explicit TBRStringSend(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // Sends "S" and the field's text.
    void SendClick();

    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // The accessors return nothing: a getter fills the caller's variable, and a setter needs a
    // variable too, since its parameter cannot bind to a temporary.
    void GetFont(uDrawHelpers::TBRFont& value);
    void SetFont(uDrawHelpers::TBRFont& value);
    void GetEditBackColor(TColor& value);
    void SetEditBackColor(TColor& value);
    void GetEditText(std::string& value);
    void SetEditText(std::string& value);
    // One accessor pair for the whole class in place of written-out Get and Set methods.
    static const TFieldAccess<bool> ShowNameField;
    static const TFieldAccess<bool> ShowSourceField;

    QFrame* Shape = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;
    QLabel* Caption = nullptr;
    int LabelHeight = 0;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

protected:
    // Qt calls this before the watched object gets the event; returning true keeps the event from
    // that object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CaptionChanged();

    bool FShowName = false;
    bool FShowSource = false;
};
