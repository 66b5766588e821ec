#pragma once
// The window title that names the current project. The title is the shell's
// own value (not the platform's application name, to which Qt would append
// further text); it can be set before the file commands exist.
#include <QString>

class TFileHandling {
public:
    static inline const QString WindowTitle = QStringLiteral("Brenlo");

    // Named: "<project name> - Brenlo"; otherwise the plain "Brenlo". Sets
    // the application title and the main window's caption.
    static void UpdateTitle(bool named);
    static QString ApplicationTitle();
};
