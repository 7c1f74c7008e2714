#pragma once
// The AI providers' keys, kept in the desktop's secret store (the freedesktop Secret Service:
// GNOME Keyring, KWallet) and never anywhere in the clear. One secret per key, found by the
// attribute `target` = "<service>:<key name>".

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class SecureKeyStore {
public:
    // Where secrets really go. The default talks to the Secret Service; tests put their own.
    struct Backend {
        virtual ~Backend() = default;
        // True when the secret was stored under `target`.
        virtual bool Store(const wxString& target, const wxString& secret) = 0;
        // The secret stored under `target`: empty when there is none; nothing at all when the
        // store could not be asked.
        virtual std::optional<wxString> Lookup(const wxString& target) = 0;
    };

    explicit SecureKeyStore(const wxString& service = "PlexaraPro",
                            std::shared_ptr<Backend> backend = nullptr);

    wxString service;

    bool SaveKey(const wxString& name, const wxString& secret);
    // Empty when there is no such key, or when the store does not answer.
    wxString LoadKey(const wxString& name);

    // Whether the store answered so far. Once it has not (missing, locked, too slow), the
    // program stops asking it for the rest of the run, so that start and exit stay quick.
    bool Available() const;

    // How long one question to the store may take.
    static std::chrono::milliseconds timeout;
    // Forgets that the store did not answer (a new run, as far as the store is concerned).
    static void ResetAvailability();

    static std::shared_ptr<Backend> SecretServiceBackend();

private:
    std::shared_ptr<Backend> backend;
};
