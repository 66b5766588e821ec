// brenlo-benchcheck: compares the medians of Google Benchmark JSON results
// with bench/targets.tsv; prints one line per target and exits non-zero
// when a target is missed or a listed benchmark did not run.
//
//   brenlo-benchcheck <targets.tsv> <results.json>...
#include "uBenchCheck.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: brenlo-benchcheck <targets.tsv> <results.json>...\n");
        return 2;
    }
    QFile targetsFile(QString::fromLocal8Bit(argv[1]));
    if (!targetsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    QStringList errors;
    const auto targets = uBenchCheck::ReadTargets(QString::fromUtf8(targetsFile.readAll()), errors);
    std::vector<QByteArray> results;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (file.open(QIODevice::ReadOnly))
            results.push_back(file.readAll());
    }
    int misses = 0;
    for (const QString& error : errors) {
        std::printf("%s\n", qPrintable(error));
        ++misses;
    }
    for (const auto& verdict : uBenchCheck::Check(targets, results)) {
        std::printf("%s\n", qPrintable(verdict.Line));
        misses += verdict.Miss ? 1 : 0;
    }
    std::printf("%d of %zu targets missed\n", misses, targets.size());
    return misses > 0 ? 1 : 0;
}
