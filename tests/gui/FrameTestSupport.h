#pragma once
// What the main-window tests share: a frame built as the program builds it, modal dialogs
// answered by expectations (an unexpected one fails the test instead of waiting on a person),
// and the toolkit's log captured.

#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

// Reports dialog surprises to GoogleTest and never lets a dialog wait for a person.
class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};
#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

// A message box with this text and caption, answered with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& text, const wxString& caption, int answer)
        : text(text), caption(caption), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), text);
        EXPECT_EQ(dialog->GetTitle(), caption);
        switch (answer) {
            case wxYES: return wxID_YES;
            case wxNO: return wxID_NO;
            case wxCANCEL: return wxID_CANCEL;
            case wxOK: return wxID_OK;
            default: return answer;
        }
    }
    wxString GetDefaultDescription() const override { return "message box \"" + text + "\""; }

private:
    wxString text, caption;
    int answer;
};

// A file dialog: `check` looks at it, then it answers `path` (or Cancel when path is empty).
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    explicit ExpectFile(const wxString& path, std::function<void(wxFileDialog*)> check = nullptr,
                        std::function<void()> chosen = nullptr)
        : path(path), check(std::move(check)), chosen(std::move(chosen)) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        if (check)
            check(dialog);
        if (path.empty())
            return wxID_CANCEL;
        dialog->SetPath(path);
        // The native chooser takes the path in once it has read the folder.
        const wxLongLong until = wxGetLocalTimeMillis() + 3000;
        while (dialog->GetPath() != path && wxGetLocalTimeMillis() < until) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        EXPECT_EQ(dialog->GetPath(), path);
        if (chosen)
            chosen();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "file dialog for \"" + path + "\""; }

private:
    wxString path;
    std::function<void(wxFileDialog*)> check;
    std::function<void()> chosen;
};

// One of our dialogs whose OK button runs its `OnOK` handler: `fill` looks at it and changes it,
// then OK is pressed as the button does it, or the dialog ends with `answer`.
template <class Dlg>
class Confirm : public wxExpectModalBase<Dlg, Confirm<Dlg>> {
public:
    explicit Confirm(std::function<void(Dlg*)> fill, int answer = wxID_OK)
        : fill(std::move(fill)), answer(answer) {}

protected:
    int OnInvoked(Dlg* dialog) const override {
        if (fill)
            fill(dialog);
        if (answer == wxID_OK) {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            dialog->OnOK(ok);
        }
        return answer;
    }

private:
    std::function<void(Dlg*)> fill;
    int answer;
};

// The cluster title question, answered with `title` and OK.
class AnswerTitle : public wxExpectModalBase<wxTextEntryDialog, AnswerTitle> {
public:
    explicit AnswerTitle(const wxString& title) : title(title) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "Cluster Title");
        dialog->SetValue(title);
        return wxID_OK;
    }

private:
    wxString title;
};

// Any dialog shown outside wxTEST_DIALOG fails the test and is cancelled.
class NoDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        const wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog);
        ADD_FAILURE() << "unexpected dialog: "
                      << (box ? box->GetMessage() : dialog->GetTitle()).utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Collects what is logged while it lives.
class LogCapture : public wxLog {
public:
    LogCapture() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(previous); }

    std::vector<std::pair<wxLogLevel, wxString>> lines;

    bool Contains(wxLogLevel level, const wxString& text) const {
        for (const auto& line : lines)
            if (line.first == level && line.second == text)
                return true;
        return false;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        lines.emplace_back(level, text);
    }
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        lines.emplace_back(level, text);
    }

private:
    wxLog* previous;
};

// A failed toolkit check fails the test instead of showing a dialog nobody answers.
inline void FailOnToolkitAsserts() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond << " " << msg << " in " << func << " at " << file
                      << ":" << line;
    });
}

// A main window as the program builds it, destroyed after the test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        hook.Register();
        frame = new PlexaraFrame();
        frame->SetOpenUrl([this](const wxString& url) {
            openedUrls.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        if (frame && !Closing()) {
            // Nothing may ask anything while the window goes.
            for (size_t i = 0; i < frame->notebook->GetPageCount(); ++i)
                if (auto* c = dynamic_cast<PlexaraCanvas*>(frame->notebook->GetPage(i)))
                    c->SetModified(false);
            delete frame;
        }
        wxTheApp->ProcessIdle();
        hook.Unregister();
    }

    // The window has been told to go and goes at the next idle time.
    bool Closing() const { return wxTheApp->IsScheduledForDestruction(frame); }
    PlexaraCanvas* Canvas() const { return frame->SelectedCanvas(); }
    PlexaraCanvas* Page(size_t i) const {
        return dynamic_cast<PlexaraCanvas*>(frame->notebook->GetPage(i));
    }
    size_t PageCount() const { return frame->notebook->GetPageCount(); }
    wxString Caption(size_t i) const { return frame->notebook->GetPageText(i); }

    PlexaraFrame* frame = nullptr;
    NoDialogHook hook;
    std::vector<wxString> openedUrls;
};
