/*
 * Runs an export from the command line with no shown window. AddOptions declares --export, --scale
 * and --import, and ReadOptions checks how they combine and fills a Request. Run loads the model
 * file, or imports a map, into a canvas on a hidden frame and writes OUT by its extension. A pxm
 * goes out as a model file, the map formats through ExportMapFile, and anything else through the
 * canvas's own export. Every failure prints one line on standard error and gives exit status 1.
 */
#include "app/CommandLineExport.h"

#include "canvas/MapFiles.h"
#include "model/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "services/SafeFile.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <memory>

namespace CommandLineExport {

namespace {

// Always returns 1: Run returns it as the exit status, and ReadOptions turns it into false with ==
// 0.
int Fail(const wxString& message) {
    std::fprintf(stderr, "plexarapro: %s\n", static_cast<const char*>(message.utf8_str()));
    return 1;
}

// Pictures and documents, the maps, and the model file itself.
const std::vector<wxString>& Extensions() {
    // Built once on first use: the canvas's export extensions followed by the five map and model
    // ones.
    static const std::vector<wxString> all = [] {
        std::vector<wxString> list = PlexaraCanvas::ExportExtensions();
        for (const char* e : {"opml", "md", "markdown", "mm", "pxm"})
            list.push_back(e);
        return list;
    }();
    return all;
}

// Joins with ", " for help and error text: {"opml", "md"} gives "opml, md".
wxString KnownExtensions() {
    wxString list;
    for (const wxString& e : Extensions())
        list += (list.empty() ? "" : ", ") + e;
    return list;
}

// The model as its own file, refused like a save when the reader could not take it back.
bool WriteModelFile(PlexaraCanvas& canvas, const wxString& out, wxString& error) {
    // TooLargeToRead gives a message only when the reader could not take the text back. In that
    // case nothing is written and that message becomes the error.
    const std::string text = canvas.FileText();
    error = TooLargeToRead(text);
    return error.empty() && SafeFile::Write(out, text.data(), text.size(), &error);
}

}  // namespace

void AddOptions(wxCmdLineParser& parser) {
    parser.AddLongOption("export",
                         "write the model to OUT and exit, in the format of OUT's extension (" +
                             KnownExtensions() + ")",
                         wxCMD_LINE_VAL_STRING);
    parser.AddLongOption("scale", "with --export: size of pictures, 1 for 100 % (default 1)",
                         wxCMD_LINE_VAL_DOUBLE);
    parser.AddLongOption("import",
                         "with --export: make the model from the map IN (opml, md, markdown, mm) "
                         "instead of a model file",
                         wxCMD_LINE_VAL_STRING);
}

// Without --export nothing is filled in, and true means no export was asked for; --scale or
// --import alone is an error. With --import the map is the source and no positional file is
// allowed. Without it, exactly one model file is needed.
bool ReadOptions(const wxCmdLineParser& parser, Request& request) {
    wxString out, in;
    const bool importing = parser.Found("import", &in);
    if (!parser.Found("export", &out)) {
        if (parser.Found("scale"))
            return Fail("--scale goes with --export") == 0;
        if (importing)
            return Fail("--import goes with --export") == 0;
        return true;
    }
    if (out.empty())
        return Fail("--export needs the file to write") == 0;
    if (importing && (in.empty() || parser.GetParamCount() != 0))
        return Fail("--import needs one map file and no model file") == 0;
    if (!importing && parser.GetParamCount() != 1)
        return Fail("--export needs exactly one model file") == 0;
    double scale = 1.0;
    // !(scale > 0) refuses NaN as well as 0 and negative values.
    if (parser.Found("scale", &scale) && !(scale > 0))
        return Fail(wxString::Format("--scale must be above 0, not %g", scale)) == 0;
    request.out = out;
    request.model = importing ? in : parser.GetParam(0);
    request.imported = importing;
    request.scale = scale;
    return true;
}

int Run(const Request& request) {
    // The toolkit's own complaints would open message boxes: one line on standard error instead.
    wxLogNull quiet;
    const wxString out = request.out;
    // Lowercased, so OUT.PXM is matched as pxm.
    const wxString extension = wxFileName(out).GetExt().Lower();
    bool known = false;
    for (const wxString& e : Extensions())
        known = known || e == extension;
    if (!known)
        return Fail(wxString::Format("cannot export to %s: unknown format \"%s\" (use %s)", out,
                                     extension, KnownExtensions()));
    // Checked before any window is made, so a missing input fails without starting toolkit work.
    if (!wxFileName::FileExists(request.model))
        return Fail(wxString::Format("cannot export %s: no such file", request.model));

    wxInitAllImageHandlers();
    // The model lives on a canvas in a window that is never shown.
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "PlexaraPro export");
    // Destroys the hidden frame and the canvas in it on every return below, failures included.
    struct Closer {
        wxFrame* w;
        ~Closer() { w->Destroy(); }
    } closer{window};
    PlexaraCanvas* canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    wxString error;
    if (request.imported ? !ImportMapFile(request.model, *canvas, error)
                         : !canvas->LoadModel(request.model, false, &error))
        return Fail(wxString::Format("cannot export %s: %s", request.model, error));
    bool written;
    if (extension == "pxm")
        written = WriteModelFile(*canvas, out, error);
    else if (MapFormatOf(out) != MapFormat::None)
        written = ExportMapFile(*canvas, out, error);
    else
        written = canvas->ExportModel(out, request.scale, false, &error);
    if (!written) {
        // An error may span lines; spaces keep it on the single line Fail prints.
        error.Replace("\n", " ");
        return Fail(wxString::Format("cannot export to %s: %s", out, error));
    }
    return 0;
}

}  // namespace CommandLineExport
