/*
 * Stores and reads API keys through libsecret, with a time limit on each question and one switch
 * that stops all further questions once the store has failed to answer. SaveKey and LoadKey build
 * the attribute value "<service>:<name>" and copy it, with the backend's shared pointer, into a
 * closure. Bounded runs that closure on a detached thread and waits at most
 * SecureKeyStore::timeout for it. A timeout, a store that answered false, or a lookup that could
 * not ask each set storeAnswers to false. From then on Bounded returns nothing at once, until
 * ResetAvailability sets the switch back; every SecureKeyStore shares it.
 */
#include "services/SecureKeyStore.h"

#include <libsecret/secret.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Once this is false, Bounded returns nothing without starting a thread, for every instance alike.
std::atomic<bool> storeAnswers{true};

// A function-local static: built once on first use, and its address stays valid for every
// libsecret call. Only the `target` attribute is declared, and SECRET_SCHEMA_DONT_MATCH_NAME makes
// lookups match on that attribute alone, whatever schema stored the item.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.plexarapro.ApiKey",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

class FreedesktopSecrets : public SecureKeyStore::Backend {
public:
    bool Store(const wxString& target, const wxString& secret) override {
        GError* error = nullptr;
        const wxScopedCharBuffer t = target.utf8_str(), s = secret.utf8_str();
        // The target's UTF-8 text serves as both the label and the attribute. The result is only
        // whether libsecret reported success; any GError is freed and dropped.
        const gboolean ok =
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, t.data(), s.data(),
                                       nullptr, &error, "target", t.data(), nullptr);
        if (error)
            g_error_free(error);
        return ok;
    }
    std::optional<wxString> Lookup(const wxString& target) override {
        GError* error = nullptr;
        const wxScopedCharBuffer t = target.utf8_str();
        gchar* found =
            secret_password_lookup_sync(Schema(), nullptr, &error, "target", t.data(), nullptr);
        // An error means the store could not be asked. That gives nullopt, which the caller treats
        // differently from a missing secret.
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        wxString secret;
        // A null result without an error means there is no such secret, and gives an empty string.
        // Found text is released with secret_password_free, as libsecret allocated it.
        if (found) {
            secret = wxString::FromUTF8(found);
            secret_password_free(found);
        }
        return secret;
    }
};

// Runs `ask` on a thread of its own and waits for it no longer than the timeout: a missing or
// locked store can keep a call waiting for a long time, and the window must not freeze. A call
// that does not come back in time is left to finish on its own.
template <typename Result>
std::optional<Result> Bounded(std::function<Result()> ask) {
    if (!storeAnswers)
        return std::nullopt;
    // Held by shared_ptr so that the task, and the promise behind `answer`, stay alive in the
    // detached thread after this function has returned on a timeout.
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(ask));
    std::future<Result> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    // On a timeout the store is marked as not answering for the rest of the run. The thread keeps
    // running and its result is dropped.
    if (answer.wait_for(SecureKeyStore::timeout) != std::future_status::ready) {
        storeAnswers = false;
        return std::nullopt;
    }
    return answer.get();
}

}  // namespace

std::chrono::milliseconds SecureKeyStore::timeout{3000};

std::shared_ptr<SecureKeyStore::Backend> SecureKeyStore::SecretServiceBackend() {
    return std::make_shared<FreedesktopSecrets>();
}

// A null backend falls back to the Secret Service one.
SecureKeyStore::SecureKeyStore(const wxString& service, std::shared_ptr<Backend> backend)
    : service(service), backend(backend ? std::move(backend) : SecretServiceBackend()) {}

bool SecureKeyStore::Available() const {
    return storeAnswers;
}

void SecureKeyStore::ResetAvailability() {
    storeAnswers = true;
}

bool SecureKeyStore::SaveKey(const wxString& name, const wxString& secret) {
    const wxString target = service + ":" + name;
    std::shared_ptr<Backend> b = backend;
    // The strings are copied for the thread: it may outlive this call.
    const std::optional<bool> stored =
        Bounded<bool>([b, target, secret] { return b->Store(target, secret); });
    // No answer in time has already turned asking off. A store that answered false turns it off
    // too, so later calls return at once.
    if (!stored)
        return false;
    if (!*stored)
        storeAnswers = false;
    return *stored;
}

wxString SecureKeyStore::LoadKey(const wxString& name) {
    const wxString target = service + ":" + name;
    std::shared_ptr<Backend> b = backend;
    // The outer optional is empty on a timeout or when asking is already off. The inner one is
    // empty when the backend could not ask, which also turns asking off.
    const std::optional<std::optional<wxString>> found =
        Bounded<std::optional<wxString>>([b, target] { return b->Lookup(target); });
    if (!found)
        return wxString();
    if (!*found) {
        storeAnswers = false;
        return wxString();
    }
    return **found;
}
