#pragma once
// The captions that many element listings share (name, unit, position, size,
// font, colours, frame width, send animation, mode), in the current
// language. German by default; the language switch replaces them and then
// rebuilds every listing.
#include <QString>

struct TControlTexts {
    QString sbrname = QStringLiteral("Name");
    QString sbrshow = QStringLiteral("zeigen");
    QString sbrunit = QStringLiteral("Einheit");
    QString sbrpos = QStringLiteral("Position");
    QString sbrposx = QStringLiteral("X =");
    QString sbrposy = QStringLiteral("Y =");
    QString sbrsize = QStringLiteral("Abmaße");
    QString sbrwidth = QStringLiteral("Breite");
    QString sbrheight = QStringLiteral("Höhe");
    QString sbrfont = QStringLiteral("Schriftart");
    QString sbrbackcol = QStringLiteral("Hintergrundfarbe");
    QString sbrframecol = QStringLiteral("Rahmenfarbe");
    QString sbrframewidth = QStringLiteral("Rahmenbreite");
    QString sbranimation = QStringLiteral("Sendeanimation");
    QString sbrmodus = QStringLiteral("Modus");

    // GUI thread.
    static TControlTexts& Current()
    {
        static TControlTexts texts;
        return texts;
    }
};
