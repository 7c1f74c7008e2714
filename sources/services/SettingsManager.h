#pragma once
// Where a person's choices live between runs: the toolkit's per-user configuration file for
// plain values, the secret store for the AI providers' keys.

#include "services/SecureKeyStore.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <initializer_list>
#include <memory>

class wxConfigBase;

class SettingsManager {
public:
    // `config` null: the per-user file of "PlexaraPro". `keyStore` null: the secret store.
    explicit SettingsManager(std::unique_ptr<wxConfigBase> config = nullptr,
                             std::unique_ptr<SecureKeyStore> keyStore = nullptr);
    ~SettingsManager();

    std::unique_ptr<wxConfigBase> config;
    std::unique_ptr<SecureKeyStore> keyStore;

    bool SaveApiKey(const wxString& name, const wxString& value);
    // The key from the secret store, else from the "API" group an older installation wrote.
    wxString LoadApiKey(const wxString& name);

    // A colour entry: `fallback` when absent, empty or not a colour.
    wxColour ReadColour(const wxString& key, const wxColour& fallback) const;
    void WriteColour(const wxString& key, const wxColour& colour);
    // An integer entry: `fallback` when absent or outside [low, high].
    long ReadInt(const wxString& key, long fallback, long low, long high) const;
    // An integer entry that must be one of `allowed`, else `fallback`.
    long ReadChoice(const wxString& key, long fallback, std::initializer_list<long> allowed) const;
};
