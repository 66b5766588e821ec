// The main of the GUI benchmark programs that make no widgets of their own
// (they start the program as a process, or measure code below the widgets).
#include "bench_main.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
