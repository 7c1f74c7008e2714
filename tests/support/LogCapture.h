/*
 * Becomes the active log target on construction and restores the one before it on destruction, so
 * captures nest when they end in reverse order. Both overridden logging paths append level and
 * text to `lines`, and Contains looks for an exact match of both.
 */
#pragma once
// Collects what the toolkit's log is given while it lives, instead of showing it.

#include <wx/log.h>

#include <utility>
#include <vector>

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
