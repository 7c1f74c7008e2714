// File commands of the main window: new models and their numbers, open, templates, save, save as,
// quitting and closing with unsaved work, printing messages and page set-up.

#include "support/FrameFixture.h"
#include "support/ScratchFolder.h"

#include "commands/CommandIds.h"
#include "model/Shape.h"

#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/printdlg.h>

namespace {

// A folder of its own for each test, removed afterwards.
struct TempFolder : ScratchFolder {
    // A file name taken by a folder: writing to it fails whoever runs the test.
    wxString Blocked(const wxString& name) const {
        wxFileName::Mkdir(File(name));
        return File(name);
    }
};

const char* const emptyModel =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<PlexaraModel version=\"1.6.10\" zoom=\"1.000000\" scrollposV=\"0\" scrollposH=\"0\" "
    "solidColor=\"0\" defaultClusterShape=\"2\" lastnumber=\"0\"/>\n";

// Whether the model file reader takes `path`, asked of a canvas of its own.
bool Readable(wxWindow* parent, const wxString& path) {
    PlexaraCanvas* probe = new PlexaraCanvas(parent);
    const bool ok = probe->LoadModel(path, false);
    probe->Destroy();
    return ok;
}

// A model with one shape and unsaved changes.
void Modify(PlexaraCanvas* canvas) {
    canvas->AddRectangle(100, 100, 0);
    canvas->SetModified(true);
}

// A path that can never be written: its folder does not exist.
const wxString unwritable = "/nonexistent-plexara-folder/model.pxm";

// The writer tells the person itself when a save fails.
auto SaveErrorBox() {
    return wxExpectModal<wxMessageDialog>(wxID_OK).Optional();
}

}  // namespace

TEST_F(FrameTest, NewModelsAreNumberedAndOnlyTheFirstHasATooltip) {
    ASSERT_EQ(PageCount(), 1u);
    EXPECT_EQ(Caption(0), "Plexara Model  1");
    EXPECT_EQ(frame->notebook->GetPageToolTip(0), "New Plexara Model");

    RunCommand(ID_NEW);
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(1), "Plexara Model  2");
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    EXPECT_EQ(Canvas()->Mode(), ID_SELECTION);
    EXPECT_EQ(Canvas()->Host(), frame);
    EXPECT_TRUE(frame->notebook->GetPageToolTip(1).empty());

    // Opening a file takes no number.
    TempFolder folder;
    wxTEST_DIALOG(frame->OpenFile(folder.File("missing.pxm")),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
    EXPECT_EQ(Caption(2), "missing");
    RunCommand(ID_NEW);
    EXPECT_EQ(Caption(3), "Plexara Model  3");
}

TEST_F(FrameTest, OpenAsksForAModelAndNamesThePageAfterTheFile) {
    TempFolder folder;
    const wxString path = folder.Write("ideas.pxm", emptyModel);
    auto check = [](wxFileDialog* dialog) {
        EXPECT_EQ(dialog->GetMessage(), "Open a Plexara Model");
        EXPECT_EQ(dialog->GetWildcard(), "Plexara Model (*.pxm)|*.pxm");
        EXPECT_TRUE(dialog->HasFlag(wxFD_OPEN));
        EXPECT_TRUE(dialog->HasFlag(wxFD_FILE_MUST_EXIST));
    };
    wxTEST_DIALOG(RunCommand(ID_OPEN), ExpectFile(path, check));

    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(frame->notebook->GetSelection(), 1);
    EXPECT_EQ(Caption(1), "ideas");
    // The page keeps the file's name exactly when the file could be read.
    EXPECT_EQ(Page(1)->FileName(), Readable(frame->notebook, path) ? path : wxString());
    EXPECT_EQ(frame->modelCounter, 2);

    // Cancel opens nothing.
    wxTEST_DIALOG(RunCommand(ID_OPEN), ExpectFile(""));
    EXPECT_EQ(PageCount(), 2u);
}

TEST_F(FrameTest, OpeningAVanishedFileIsReportedAndOpensNothing) {
    LogCapture log;
    TempFolder folder;
    const wxString path = folder.Write("gone.pxm", emptyModel);
    wxTEST_DIALOG(RunCommand(ID_OPEN),
                  ExpectFile(path, nullptr, [&] { wxRemoveFile(path); }));
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Fichier introuvable : " + path));
}

TEST_F(FrameTest, AnUnreadableFileOpensAsANamelessModelThatSaveAsksAbout) {
    TempFolder folder;
    const wxString path = folder.Write("broken.pxm", "this is not a model");
    wxTEST_DIALOG(frame->OpenFile(path), wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(1), "broken");
    EXPECT_TRUE(Canvas()->FileName().empty());

    // Save must not replace the unreadable file: it asks for a name.
    Modify(Canvas());
    auto check = [](wxFileDialog* d) { EXPECT_EQ(d->GetMessage(), "Save the current model"); };
    wxTEST_DIALOG(RunCommand(ID_SAVE), ExpectFile("", check));
    EXPECT_TRUE(Canvas()->IsModified());
    wxFFile in(path);
    wxString text;
    in.ReadAll(&text);
    EXPECT_EQ(text, "this is not a model");
}

TEST_F(FrameTest, TemplatesOpenWithoutAFileName) {
    TempFolder folder;
    const wxString path = folder.Write("meeting.pxt", emptyModel);
    auto check = [](wxFileDialog* dialog) {
        EXPECT_EQ(dialog->GetMessage(), "Open a Plexara Template");
        EXPECT_EQ(dialog->GetWildcard(), "Plexara Template(*.pxt)|*.pxt");
        EXPECT_TRUE(dialog->HasFlag(wxFD_FILE_MUST_EXIST));
    };
    wxTEST_DIALOG(RunCommand(ID_OPEN_TEMPLATE), ExpectFile(path, check),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(Caption(1), "meeting");
    EXPECT_TRUE(Canvas()->FileName().empty());

    // Save asks for a new name instead of writing over the template.
    Modify(Canvas());
    wxTEST_DIALOG(RunCommand(ID_SAVE), ExpectFile(""));
    EXPECT_TRUE(Canvas()->IsModified());
}

TEST_F(FrameTest, SaveWritesToTheModelsFileWithoutAsking) {
    Modify(Canvas());
    Canvas()->SetFileName(unwritable);
    // No file dialog; the write fails and the model keeps its changes and its name.
    bool saved = true;
    wxTEST_DIALOG(saved = frame->OnSave(), SaveErrorBox());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Canvas()->IsModified());
    EXPECT_EQ(Canvas()->FileName(), unwritable);
    EXPECT_EQ(Caption(0), "Plexara Model  1");
}

TEST_F(FrameTest, SaveAsRenamesTheTabAndMovesTheNameOnlyWhenWritten) {
    TempFolder folder;
    const wxString path = folder.File("plan.pxm");
    Modify(Canvas());
    auto check = [](wxFileDialog* dialog) {
        EXPECT_EQ(dialog->GetMessage(), "Save the current model");
        EXPECT_EQ(dialog->GetWildcard(), "Plexara Model (*.pxm)|*.pxm");
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
        EXPECT_TRUE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
        EXPECT_TRUE(dialog->GetFilename().empty());
    };
    bool saved = false;
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(path, check), SaveErrorBox());
    EXPECT_EQ(saved, wxFileExists(path));
    EXPECT_EQ(Canvas()->FileName(), saved ? path : wxString());
    EXPECT_EQ(Canvas()->IsModified(), !saved);
    EXPECT_EQ(Caption(0), saved ? "plan" : "Plexara Model  1");

    // A failed write leaves everything as it was.
    Canvas()->SetFileName(path);
    Modify(Canvas());
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.Blocked("taken.pxm")),
                  SaveErrorBox());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Canvas()->IsModified());
    EXPECT_EQ(Canvas()->FileName(), path);
}

TEST_F(FrameTest, SaveAsWithoutAModelShowsTheDialogAndWritesNothing) {
    TempFolder folder;
    frame->notebook->DeleteAllPages();
    ASSERT_EQ(frame->SelectedCanvas(), nullptr);
    bool saved = true;
    wxTEST_DIALOG(saved = frame->OnSaveAs(), ExpectFile(folder.File("none.pxm")));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(wxFileExists(folder.File("none.pxm")));
    // Save itself needs a model and asks nothing.
    EXPECT_FALSE(frame->OnSave());
}

// ---------------------------------------------------------------------------------------------
// Closing with unsaved work

namespace {

auto Question(int answer) {
    return ExpectMessage("Do you want to save your modifications ?", "Model has changed", answer);
}

}  // namespace

TEST_F(FrameTest, QuitAsksAboutEveryModifiedModelAndCancelStops) {
    RunCommand(ID_NEW);
    RunCommand(ID_NEW);
    Modify(Page(0));
    Modify(Page(2));  // page 1 stays unchanged and is not asked about

    wxTEST_DIALOG(RunCommand(wxID_EXIT), Question(wxNO), Question(wxCANCEL));
    EXPECT_FALSE(Closing());
    EXPECT_TRUE(Page(0)->IsModified());
    EXPECT_TRUE(Page(2)->IsModified());
    // The model asked about last is the one shown.
    EXPECT_EQ(frame->notebook->GetSelection(), 2);

    wxTEST_DIALOG(RunCommand(wxID_EXIT), Question(wxNO), Question(wxNO));
    EXPECT_TRUE(Closing());
}

TEST_F(FrameTest, QuitStopsWhenTheSaveFails) {
    Modify(Canvas());
    Canvas()->SetFileName(unwritable);
    wxTEST_DIALOG(RunCommand(wxID_EXIT), Question(wxYES), SaveErrorBox());
    EXPECT_FALSE(Closing());
    EXPECT_TRUE(Canvas()->IsModified());

    // Yes on a model never saved, then Cancel in the file dialog, stops too.
    Canvas()->SetFileName(wxString());
    wxTEST_DIALOG(RunCommand(wxID_EXIT), Question(wxYES), ExpectFile(""));
    EXPECT_FALSE(Closing());
}

TEST_F(FrameTest, QuitWithNothingModifiedClosesAtOnce) {
    RunCommand(ID_NEW);
    RunCommand(wxID_EXIT);
    EXPECT_TRUE(Closing());
}

TEST_F(FrameTest, TheCloseBoxAsksAboutEveryModifiedModel) {
    RunCommand(ID_NEW);
    Modify(Page(0));
    Modify(Page(1));
    bool closed = true;
    wxTEST_DIALOG(closed = frame->Close(), Question(wxNO), Question(wxCANCEL));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(Closing());

    wxTEST_DIALOG(closed = frame->Close(), Question(wxNO), Question(wxNO));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Closing());
}

TEST_F(FrameTest, ClosingATabIsVetoedWhenThePersonCancels) {
    Modify(Canvas());
    auto closeTab = [this] {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, frame->notebook->GetId());
        event.SetSelection(0);
        event.SetEventObject(frame->notebook);
        frame->notebook->ProcessWindowEvent(event);
        return event.IsAllowed();
    };
    bool allowed = true;
    wxTEST_DIALOG(allowed = closeTab(), Question(wxCANCEL));
    EXPECT_FALSE(allowed);
    wxTEST_DIALOG(allowed = closeTab(), Question(wxNO));
    EXPECT_TRUE(allowed);
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST_F(FrameTest, PrintAndPreviewNeedSomethingToShow) {
    struct Case {
        int id;
        const char* noModel;
        const char* emptyModel;
    };
    const Case cases[] = {
        {wxID_PRINT, "No model to print", "Nothing to print !"},
        {wxID_PREVIEW, "No canvas to preview", "Nothing to preview !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        wxTEST_DIALOG(RunCommand(c.id), ExpectMessage(c.emptyModel, "Error", wxOK));
    }
    frame->notebook->DeleteAllPages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        wxTEST_DIALOG(RunCommand(c.id), ExpectMessage(c.noModel, "Error", wxOK));
    }
}

namespace {

// Answers the page set-up dialog with 20 mm margins on Letter paper.
class ExpectPageSetup : public wxExpectModalBase<wxPageSetupDialogBase, ExpectPageSetup> {
public:
    explicit ExpectPageSetup(int answer) : answer(answer) {}

protected:
    int OnInvoked(wxPageSetupDialogBase* dialog) const override {
        wxPageSetupDialogData& data = dialog->GetPageSetupDialogData();
        data.SetMarginTopLeft(wxPoint(20, 20));
        data.SetMarginBottomRight(wxPoint(20, 20));
        data.GetPrintData().SetPaperId(wxPAPER_LETTER);
        data.SetPaperId(wxPAPER_LETTER);
        return answer;
    }

private:
    int answer;
};

}  // namespace

TEST_F(FrameTest, PageSetupKeepsWhatTheDialogSays) {
    wxPrintData print;
    print.SetPaperId(wxPAPER_A4);
    print.SetOrientation(wxLANDSCAPE);
    wxPageSetupDialogData* setup = new wxPageSetupDialogData(print);
    setup->SetMarginTopLeft(wxPoint(15, 15));

    bool ok = true;
    wxTEST_DIALOG(ok = EditPageSetup(frame, setup, &print), ExpectPageSetup(wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(setup->GetMarginTopLeft(), wxPoint(15, 15));
    EXPECT_EQ(print.GetPaperId(), wxPAPER_A4);

    wxTEST_DIALOG(ok = EditPageSetup(frame, setup, &print), ExpectPageSetup(wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(setup->GetMarginTopLeft(), wxPoint(20, 20));
    EXPECT_EQ(print.GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(print.GetOrientation(), wxLANDSCAPE);
    delete setup;

    // Without settings yet, they are made.
    wxPageSetupDialogData* none = nullptr;
    wxTEST_DIALOG(EditPageSetup(frame, none, nullptr), ExpectPageSetup(wxID_OK));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetMarginTopLeft(), wxPoint(20, 20));
    delete none;

    // The command shows the same dialog.
    wxTEST_DIALOG(RunCommand(ID_PAGE_SETUP), ExpectPageSetup(wxID_CANCEL));
}

namespace {

// A one-page printout that draws a frame, standing in for the model's own.
class FramePrintout : public wxPrintout {
public:
    FramePrintout() : wxPrintout("test printout") {}
    bool OnPrintPage(int) override {
        if (wxDC* dc = GetDC())
            dc->DrawRectangle(10, 10, 100, 100);
        return true;
    }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *maxPage = *from = *to = 1;
    }
};

}  // namespace

TEST_F(FrameTest, PrintingShowsThePrintDialogAndACancelIsNoError) {
    // Cancelling the print dialog is not a printer error: nothing else is shown.
    wxTEST_DIALOG(frame->PrintModel(new FramePrintout()), wxExpectAny(wxID_CANCEL));
}

TEST_F(FrameTest, PreviewOpensAWindowSizedLikeTheModel) {
    // Within 1000 x 800 the preview takes the model window's size unchanged.
    Canvas()->SetClientSize(600, 400);
    const wxSize model = Canvas()->GetClientSize();
    ASSERT_TRUE(frame->PreviewModel(Canvas(), new FramePrintout(), new FramePrintout()));
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(window))
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Print Preview");
    EXPECT_EQ(preview->GetParent(), frame);
    // The window system may make it larger to hold the preview's own controls, never smaller.
    EXPECT_EQ(preview->GetMinSize(), model);
    EXPECT_GE(preview->GetClientSize().x, model.x);
    EXPECT_TRUE(preview->IsShown());
    preview->Close(true);
    wxTheApp->ProcessIdle();
}
