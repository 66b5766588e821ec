// The main of the GUI benchmark programs that make widgets: the offscreen
// platform, so that no display is needed and every run paints alike.
#include "bench_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
