#pragma once
// What the save tests look at: a project of a known size, a file's bytes,
// and the messages shown.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace uSavedFiles {

// The messages shown, readable in a failure's output.
inline std::vector<std::string> Said(const std::vector<QString>& messages)
{
    std::vector<std::string> said;
    for (const QString& message : messages)
        said.push_back(message.toStdString());
    return said;
}

inline QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A project of one sheet with the number of numeric displays.
inline QByteArray Displays(int count)
{
    QByteArray text = "BRSHEET\nname \"Blatt 1\"\n";
    for (int i = 0; i < count; ++i)
        text += "BRNUMERICDISP\nposition x=" + QByteArray::number(10 + (i % 5) * 130) +
                " y=" + QByteArray::number(10 + (i / 5) * 70) + "\nsize x=120 y=60\n";
    return text;
}

} // namespace uSavedFiles
