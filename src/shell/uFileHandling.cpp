#include "shell/uFileHandling.h"

#include "foundation/uBenchMarks.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uPictureCache.h"
#include "foundation/uRecordFile.h"
#include "foundation/uRunCycle.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uBusyPanel.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uInit.h"
#include "shell/uMain.h"
#include "shell/uSheetSelect.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

namespace {

constexpr int MaxTitleNameLength = 32;

// Qt's own file dialog and message box, parented to the page area.
class TQtChooser final : public TFileHandling::TChooser {
public:
    QString Choose(const TFileHandling::TDialog& d) override
    {
        QFileDialog dialog(Parent(), d.Title, d.Directory, d.Filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (d.MustExist) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        if (!d.DefaultSuffix.isEmpty())
            dialog.setDefaultSuffix(d.DefaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    void Message(const QString& text) override
    {
        // The program waits for the user from here on, not for its work.
        uBenchMarks::Mark("message");
        QMessageBox::information(Parent(), QStringLiteral("Brenlo"), text);
    }

private:
    static QWidget* Parent() { return TGlobal::MainForm(); }
};

struct TState {
    TFileHandling::TDialog Open;
    TFileHandling::TDialog Save;
    QString ApplicationTitle = QStringLiteral("Brenlo");
    TQtChooser QtChooser;
    TFileHandling::TChooser* Chooser = nullptr;
    QPointer<TBusyPanel> Busy;
};

TState& State()
{
    static TState state;
    return state;
}

TFileHandling::TChooser& Chooser()
{
    TState& s = State();
    return s.Chooser ? *s.Chooser : s.QtChooser;
}

void ApplyDialogTitles()
{
    TState& s = State();
    s.Open.Title = Tr(ufilehandling::sfileopen);
    s.Save.Title = Tr(ufilehandling::sfilesave);
    s.Open.Filter = Tr(ufilehandling::sfilefilter);
    s.Save.Filter = Tr(ufilehandling::sfilefilter);
}

// Freeing the sheet that has the keys, or hiding it (a load hides the sheets
// while it reads), passes them to some control outside the sheets, where the
// sheet editor's keys do nothing: keys that were on the sheets go back to the
// current sheet at the end.
class TKeysStayOnTheSheets {
public:
    TKeysStayOnTheSheets() : FHadKeys(TSheet::HasKeys(TSheet::CurrentSheet())) {}
    ~TKeysStayOnTheSheets()
    {
        if (TSheet* sheet = TSheet::CurrentSheet(); sheet && FHadKeys)
            sheet->setFocus();
    }
    TKeysStayOnTheSheets(const TKeysStayOnTheSheets&) = delete;
    TKeysStayOnTheSheets& operator=(const TKeysStayOnTheSheets&) = delete;

private:
    const bool FHadKeys;
};

// Shows the busy display for as long as it lives.
class TBusyScope {
public:
    TBusyScope() { TFileLoad::ShowBusy(true); }
    ~TBusyScope() { TFileLoad::ShowBusy(false); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

void Disconnect()
{
    if (TRunCycle* cycle = TGlobal::Cycle())
        cycle->Disconnect();
}

void SelectEditTab()
{
    if (TTabBar* bar = TGlobal::TabBar())
        bar->SetTabIndex(TSheetSelect::TabEdit);
}

TSheetTabStrip* TabStrip()
{
    TElementContext* context = TElementContext::Current();
    return context ? context->TabStrip : nullptr;
}

// Every sheet but the first goes, the first loses its elements and becomes
// the current sheet with its background reset.
void ClearSheets()
{
    TElementContext* context = TElementContext::Current();
    if (!context)
        return;
    if (TSheet* current = TSheet::CurrentSheet())
        current->hide();
    TBRPort::FreeAll();
    TSheet::DeleteSheetsFrom(1);
    if (TSheet::SheetList().empty())
        return;
    TSheet* first = TSheet::SheetList().front();
    TSheet::DeleteElements(first);
    if (TSheetTabStrip* strip = TabStrip())
        strip->ResetTabs();
    context->CurrentSheet = first;
    first->Background.Reset();
    first->show();
    // The first "BRSHEET" of the next load fills this sheet.
    TSheet::SetFirstSheetFree(true);
    // The closed project's pictures are given back now, not only when the
    // next project looks one up (it may use none).
    uPictureCache::Release();
}

// A field that has the keys and holds typed text reports its editing done,
// as it does on Enter or when it loses the focus: the property editor's rows
// store their value then and the sheet tab's rename field renames, so the
// file holds what the user sees, whether the save came by key or by a
// button that takes no focus. Input the field's own check refuses is not
// reported, as on Enter.
bool HoldsTypedText(const QLineEdit& edit)
{
    return edit.isModified() && edit.hasAcceptableInput();
}

// An editable choice (a port's name or baud rate) has the keys itself. Its
// completion rewrites the field as the user types, which clears the field's
// own mark of typed text: text that is not the chosen item's is typed.
bool HoldsTypedText(const QComboBox& choice)
{
    const QLineEdit* edit = choice.lineEdit();
    return edit && edit->hasAcceptableInput() &&
           (edit->isModified() || edit->text() != choice.itemText(choice.currentIndex()));
}

void TakeTypedValue()
{
    QWidget* keys = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(keys); edit && HoldsTypedText(*edit))
        emit edit->editingFinished();
    else if (auto* choice = qobject_cast<QComboBox*>(keys); choice && HoldsTypedText(*choice))
        emit choice->lineEdit()->editingFinished();
}

// A recording that a write error ended is told as the save errors are, but
// later and without waiting for the user: it ends inside a display tick or a
// console flush, which must not run a dialog's loop, and the run goes on
// answering its device while the message stands.
void TellRecordingEnded(const QString& file, const QString& reason)
{
    QWidget* window = TGlobal::MainForm();
    if (!window)
        return;
    const QString text = Tr(ufilehandling::sfilemsgrecorderror).arg(file, reason);
    QMetaObject::invokeMethod(
        window,
        [window, text] {
            auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Brenlo"), text, QMessageBox::Ok, window);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->show();
        },
        Qt::QueuedConnection);
}

// A file that did not open, or one that opened but could not take the text
// whole, with the system's reason: a full disk is not a matter of rights.
void ReportSaveFailure()
{
    const std::string& reason = TFileLoad::SaveError();
    Chooser().Message(reason.empty() ? Tr(ufilehandling::sfilemsgsaveerror)
                                     : Tr(ufilehandling::sfilemsgwriteerror).arg(QString::fromStdString(reason)));
}

bool WriteProject()
{
    const bool ok = TFileLoad::SaveProject();
    if (!ok)
        ReportSaveFailure();
    return ok;
}

} // namespace

void TFileHandling::Create(QWidget* contentPanel)
{
    TState& s = State();
    const QString dir = QDir::currentPath();
    s.Open = TDialog{{}, dir, {}, {}, true};
    s.Save = TDialog{{}, dir, {}, QStringLiteral("brlo"), false};
    ApplyDialogTitles();
    // The project file saves the ports after its general section.
    TFileLoad::PortWalk = [] { return TBRPort::SaveItems(); };
    // A load starts with the property editor closed; the engine's own
    // messages reach the user in the same box as the file messages.
    TFileLoad::CloseEditorHook = [] { TPropertyEditor::CloseEditor(); };
    TFileLoad::MessageHook = [](std::string_view text) {
        Chooser().Message(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    TRecordFile::EndedHook = &TellRecordingEnded;
    // A load runs in the GUI thread without returning to the event loop:
    // every element posts a few events (polish, layout, update), and Qt
    // compares each new one with all those waiting, which made a large load
    // quadratic. They are delivered as the load goes (the reader itself
    // stops at a close signal).
    TFileLoad::LoadStepHook = [] {
        QCoreApplication::sendPostedEvents();
        return true;
    };
    delete s.Busy.data();
    if (contentPanel)
        s.Busy = new TBusyPanel(contentPanel);
}

void TFileHandling::SetChooser(TChooser* chooser)
{
    State().Chooser = chooser;
}

void TFileHandling::New()
{
    Disconnect();
    TEditPanel::UnmarkAll();
    TPropertyEditor::CloseEditor();
    ClearSheets();
    TFileLoad::FileName.clear();
    SelectEditTab();
    UpdateTitle(false);
}

bool TFileHandling::ReadProject()
{
    const bool ok = TFileLoad::LoadProject();
    if (TFileLoad::LoadStopped()) {
        const std::string name = TFileLoad::FileName;
        ClearSheets();
        TFileLoad::FileName = name;
    } else if (!ok) {
        TFileLoad::FileName.clear();
    }
    return ok;
}

void TFileHandling::Open()
{
    const QString chosen = Chooser().Choose(State().Open);
    if (chosen.isEmpty())
        return;
    const TKeysStayOnTheSheets keys;
    New();
    SetProjectFile(chosen.toStdString());
    bool ok = false;
    {
        TBusyScope busy;
        ok = ReadProject();
    }
    if (!ok && !TFileLoad::LoadStopped())
        Chooser().Message(Tr(ufilehandling::sfilemsgopenerror));
    ShowFirstSheet();
    UpdateTitle(true);
}

void TFileHandling::ShowMessage(const QString& text)
{
    Chooser().Message(text);
}

void TFileHandling::ShowFirstSheet()
{
    SelectEditTab();
    if (TSheetTabStrip* strip = TabStrip())
        strip->SetActiveTab(0);
}

void TFileHandling::SaveAs()
{
    TakeTypedValue();
    const QString chosen = Chooser().Choose(State().Save);
    if (!chosen.isEmpty()) {
        SetProjectFile(chosen.toStdString());
        const bool ok = TFileLoad::SaveProject();
        UpdateTitle(true);
        if (!ok)
            ReportSaveFailure();
    }
    TPropertyEditor::CloseEditor();
}

void TFileHandling::Save()
{
    if (TFileLoad::FileName.empty()) {
        SaveAs();
        return;
    }
    TakeTypedValue();
    WriteProject();
    TPropertyEditor::CloseEditor();
}

void TFileHandling::UpdateTitle(bool named)
{
    TState& s = State();
    QString caption = QStringLiteral("Brenlo");
    s.ApplicationTitle = QStringLiteral("Brenlo");
    if (named && !TFileLoad::FileName.empty()) {
        const std::string name = uFileNames::ExtractName(uFileNames::MakeRelativePath(TFileLoad::FileName));
        const QString shown = QString::fromStdString(name).left(MaxTitleNameLength);
        caption = shown + QStringLiteral(" - ") + caption;
        s.ApplicationTitle = shown + QStringLiteral(" - Brenlo");
    }
    if (TMainForm* form = TGlobal::MainForm())
        form->setWindowTitle(caption);
}

QString TFileHandling::ApplicationTitle()
{
    return State().ApplicationTitle;
}

void TFileHandling::LangUpdate()
{
    ApplyDialogTitles();
    if (!TFileLoad::FileName.empty())
        UpdateTitle(true);
}

TFileHandling::TDialog& TFileHandling::OpenDialog()
{
    return State().Open;
}

TFileHandling::TDialog& TFileHandling::SaveDialog()
{
    return State().Save;
}

void TFileHandling::SetInitialDirectory(const QString& directory)
{
    State().Open.Directory = directory;
    State().Save.Directory = directory;
}

void TFileHandling::SetProjectFile(const std::string& name)
{
    TFileLoad::FileName = name;
    TFileLoad::ProjectPath = uFileNames::ExtractPath(name);
    TGlobalSettingsSection::Instance().LastProjectFile = name;
}
