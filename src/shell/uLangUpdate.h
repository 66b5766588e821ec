#pragma once
// The language of the program's texts, switched at run time. A switch loads
// the language's catalogue (built into the program), re-sets every bound
// component text and asks every part that copies texts into its controls or
// listings to apply them again. Qt's own dialogs follow with Qt's catalogue
// of the language. GUI thread only.
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QTranslator;

class TLanguage {
public:
    // The chosen language; "nn" while none was chosen (the built-in German
    // texts are in force).
    static inline std::string LangCode = "nn";

    // Start-up: no catalogue, German texts, Qt's dialogs in German.
    static void Start();
    // Switches to the language; true when its catalogue was found and loaded.
    static bool SetLanguage(const std::string& code);
    // Loads the catalogue "Brenlo.<code>" built into the program; false (and
    // nothing changes) when there is none.
    static bool LoadCatalogue(const QString& name);
    // Puts a catalogue in force in place of the one loaded before and re-sets
    // every bound text; `qtCode` names Qt's own catalogue to go with it ("de",
    // "zh_CN"; empty: none). Also the seam through which the tests give a
    // catalogue of their own.
    static void InstallCatalogue(std::unique_ptr<QTranslator> catalogue, const QString& qtCode);
    // Back to no catalogue at all (shutdown, tests).
    static void Release();

    static void UpdateAll();
    static void MenueLangUpdate();
    static void UpdateListings();

    // The five main tab captions in force.
    static std::vector<QString> TabCaptions();
    // The about box's texts (second start-up stage and every switch).
    static void FillAboutTexts();
};
