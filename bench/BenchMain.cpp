// Benchmarks run inside a toolkit application, as the program does, so that fonts, device
// contexts and windows are real.

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    benchmark::RunSpecifiedBenchmarks();
    wxEntryCleanup();
    return 0;
}
