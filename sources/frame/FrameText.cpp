// Ideas by hand and through plain text: brainstorming into a model, a new model filled with
// shapes, a text file imported as shapes, and a model saved as an indented outline.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/AddShapesDlg.h"
#include "dialogs/BrainstormingDlg.h"
#include "dialogs/ChooseShapeDlg.h"
#include "dialogs/SaveFileDlg.h"
#include "commands/CommandIds.h"
#include "model/ShapeBands.h"
#include "model/TextFiles.h"
#include "services/BoundedRead.h"
#include "services/SafeFile.h"
#include "services/TextClean.h"
#include "model/Cluster.h"

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textbuf.h>

#include <array>
#include <memory>
#include <string>

// ---------------------------------------------------------------------------------------------
// Brainstorming

void PlexaraFrame::OnBrainstormingMode() {
    PlexaraCanvas* canvas = ModelForCommand();
    // The ideas go to an empty model; a model already holding shapes keeps them apart.
    if (!canvas || !canvas->Shapes().empty() || !canvas->Clusters().empty()) {
        PlexaraCanvas* before = canvas;
        OnNewCommand();
        canvas = ModelForCommand();
        // No new model could be made: the ideas go nowhere rather than into the full one.
        if (canvas == before)
            canvas = nullptr;
    }
    BrainstormingDlg dialog(this);
    dialog.canvas = canvas;
    dialog.clusterShape = preferences.newObjects.clusterShape;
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
    // Read first: a file that can never be imported gets no page.
    std::string bytes;
    const ImportRead read = ReadImportFile(path, bytes);
    if (read == ImportRead::NotAFile) {
        wxMessageBox(wxString::Format("%s is not a file that can be imported.", path), "Message",
                     wxOK | wxICON_INFORMATION);
        return;
    }
    if (read == ImportRead::TooLarge) {
        wxMessageBox(wxString::Format("%s is too large to import: the limit is %zu MiB.", path,
                                      maxImportBytes >> 20),
                     "Message", wxOK | wxICON_INFORMATION);
        return;
    }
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

    if (read != ImportRead::Read) {
        wxMessageBox("Failed opening file", "Message", wxOK | wxICON_INFORMATION);
        return;
    }
    // Cleaned once here: what the shapes show is what the model file keeps.
    const std::vector<OutlineEntry> outline =
        ReadOutline(SplitLines(CleanText(DecodeText(bytes.data(), bytes.size()))));
    std::string().swap(bytes);
    // One edit: one step back empties the new model again. Runs of free shapes go in together,
    // so that a long list is placed in one pass.
    canvas->Edit([&] {
        wxArrayString loose;
        auto placeLoose = [&] {
            canvas->AddShapesFromTexts(loose, kind, false);
            loose.clear();
        };
        for (const OutlineEntry& entry : outline) {
            if (entry.members.empty()) {
                loose.Add(entry.text);
                continue;
            }
            placeLoose();
            canvas->ClearSelection();
            canvas->AddShapesFromTexts(entry.members, kind, true);
            if (Cluster* cluster = canvas->GroupSelection(preferences.newObjects.clusterShape)) {
                cluster->text = entry.text;
                // Room for the title above the members.
                cluster->rect.y -= 20;
            } else {
                canvas->ClearSelection();
                loose.Add(entry.text);
            }
        }
        placeLoose();
    });
}

// ---------------------------------------------------------------------------------------------
// Text export

void PlexaraFrame::OnSaveAsText() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    if (canvas->Shapes().empty() && canvas->Clusters().empty()) {
        wxMessageBox("Nothing to write", "Error", wxOK | wxICON_ERROR);
        return;
    }
    const wxString path = AskSavePath(this, "Save the current model as a text file", "",
                                      "Text files (*.txt)|*.txt", "txt");
    if (path.empty())
        return;

    const std::string bytes =
        EncodeUtf8(ModelOutline(canvas->Shapes(), canvas->Clusters(), wxTextBuffer::GetEOL()));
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
