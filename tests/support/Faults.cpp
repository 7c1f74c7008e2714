/*
 * Keeps one process-wide handler for ReportFault to call, and points the toolkit's assertion
 * handler at ReportFault as well.
 */
#include "support/Faults.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(const std::string&)>& Report() {
    // It is built on first use inside the function, so it exists even for a fault raised before
    // other statics are initialised.
    static std::function<void(const std::string&)> report;
    return report;
}

}  // namespace

void SetFaultReport(std::function<void(const std::string&)> report) {
    Report() = std::move(report);
}

void ReportFault(const std::string& fault) {
    if (Report()) {
        Report()(fault);
        return;
    }
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

void ReportToolkitAsserts() {
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ReportFault(wxString::Format("toolkit assertion %s %s in %s at %s:%d", cond, msg, func,
                                     file, line)
                        .utf8_string());
    });
}
