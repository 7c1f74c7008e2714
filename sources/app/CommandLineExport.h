#pragma once
// `plexarapro --export OUT.ext [--scale S] MODEL.pxm`: writes the whole model in the kind of file
// OUT's extension names and ends, for scripts and batch work. `plexarapro --import IN --export
// OUT.ext` does the same with the ideas of a map (OPML, Markdown, mind map) in place of a model,
// so that `--export OUT.pxm` turns any importable file into a model file. It shows no window and touches no
// setting, recovery copy or file association; on failure it says why on standard error, in one
// line naming the file, and leaves no OUT behind.

#include <wx/cmdline.h>
#include <wx/string.h>

namespace CommandLineExport {

// What the command line asks for; `out` empty when it asks for no export.
struct Request {
    wxString out;
    // The model file to write out, or, with `imported` set, the map file whose ideas make it.
    wxString model;
    bool imported = false;
    double scale = 1.0;
};

// Adds the export's options to the program's command line.
void AddOptions(wxCmdLineParser& parser);
// Reads them back once parsed. False (with a message on standard error) when --export is given
// without exactly one model file (or --import and no model file), when --import comes without
// --export, or with a scale that is not above 0.
bool ReadOptions(const wxCmdLineParser& parser, Request& request);

// Does the export: the exit status of the program, 0 on success.
int Run(const Request& request);

}  // namespace CommandLineExport
