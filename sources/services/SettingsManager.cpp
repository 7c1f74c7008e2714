#include "services/SettingsManager.h"

#include <wx/fileconf.h>
#include <wx/gdicmn.h>

#include <algorithm>

SettingsManager::SettingsManager(std::unique_ptr<wxConfigBase> cfg,
                                 std::unique_ptr<SecureKeyStore> keys)
    : config(cfg ? std::move(cfg) : std::make_unique<wxFileConfig>("PlexaraPro", wxEmptyString)),
      keyStore(keys ? std::move(keys) : std::make_unique<SecureKeyStore>("PlexaraPro")) {}

SettingsManager::~SettingsManager() = default;

bool SettingsManager::SaveApiKey(const wxString& name, const wxString& value) {
    return keyStore->SaveKey(name, value);
}

wxString SettingsManager::LoadApiKey(const wxString& name) {
    const wxString key = keyStore->LoadKey(name);
    if (!key.empty())
        return key;
    // Keys an earlier installation kept here are still read; nothing writes them any more.
    return config->Read(wxString::Format("/API/%s", name), wxString());
}

wxColour SettingsManager::ReadColour(const wxString& key, const wxColour& fallback) const {
    const wxString text = config->Read(key, wxString());
    if (text.empty())
        return fallback;
    // Names are written from the toolkit's colour database; the system's own parser gives some
    // of them other values ("medium orchid"), so the database is asked first.
    wxColour colour = wxTheColourDatabase->Find(text);
    if (!colour.IsOk() && !colour.Set(text))
        return fallback;
    return colour;
}

void SettingsManager::WriteColour(const wxString& key, const wxColour& colour) {
    config->Write(key, colour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX));
}

long SettingsManager::ReadInt(const wxString& key, long fallback, long low, long high) const {
    long value = fallback;
    if (!config->Read(key, &value, fallback))
        return fallback;
    // A hand-edited file must not give fonts of no size or giant ones.
    return value < low || value > high ? fallback : value;
}

long SettingsManager::ReadChoice(const wxString& key, long fallback,
                                 std::initializer_list<long> allowed) const {
    long value = fallback;
    if (!config->Read(key, &value, fallback))
        return fallback;
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end() ? value : fallback;
}
