#pragma once
// The dialogs a test expects, for wxTEST_DIALOG: each one is checked and answered as a person
// would; a dialog expected and not shown, or shown and not expected, is a fault
// (support/Faults.h).

#include "support/Faults.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <functional>

// Reports dialog surprises as faults and never lets a dialog wait for a person.
class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ReportFault(message.utf8_string()); }
};
#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

// A message box with this text and caption, answered with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& text, const wxString& caption, int answer = wxOK)
        : text(text), caption(caption), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), text);
        EXPECT_EQ(dialog->GetCaption(), caption);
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

// The question for a new cluster's title, asked with an empty answer: answered with `title` and
// the button `id`.
class AnswerTitle : public wxExpectModalBase<wxTextEntryDialog, AnswerTitle> {
public:
    explicit AnswerTitle(const wxString& title, int id = wxID_OK) : title(title), id(id) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "Cluster Title");
        EXPECT_TRUE(dialog->GetValue().empty());
        dialog->SetValue(title);
        return id;
    }

private:
    wxString title;
    int id;
};
