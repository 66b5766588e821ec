#pragma once
// The working directory of one input's run: libFuzzer reads its corpus by
// the paths it was given, so the target puts the directory back afterwards.
#include <QDir>
#include <QString>

class TWorkingDirectory {
public:
    explicit TWorkingDirectory(const QString& path) : FOld(QDir::currentPath()) { QDir::setCurrent(path); }
    ~TWorkingDirectory() { QDir::setCurrent(FOld); }
    TWorkingDirectory(const TWorkingDirectory&) = delete;
    TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

private:
    QString FOld;
};
