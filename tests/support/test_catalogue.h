#pragma once
// A catalogue of the test's own for the scope of a test: it answers the
// listed keys with the listed texts (any other text stays German), is
// installed at once and removed again at the end of the scope.
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

class TTestCatalogue : public QTranslator {
public:
    explicit TTestCatalogue(std::map<std::string, QString> texts) : FTexts(std::move(texts)) {}

    QString translate(const char*, const char*, const char* disambiguation, int) const override
    {
        if (disambiguation == nullptr)
            return QString();
        const auto it = FTexts.find(disambiguation);
        return it == FTexts.end() ? QString() : it->second;
    }
    bool isEmpty() const override { return false; }

private:
    std::map<std::string, QString> FTexts;
};

class TScopedCatalogue {
public:
    TScopedCatalogue(std::initializer_list<std::pair<const std::string, QString>> texts)
        : FCatalogue(std::map<std::string, QString>(texts))
    {
        QCoreApplication::installTranslator(&FCatalogue);
    }
    ~TScopedCatalogue() { QCoreApplication::removeTranslator(&FCatalogue); }
    TScopedCatalogue(const TScopedCatalogue&) = delete;
    TScopedCatalogue& operator=(const TScopedCatalogue&) = delete;

private:
    TTestCatalogue FCatalogue;
};
