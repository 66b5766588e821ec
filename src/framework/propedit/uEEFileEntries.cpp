/*
 * Implements the file-name rows: a common base handles loading, typing and browsing, and three
 * kinds supply the dialog settings through the virtual Dialog. FileName holds the current name
 * between these steps. Typing and browsing both update it and pass the setter a separate copy
 * along with TPropertyEditor::CurrentElement.
 */
#include "framework/propedit/uEEFileEntries.h"

#include "foundation/uFileNames.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

TEEFileDialogSpec OpenDialogSpec()
{
    TEEFileDialogSpec spec;
    spec.Kind = TEEFileDialogSpec::TKind::Open;
    spec.Directory = QDir::currentPath();
    return spec;
}

} // namespace

TEEEFileRow::TEEEFileRow()
    : Label(MakeLabel(10, 10, 130, 20, QString())),
      Edit(MakeEdit(140, 7, 187, 20, QStringLiteral("Farbe"), [this] { OnEditDone(); })),
      BrowseButton(MakeArrowButton([this] { BrowseClick(); }))
{
}

// Defined here rather than in the header, so it can be instantiated only from this source file,
// where the Add methods of the three kinds call it.
template <class Row>
Row* TEEEFileRow::AddAs(const QString& caption, TStringMethod getter, TStringMethod setter)
{
    bool created = false;
    auto* row = Obtain<Row>(created);
    if (created) {
        row->Getter = std::move(getter);
        row->Setter = std::move(setter);
    }
    row->SetCaption(caption);
    return row;
}

void TEEEFileRow::SetCaption(const QString& caption)
{
    Caption = CutCaption(caption, 32);
    Label->setText(caption);
}

void TEEEFileRow::LoadValue(const TFLObjectRef& element)
{
    ApplyIndex();
    // The getter writes straight into FileName, which still holds the previous name, so it has to
    // assign even an empty one.
    Getter(element, FileName);
    Edit->setText(QStr(FileName));
}

void TEEEFileRow::OnEditDone()
{
    ApplyIndex();
    FileName = StdStr(Edit->text());
    std::string value = FileName;
    Setter(TPropertyEditor::CurrentElement, value);
}

void TEEEFileRow::BrowseClick()
{
    TEEFileDialogSpec& dialog = Dialog();
    // Dialog returns a reference, so the directory stays in the settings, and for the open kinds
    // in those shared by all their rows. Without a project path the last directory is used again.
    if (!TFileLoad::ProjectPath.empty()) {
        dialog.Directory = QStr(TFileLoad::ProjectPath);
    }
    const std::optional<QString> chosen = TPropertyEditor::Dialogs().PickFile(this, dialog);
    if (!chosen) {
        return;
    }
    ApplyIndex();
    FileName = uFileNames::MakeRelativePath(StdStr(*chosen));
    Edit->setText(QStr(FileName));
    std::string value = FileName;
    Setter(TPropertyEditor::CurrentElement, value);
}

TEEEDateiauswahl::TEEEDateiauswahl()
{
    SaveDialog.Kind = TEEFileDialogSpec::TKind::Save;
    SaveDialog.Directory = QDir::currentPath();
}

TEEEDateiauswahl* TEEEDateiauswahl::Add(const QString& caption, TStringMethod getter, TStringMethod setter)
{
    auto* row = AddAs<TEEEDateiauswahl>(caption, std::move(getter), std::move(setter));
    row->SaveDialog.Title = Tr(upropertyeditor::seefilename);
    return row;
}

TEEFileDialogSpec& TEEEDateiOeffnen::FileOpenDialog()
{
    // Built on the first call, so the starting directory is the working directory at that moment.
    static TEEFileDialogSpec dialog = OpenDialogSpec();
    return dialog;
}

TEEEDateiOeffnen* TEEEDateiOeffnen::Add(const QString& caption, TStringMethod getter, TStringMethod setter)
{
    auto* row = AddAs<TEEEDateiOeffnen>(caption, std::move(getter), std::move(setter));
    // Set on every Add and not with the static above, so the title follows the current language.
    FileOpenDialog().Title = Tr(upropertyeditor::seefileopentitle);
    return row;
}

TEEFileDialogSpec& TEEEBildDatei::PictureOpenDialog()
{
    static TEEFileDialogSpec dialog = OpenDialogSpec();
    return dialog;
}

TEEEBildDatei* TEEEBildDatei::Add(const QString& caption, TStringMethod getter, TStringMethod setter)
{
    auto* row = AddAs<TEEEBildDatei>(caption, std::move(getter), std::move(setter));
    TEEFileDialogSpec& dialog = PictureOpenDialog();
    dialog.Title = Tr(upropertyeditor::seepicfiletitle);
    // Only the description is translated. Qt takes the patterns from the parentheses.
    dialog.Filter = Tr(upropertyeditor::seebildformate) + QStringLiteral(" (*.png *.bmp *.jpg *.jpeg)");
    return row;
}
