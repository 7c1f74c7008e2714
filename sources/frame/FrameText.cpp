// Ideas by hand and through plain text: brainstorming into a model, a new model filled with
// shapes, a text file imported as shapes, and a model saved as an indented outline.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/AddShapesDlg.h"
#include "dialogs/BrainstormingDlg.h"
#include "dialogs/ChooseShapeDlg.h"
#include "dialogs/SaveFileDlg.h"
#include "frame/CommandIds.h"
#include "frame/ShapeBands.h"
#include "frame/TextFiles.h"
#include "services/SafeFile.h"

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textbuf.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The whole file, or false when it cannot be opened or read. Quiet: the caller tells the person.
bool ReadWholeFile(const wxString& path, std::string& bytes) {
    const wxScopedCharBuffer name = path.fn_str();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.data(), "rb"),
                                                         &std::fclose);
    if (!file)
        return false;
    bytes.clear();
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, got);
    return !std::ferror(file.get());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Brainstorming

void PlexaraFrame::OnBrainstormingMode() {
    PlexaraCanvas* canvas = ModelForCommand();
    // The ideas go to an empty model; a model already holding shapes keeps them apart.
    if (!canvas || !canvas->shapes.empty() || !canvas->clusters.empty()) {
        PlexaraCanvas* before = canvas;
        OnNewCommand();
        canvas = ModelForCommand();
        // No new model could be made: the ideas go nowhere rather than into the full one.
        if (canvas == before)
            canvas = nullptr;
    }
    BrainstormingDlg dialog(this);
    dialog.canvas = canvas;
    dialog.clusterShape = clusterShape;
    dialog.ShowModal();
    if (canvas)
        canvas->SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// New model with shapes

void PlexaraFrame::OnNewWithShapes() {
    std::array<int, 5> counts{};
    {
        AddShapesDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        counts = dialog.Counts();
    }
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas)
        return;
    // The page shows once its shapes are in place.
    notebook->AddPage(
        canvas, NextModelCaption(), false,
        wxArtProvider::GetBitmapBundle(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
    const std::vector<BandShape> placed = LayOutBands(counts, [this](int v) { return FromDIP(v); });
    // One edit: one step back empties the new model again. A model given no shapes stays
    // unchanged.
    if (!placed.empty())
        canvas->Edit([&] {
            for (const BandShape& b : placed) {
                switch (b.kind) {
                    case 1: canvas->AddHexagon(b.origin.x, b.origin.y); break;
                    case 2: canvas->AddFlatHexagon(b.origin.x, b.origin.y); break;
                    case 3: canvas->AddRectangle(b.origin.x, b.origin.y, 0); break;
                    case 4: canvas->AddRectangle(b.origin.x, b.origin.y, 2); break;
                    default: canvas->AddCircle(b.origin.x, b.origin.y); break;
                }
            }
        });
    const int index = notebook->GetPageIndex(canvas);
    if (index != wxNOT_FOUND)
        notebook->SetSelection(index);
    canvas->SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// Text import

void PlexaraFrame::OnImportText() {
    wxFileDialog dialog(this, "Open a text file", "", "", "Text files (*.txt)|*.txt",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    const wxString path = dialog.GetPath();
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas)
        return;
    AddModelPage(canvas, wxFileName(path).GetName());

    // Without an answer the lines become pointy hexagons.
    int kind = 1;
    {
        ChooseShapeDlg choose(this, "Choose a shapes :");
        choose.choice = 0;
        if (choose.ShowModal() == wxID_OK && choose.choice >= 1 && choose.choice <= 5)
            kind = choose.choice;
    }

    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        wxMessageBox("Failed opening file", "Message", wxOK | wxICON_INFORMATION);
        return;
    }
    canvas->AddShapesFromTexts(SplitLines(DecodeText(bytes.data(), bytes.size())), kind, false);
}

// ---------------------------------------------------------------------------------------------
// Text export

void PlexaraFrame::OnSaveAsText() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    if (canvas->shapes.empty() && canvas->clusters.empty()) {
        wxMessageBox("Nothing to write", "Error", wxOK | wxICON_ERROR);
        return;
    }
    const wxString path = AskSavePath(this, "Save the current model as a text file", "",
                                      "Text files (*.txt)|*.txt", "txt");
    if (path.empty())
        return;

    const std::string bytes =
        EncodeUtf8(ModelOutline(canvas->shapes, canvas->clusters, wxTextBuffer::GetEOL()));
    // The file is replaced whole or not at all: a failed export leaves the old one as it was.
    bool created = false;
    wxString error;
    const bool written = SafeFile::Write(
        path,
        [&](wxOutputStream& out) {
            created = true;
            out.Write(bytes.data(), bytes.size());
            return out.LastWrite() == bytes.size();
        },
        &error);
    if (!written) {
        wxLogDebug("Text export to %s: %s", path, error);
        wxMessageBox(
            created ? "Failed to write to the text file" : "Failed to create the text file",
            "Error", wxOK | wxICON_ERROR);
    }
}
