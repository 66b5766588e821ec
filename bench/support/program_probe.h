#pragma once
// What a benchmark reads of a program it started, from outside: the marks
// the program writes when BRENLO_BENCH_MARKS names a file (a line
// "<name> <nanoseconds>" each) and its resident memory.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <vector>

namespace uProgramProbe {

// The times of every mark of that name written so far, in order.
inline std::vector<long long> MarkTimes(const QString& marksFile, const char* name)
{
    std::vector<long long> times;
    QFile file(marksFile);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2 && parts[0] == name)
                times.push_back(parts[1].toLongLong());
        }
    return times;
}

// The process's resident memory now, in MB; 0 when it cannot be read.
inline double ResidentMb(long long pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

} // namespace uProgramProbe
