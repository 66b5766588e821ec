#pragma once
// A project file in a temporary folder that holds only port sections: the
// port classes under test register their sets in BuildSets, and the ports
// that a test creates are saved through the registry's walk.
#include "ports/uBRPort.h"

#include "foundation/uFileLoad.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

class PortSectionFixture : public ::testing::Test {
protected:
    QTemporaryDir Dir;

    virtual void BuildSets() = 0;

    void SetUp() override
    {
        TFileLoad::Init();
        BuildSets();
        TFileLoad::PortWalk = [] { return TBRPort::SaveItems(); };
        TFileLoad::FileName = Dir.filePath("ports.brlo").toStdString();
    }
    void TearDown() override
    {
        TBRPort::FreeAll();
        TFileLoad::PortWalk = nullptr;
        TFileLoad::Init();
    }
    static std::string FileText()
    {
        QFile f(QString::fromStdString(TFileLoad::FileName));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
    static void WriteFile(const std::string& text)
    {
        QFile f(QString::fromStdString(TFileLoad::FileName));
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
};
