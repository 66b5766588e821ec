#pragma once
// Property rows for a file name: a caption, an edit for the name and an
// arrow button that opens a file dialog. A chosen file that lies directly in
// the project directory is stored by its bare name, any other with its full
// path; a typed name is stored as typed.
#include "framework/propedit/uPropertyEditor.h"

// The shared part of the three file rows; the kinds differ only in their
// dialog.
class TEEEFileRow : public TEEEintrag {
public:
    void SetCaption(const QString& caption);
    void LoadValue(const TFLObjectRef& element) override;
    void BrowseClick();

    QString Caption;
    QLabel* Label;
    QLineEdit* Edit;
    TRibbonButton* BrowseButton;
    std::string FileName;
    TStringMethod Getter;
    TStringMethod Setter;

protected:
    TEEEFileRow();
    // The dialog the arrow opens; it starts in the working directory.
    virtual TEEFileDialogSpec& Dialog() = 0;
    template <class Row>
    static Row* AddAs(const QString& caption, TStringMethod getter, TStringMethod setter);

private:
    void OnEditDone();
};

// A file the element writes: a save dialog of its own, titled "Dateiname";
// no overwrite question and no default extension.
class TEEEDateiauswahl : public TEEEFileRow {
public:
    static TEEEDateiauswahl* Add(const QString& caption, TStringMethod getter, TStringMethod setter);
    TEEFileDialogSpec SaveDialog;

protected:
    TEEFileDialogSpec& Dialog() override { return SaveDialog; }

private:
    friend class TEEEintrag;
    TEEEDateiauswahl();
};

// A file the element reads: one open dialog shared by all such rows.
class TEEEDateiOeffnen : public TEEEFileRow {
public:
    static TEEEDateiOeffnen* Add(const QString& caption, TStringMethod getter, TStringMethod setter);
    static TEEFileDialogSpec& FileOpenDialog();

protected:
    TEEFileDialogSpec& Dialog() override { return FileOpenDialog(); }

private:
    friend class TEEEintrag;
    TEEEDateiOeffnen() = default;
};

// A picture: one open dialog shared by all such rows, filtered to PNG, BMP
// and JPEG files.
class TEEEBildDatei : public TEEEFileRow {
public:
    static TEEEBildDatei* Add(const QString& caption, TStringMethod getter, TStringMethod setter);
    static TEEFileDialogSpec& PictureOpenDialog();

protected:
    TEEFileDialogSpec& Dialog() override { return PictureOpenDialog(); }

private:
    friend class TEEEintrag;
    TEEEBildDatei() = default;
};
