// A project file: read with every section the program knows (the ports,
// the sheets and every element class), written, read into a new project and
// written again. What cannot be read keeps its default, and the two written
// files must be equal: the program reads back exactly what it writes.
#include "foundation/uFileLoad.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uMain.h"

#include "fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the file into a new project and writes it to `out`.
QByteArray LoadAndSave(const QString& in, const QString& out)
{
    TFileHandling::New();
    TFileLoad::FileName = in.toStdString();
    TFileLoad::LoadProject();
    TFileLoad::FileName = out.toStdString();
    TFileLoad::SaveProject();
    return ReadFile(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_project_file";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static QTemporaryDir dir;
    // The whole program's start-up, once; taken down again at exit.
    struct THost {
        THost()
        {
            const TWorkingDirectory inDir(dir.path());
            TGlobal::PauseMs = 0;
            Form = std::make_unique<TMainForm>();
            TGlobal::Init(*Form);
        }
        ~THost()
        {
            TGlobal::Release();
            Form.reset();
        }
        std::unique_ptr<TMainForm> Form;
    };
    static THost host;
    const QString input = QDir(dir.path()).filePath(QStringLiteral("input.brlo"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TFileLoad::ProjectPath = dir.path().toStdString() + "/";
    const QByteArray first = LoadAndSave(input, QDir(dir.path()).filePath(QStringLiteral("first.brlo")));
    const QByteArray second = LoadAndSave(QDir(dir.path()).filePath(QStringLiteral("first.brlo")),
                                          QDir(dir.path()).filePath(QStringLiteral("second.brlo")));
    // Even a file that reads as nothing writes the general section.
    if (first.isEmpty() || first != second)
        std::abort();
    return 0;
}
