#pragma once
// The one main of the GUI benchmark programs: gui_main.cpp makes a
// QApplication on the offscreen platform, core_main.cpp a QCoreApplication
// for the programs that measure the program as a process or need no
// widgets. Either then runs the program's set-up steps and its benchmarks.
#include <functional>

// A program's own set-up, run once the application object exists and before
// the benchmarks are read (for example the element classes' property sets,
// or benchmarks registered per element class). At namespace scope:
//   const TBenchSetUp setUp{[] { ... }};
class TBenchSetUp {
public:
    explicit TBenchSetUp(std::function<void()> step);
};

// Runs the set-up steps in the order they were declared, then the
// benchmarks the command line selects; the program's exit code.
int RunBenchmarks(int argc, char** argv);
