// A settings file: read, written, read again and written again. What cannot
// be read keeps its value, and the two written files must be equal: the
// program reads back exactly what it writes.
#include "shell/uGlobalSettingsSection.h"
#include "shell/uSettingLoader.h"

#include "fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Written()
{
    TSettingLoad::SaveSettings();
    QFile file(QString::fromLatin1(TSettingLoad::FileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_settings_file";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv); // a language setting retranslates widgets
    static QTemporaryDir dir;
    const TWorkingDirectory inDir(dir.path());
    static const bool ready = [] {
        TSettingLoad::Init();
        TGlobalSettingsSection::Init();
        return true;
    }();
    (void)ready;
    {
        QFile file(QString::fromLatin1(TSettingLoad::FileName));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TSettingLoad::LoadSettings();
    const QByteArray first = Written();
    TSettingLoad::LoadSettings();
    if (Written() != first)
        std::abort();
    return 0;
}
