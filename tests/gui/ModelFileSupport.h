#pragma once
// What the model file tests share: a canvas in a window of its own, a scratch folder, and a
// record of the message boxes shown.

#include "canvas/PlexaraCanvas.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace modelfile_test {

// Answers every modal dialog at once (OK) and keeps what each message box said, so that a test
// can check them all and no dialog ever waits on a person.
class DialogRecorder : public wxModalDialogHook {
public:
    struct Box {
        wxString message, caption;
        long style = 0;
    };
    std::vector<Box> boxes;

    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        Box box;
        if (auto* m = dynamic_cast<wxMessageDialog*>(dialog)) {
            box.message = m->GetMessage();
            box.caption = m->GetCaption();
            box.style = m->GetMessageDialogStyle();
        } else {
            box.message = "(dialog) " + dialog->GetTitle();
        }
        boxes.push_back(box);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

inline std::string ReadBytes(const wxString& path) {
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(static_cast<const char*>(path.fn_str()), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline wxString Fixture(const char* name) {
    return wxString(PLEXARA_FIXTURES) + "/" + name;
}

// A canvas in its own window, a scratch folder removed afterwards, and toolkit assertions turned
// into test failures instead of dialogs.
class CanvasTest : public ::testing::Test {
protected:
    wxFrame* window = nullptr;
    PlexaraCanvas* canvas = nullptr;
    wxString dir;

    void SetUp() override {
        previousAssertHandler = wxSetAssertHandler(&CanvasTest::OnAssert);
        window = new wxFrame(nullptr, wxID_ANY, "model file test");
        canvas = NewCanvas();
        char templ[] = "/tmp/plexara-modelfile-XXXXXX";
        const char* made = mkdtemp(templ);
        ASSERT_NE(made, nullptr);
        dir = made;
    }

    void TearDown() override {
        delete window;
        if (!dir.empty())
            wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        wxSetAssertHandler(previousAssertHandler);
    }

    PlexaraCanvas* NewCanvas() {
        auto* c = new PlexaraCanvas(window);
        c->ApplyDefaults();
        return c;
    }

    wxString Path(const char* name) const { return dir + "/" + name; }

    // The entries of the scratch folder, hidden ones included.
    std::vector<wxString> FilesInDir() const {
        std::vector<wxString> names;
        wxDir d(dir);
        wxString name;
        for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
             more; more = d.GetNext(&name))
            names.push_back(name);
        return names;
    }

private:
    static void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
        ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " at "
                      << file << ":" << line;
    }
    wxAssertHandler_t previousAssertHandler = nullptr;
};

}  // namespace modelfile_test
