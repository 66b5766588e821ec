#pragma once
// The commands on the project as a whole: new, open, save and save as, the
// open and save dialogs, and the window title that names the project. The
// project file's name and directory are TFileLoad::FileName and
// TFileLoad::ProjectPath; reading and writing the file is the section-file
// engine's work. Everything runs in the GUI thread.
#include <QString>

#include <string>

class QWidget;

class TFileHandling {
public:
    // The program's own texts of the file commands.
    struct TTexts {
        QString FileOpen = QStringLiteral("Öffnen");
        QString FileSave = QStringLiteral("Speichern unter");
        QString MsgOpenError = QStringLiteral("Fehler beim Öffnen der Datei.");
        QString MsgSaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");
        QString WindowTitle = QStringLiteral("Brenlo");
    };
    static TTexts& Texts();

    // What a file dialog is asked for.
    struct TDialog {
        QString Title;
        QString Directory;
        QString Filter;
        QString DefaultSuffix;
        bool MustExist = false;
    };

    // Runs the dialogs and shows the messages. The real one uses Qt's own
    // (non-native) file dialog and a message box; tests script their own.
    class TChooser {
    public:
        virtual ~TChooser() = default;
        // The chosen file's full name; empty when the dialog was cancelled.
        virtual QString Choose(const TDialog& dialog) = 0;
        virtual void Message(const QString& text) = 0;
    };

    // Creates the two dialogs (initial directory: the working directory) and
    // the busy display over the content panel; once at start-up.
    static void Create(QWidget* contentPanel);
    // Null: the real dialogs again.
    static void SetChooser(TChooser* chooser);

    static void New();
    static void Open();
    static void Save();
    static void SaveAs();

    // Named: "<project name> - Brenlo"; otherwise the plain "Brenlo". Sets
    // the application title and the main window's caption.
    static void UpdateTitle(bool named);
    static QString ApplicationTitle();
    // Re-captions the dialogs after a language switch; re-titles a named
    // project.
    static void LangUpdate();

    static TDialog& OpenDialog();
    static TDialog& SaveDialog();
    // Both dialogs start in this directory from now on.
    static void SetInitialDirectory(const QString& directory);

    // The current project file becomes name, its directory the project
    // directory, and the name is remembered as the last project.
    static void SetProjectFile(const std::string& name);
};
