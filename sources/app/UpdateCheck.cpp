/*
 * Asks the update site whether a newer version exists and acts on the answer. CheckForUpdates
 * reads the site from the "updatesite" setting and starts a GET for the update document under a
 * fresh request id. It binds a FetchUpdateInfo carrying that id, so the handler reads only its own
 * request's events. The handler parses the body with ReadUpdateDocument and passes a readable
 * version to ProcessUpdateInfo, which compares it with the running version and offers to open the
 * download page. Network and document failures end as log warnings; only an interactive check
 * reports "up to date" or "no site".
 */
#include "app/UpdateCheck.h"

#include "app/PlexaraApp.h"
#include "services/ExternalOpen.h"
#include "services/NetAddress.h"
#include "services/Version.h"
#include "services/WebRequest.h"

#include <wx/config.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

// Each check takes the pre-incremented value, so two checks in flight never share an id.
int PlexaraApp::updateRequestCounter = 6089;

const char* const kInvalidUpdateDocument =
    "The update site's document is not valid: its version is not made of digits and dots.";

wxString UpdateSite() {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return wxString();
    // An absent setting reads as empty, and CheckForUpdates then stops before building any
    // request.
    wxString site = config->Read("updatesite", "");
    site.Trim(true).Trim(false);
    // Every trailing slash goes, so appending "/plexaraproupdatewin.xml" never yields a double
    // slash.
    while (site.EndsWith("/"))
        site.RemoveLast();
    return site;
}

bool IsUsableUpdateSite(const wxString& site) {
    return NetAddress::IsSecureOrLoopback(site);
}

UpdateDocument ReadUpdateDocument(const std::string& body, wxString& latest, wxString& url) {
    wxMemoryInputStream stream(body.data(), body.size());
    wxXmlDocument document;
    {
        // The toolkit would show its own parser message; the warning of the caller says it.
        wxLogNull quiet;
        if (!document.Load(stream, "UTF-8"))
            return UpdateDocument::NotXml;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root)
        return UpdateDocument::NoRoot;
    // Cleared only once the XML parsed, so on NotXml or NoRoot the caller's strings are left
    // untouched.
    latest.clear();
    url.clear();
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName().IsSameAs("latest_version", false))
            latest = child->GetNodeContent();
        else if (child->GetName().IsSameAs("download_url", false))
            url = child->GetNodeContent();
    }
    latest.Trim(true).Trim(false);
    url.Trim(true).Trim(false);
    // An empty version (no "latest_version" element) is still Read; only a present, malformed one
    // is rejected.
    if (!latest.empty() && !Version::IsWellFormed(latest)) {
        latest.clear();
        url.clear();
        return UpdateDocument::NotValid;
    }
    return UpdateDocument::Read;
}

void FetchUpdateInfo::operator()(WebRequestEvent& event) const {
    // Each check binds its own handler on the app; Skip lets another check's handler see this
    // event.
    if (event.GetId() != requestId) {
        event.Skip();
        return;
    }
    switch (event.GetState()) {
        case WebRequestEvent::State_Completed: {
            const WebResponse& response = event.GetResponse();
            // Only status 200 is read; any other code is a warning even for an interactive check,
            // which then shows no dialog.
            if (response.GetStatus() != 200) {
                wxLogWarning("Error HTTP: %d", response.GetStatus());
                return;
            }
            wxString latest, url;
            switch (ReadUpdateDocument(response.GetBody(), latest, url)) {
                case UpdateDocument::NotXml:
                    wxLogWarning("FetchUpdateInfo: XML parsing failure");
                    return;
                case UpdateDocument::NotValid: wxLogWarning("%s", kInvalidUpdateDocument); return;
                // A document with no root element is dropped without a warning.
                case UpdateDocument::NoRoot: return;
                case UpdateDocument::Read: app->ProcessUpdateInfo(latest, url, interactive); return;
            }
            return;
        }
        // A 401 from the update site is a failed answer like any other status of 400 or more.
        case WebRequestEvent::State_Failed:
        case WebRequestEvent::State_Unauthorized:
            wxLogWarning("Update request failed : %s", event.GetErrorDescription());
            return;
        case WebRequestEvent::State_Cancelled: wxLogWarning("Request cancelled."); return;
        default: return;
    }
}

void PlexaraApp::CheckForUpdates(bool interactive) {
    const wxString site = UpdateSite();
    if (site.empty()) {
        if (interactive)
            wxMessageBox("No update site is configured.", "Update",
                         wxOK | wxICON_INFORMATION | wxCENTRE);
        return;
    }
    const int id = ++updateRequestCounter;
    WebRequest request;
    // A rejected site leaves the request default-built, so IsOk fails below and the check ends
    // with an error after the warning.
    if (IsUsableUpdateSite(site))
        request = WebRequest(site + "/plexaraproupdatewin.xml", this, id);
    else
        wxLogWarning("The update site must be an https address.");
    if (!request.IsOk()) {
        wxLogError("Unable to create the update query.");
        return;
    }
    // These three headers ask every cache on the way for a fresh copy, so a newly published
    // version is seen at once.
    request.SetHeader("Cache-Control", "no-cache, no-store, must-revalidate");
    request.SetHeader("Pragma", "no-cache");
    request.SetHeader("Expires", "0");
    request.SetMethod("GET");
    request.SetMaxBodySize(updateDocumentLimit);
    // A redirect is held to the rule of the first address, at every hop.
    request.SetRedirects(WebRequest::Redirects::SecureOrLoopback);
    // The handler is bound before Start so that no state event of this request can arrive
    // unhandled.
    Bind(EVT_WEBREQUEST_STATE, FetchUpdateInfo{this, id, interactive}, id);
    request.Start();
}

void PlexaraApp::ProcessUpdateInfo(const wxString& latest, const wxString& url, bool interactive) {
    latestVersion = wxString(latest).Trim(true).Trim(false);
    downloadUrl = wxString(url).Trim(true).Trim(false);
    // An equal or older announced version ends here; the person hears of it only on an interactive
    // check.
    if (!Version::IsNewer(currentVersion, latestVersion)) {
        if (interactive)
            wxMessageBox("The application is up to date.", "Update",
                         wxOK | wxICON_INFORMATION | wxCENTRE);
        return;
    }
    // The address comes from the network: only a web page over https goes to the browser.
    if (!ExternalOpen::IsSecureWebAddress(downloadUrl)) {
        wxLogWarning("The update site announced a download address that is not https: ignored.");
        return;
    }
    const int answer = wxMessageBox(
        wxString::Format("A new version  (%s) is available.\nWould you like to download it ?",
                         latestVersion),
        "New version available", wxYES_NO | wxICON_INFORMATION);
    // A "No" answer or a failure to open the browser ends quietly; the closing message follows
    // only once the page was handed to the browser.
    if (answer != wxYES || !ExternalOpen::OpenSecureWebAddress(downloadUrl))
        return;
    wxMessageBox(wxString::Format("The new version has been downloaded. : %s -> %s\nYou can now "
                                  "install it. \nYou will need to log out of your current "
                                  "session.",
                                  currentVersion, latestVersion),
                 "New version download", wxOK | wxICON_INFORMATION);
}
