#pragma once
// The program's parameters, looked at once in the second start-up stage:
// they can switch the language, enter a view, load a project named as the
// first parameter, select the run tab and connect. GUI thread only.
#include "foundation/uKeyedText.h"

#include <QStringList>

namespace ucmdargs {
inline constexpr TKeyedText sfileopenerror{"ucmdargs.sfileopenerror", "Fehler beim Öffnen der Datei "};
inline constexpr TKeyedText Texts[] = {sfileopenerror};
} // namespace ucmdargs

class TCmdArgs {
public:
    // True when some parameter begins with the option (given in lower
    // case) once its letters A to Z are lowered.
    static bool HasParam(const QStringList& params, const QString& option);
    // The steps, in their order, on the parameters without the program name.
    static void Evaluate(const QStringList& params);
    // The parameters the program was started with, its name left out.
    static QStringList ProgramParams();
};
