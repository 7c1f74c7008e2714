// Runs the benchmarks inside a toolkit application without a main window, as the tests do, so
// that fonts, colours and windows work as in the program. A toolkit assertion or a dialog stops
// the program: a benchmark never waits on a person, and its figures would mean nothing.

#include "support/DialogGuard.h"
#include "support/ToolkitStart.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!StartToolkit(argv))
        return 2;
    {
        const DialogGuard dialogs;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    StopToolkit();
    return 0;
}
