#pragma once
// The commands on the project as a whole: new, open, save and save as, the
// open and save dialogs, and the window title that names the project. The
// project file's name and directory are TFileLoad::FileName and
// TFileLoad::ProjectPath; reading and writing the file is the section-file
// engine's work. Everything runs in the GUI thread.
#include "foundation/uKeyedText.h"

#include <QString>

#include <string>

class QWidget;

// The file commands' texts.
namespace ufilehandling {
inline constexpr TKeyedText sfileopen{"ufilehandling.sfileopen", "Öffnen"};
inline constexpr TKeyedText sfilesave{"ufilehandling.sfilesave", "Speichern unter"};
inline constexpr TKeyedText sfilefilter{"ufilehandling.sfilefilter", "Brenlo Projekt (*.brlo)"};
inline constexpr TKeyedText sfilemsgopenerror{"ufilehandling.sfilemsgopenerror", "Fehler beim Öffnen der Datei."};
inline constexpr TKeyedText sfilemsgsaveerror{"ufilehandling.sfilemsgsaveerror",
                                              "Fehler beim Speichern: Datei kann nicht geöffnet werden."};
// The file opened but its text could not be written whole; %1 is the
// system's reason (a full disk, say).
inline constexpr TKeyedText sfilemsgwriteerror{"ufilehandling.sfilemsgwriteerror",
                                               "Fehler beim Speichern: Datei kann nicht geschrieben werden: %1"};
// A recording that a write error ended; %1 is the file, %2 the system's
// reason.
inline constexpr TKeyedText sfilemsgrecorderror{"ufilehandling.sfilemsgrecorderror",
                                                "Aufzeichnung beendet: Datei %1 kann nicht geschrieben werden: %2"};
inline constexpr TKeyedText Texts[] = {sfileopen,         sfilesave,          sfilefilter,        sfilemsgopenerror,
                                       sfilemsgsaveerror, sfilemsgwriteerror, sfilemsgrecorderror};
} // namespace ufilehandling

class TFileHandling {
public:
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
    // Reads TFileLoad::FileName into the cleared project, as LoadProject
    // does. A load stopped because the program is asked to end leaves an
    // empty project with the name kept: nothing half-loaded is shown, laid
    // out or saved on the way out. A load that failed keeps what it read but
    // leaves the project without a name (the directory stays): a save then
    // asks where to, rather than putting the part read over the whole file.
    static bool ReadProject();
    // A message through the chooser in force.
    static void ShowMessage(const QString& text);
    // The edit tab with the first sheet, as after opening a project.
    static void ShowFirstSheet();
    static void Save();
    static void SaveAs();

    // Named: "<project name> - Brenlo"; otherwise, and for a project without
    // a name, the plain "Brenlo". Sets the application title and the main
    // window's caption.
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
