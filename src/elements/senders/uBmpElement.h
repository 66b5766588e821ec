#pragma once
// What the elements drawn from pictures share: image controls that show a
// picture at its own size from the top-left corner (a file of the user's or
// a built-in picture), a caption label on top that takes every mouse event,
// the caption rule of the push button, the picture-file keys and rows, and a
// size that follows the first picture plus the frame.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <string_view>

class TEEEintrag;

// One picture of an element, shown unscaled from the top-left corner and cut
// off at the control's edge. It lets the mouse through to what lies below.
class TBmpImage : public QWidget {
public:
    explicit TBmpImage(QWidget* parent);
    // The picture of the file (a bare name is looked for in the project
    // directory, then in the working directory), or the built-in picture
    // when the name is empty. A file that does not read keeps the picture
    // shown so far; false then.
    bool Load(std::string_view file, const QString& builtIn);
    QSize PictureSize() const { return FPicture.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shared with every other use of the same file.
    QImage FPicture;
};

// The caption on top of the pictures: it covers the inner area and hands
// the mouse on. Positions are its own coordinates.
class TBmpCaption : public QLabel {
public:
    explicit TBmpCaption(QWidget* parent);

    std::function<void(Qt::MouseButton, QPoint)> OnPress;
    std::function<void(Qt::MouseButton, QPoint)> OnRelease;
    std::function<void(QPoint)> OnMove;
    // A left release over the label after a left press on it.
    std::function<void()> OnClick;
    std::function<void(bool inside)> OnHover;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FLeftDown = false;
};

class TBRBmpElement : public TBRAnimElement {
public:
    static constexpr int MaxImages = 4;
    static constexpr TColor DefaultBackground = 0x707070;

    // The class-wide rows that follow the state.
    struct TRows {
        TClassListing Listing;
        QPointer<TEEEintrag> TextRow;
        QPointer<TEEEintrag> NumberRow;
    };
    // How a class is made up.
    struct TLook {
        std::array<const char*, MaxImages + 1> BuiltIns; // picture i's built-in name
        int Images;
        int Modes;      // payload modes, 0 when the class has none
        int TextMode;   // the mode that sends the free text
        int NumberMode; // the mode that sends the free number
    };

    TBRBmpElement(QWidget* owner, const TLook& look, TRows& rows);

    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;

    void Send(std::string_view payload);

    // --- accessors (the file ones read TFileLoad::EntryIndex: 1 .. images) ---
    void GetShowDenom(bool& value);
    void SetShowDenom(bool& value);
    void GetShowSource(bool& value);
    void SetShowSource(bool& value);
    void GetFont(uDrawHelpers::TBRFont& value);
    void SetFont(uDrawHelpers::TBRFont& value);
    void GetFileImage(std::string& value);
    void SetFileImage(std::string& value);
    // Both switch the payload keys and rows to the mode.
    void GetMode(int& value);
    void SetMode(int& value);
    void GetFreeText(std::string& value);
    void SetFreeText(std::string& value);
    void GetFreeNumber(double& value);
    void SetFreeNumber(double& value);
    void UpdateModeEntries();

    // Loads picture i from its file, or the built-in one.
    void LoadImage(int i);
    TBmpImage* Image(int i) const { return FImages.at(static_cast<std::size_t>(i)); }
    const QString& FileName(int i) const { return FFiles.at(static_cast<std::size_t>(i)); }
    bool Hovered() const { return FHovered; }

    TBmpCaption* Caption = nullptr;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

protected:
    // The class's rows and keys around its own.
    static bool ListingHead(TClassListing& listing, const TKeyedText& title);
    static void PictureRows(std::initializer_list<TKeyedText> captions);
    static void ListingTail(int descriptionHeight, const TKeyedText& description);
    // The mode word list and the two payload rows, hidden at first.
    static void ModeRows(TRows& rows, bool created, const QStringList& words, const TKeyedText& text,
                         const TKeyedText& number);
    static void SectionHead(const char* key, TFLElemConstructor create);
    static void ModeKeys(std::initializer_list<const char*> words);
    static void PictureKeys(std::initializer_list<const char*> keys);
    static void SectionTail();

    // Fills the image controls' places after the element took its size.
    virtual void LayOut();
    virtual void UpdateImageFlags() = 0;
    // After picture i loaded from its file or the built-ins.
    virtual void ImageLoaded(int i);
    virtual void HoverChanged() = 0;

    bool FShowDenom = false;
    bool FShowSource = false;
    bool FHovered = false;
    int FMode = 0;
    QString FFreeText;
    double FFreeNumber = 0.0;

private:
    const TLook& FLook;
    TRows& FRows;
    std::array<TBmpImage*, MaxImages + 1> FImages{};
    std::array<QString, MaxImages + 1> FFiles;
    uDrawHelpers::TBRFont FFont;
    bool FLayingOut = false;
};

namespace uBmpElement {
// Draws the built-in pictures of the three classes once, before first use.
void RegisterBuiltIns();
} // namespace uBmpElement
