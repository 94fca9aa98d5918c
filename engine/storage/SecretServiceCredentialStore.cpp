/*
 * Keeps secrets in the desktop keyring by calling libsecret through function pointers found at run
 * time. Connect checks for a session bus, loads the library and makes one trial lookup, and only
 * then builds a store, so the other methods can rely on a complete function table. That table is
 * shared by all stores and lives until the program ends. Each call reports failure through a
 * GError, which is turned into a log message and freed in one place.
 */
#include "engine/storage/SecretServiceCredentialStore.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::storage {

// The few entry points used, taken from the library once; it is never unloaded (GLib's types
// cannot be).
struct SecretServiceCredentialStore::Api {
  // decltype takes only the type from the header, so these members create no link-time dependency
  // on libsecret.
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_clear_sync) clear = nullptr;
  decltype(&secret_password_free) freePassword = nullptr;
  decltype(&g_error_free) freeError = nullptr;
  SecretSchema schema{};
};

namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(::dlsym(library, name));
  return out != nullptr;
}

// The outcome of the first call is kept, failure included: a library installed later is noticed
// only after a restart. Concurrent first callers wait in call_once until the table is filled.
const SecretServiceCredentialStore::Api* LoadApi() {
  static SecretServiceCredentialStore::Api api;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    // g_error_free belongs to GLib, but dlsym finds it through this handle because it also
    // searches the library's dependencies.
    loaded = Resolve(library, "secret_password_lookup_sync", api.lookup) &&
             Resolve(library, "secret_password_store_sync", api.store) &&
             Resolve(library, "secret_password_clear_sync", api.clear) &&
             Resolve(library, "secret_password_free", api.freePassword) &&
             Resolve(library, "g_error_free", api.freeError);
    api.schema.name = "org.emberveil.Credential";
    // Without flags the schema name takes part in matching, so changing it would hide the items
    // already stored. The unused attribute slots stay zero, and the null name ends the list.
    api.schema.flags = SECRET_SCHEMA_NONE;
    api.schema.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
    api.schema.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
  });
  return loaded ? &api : nullptr;
}

// Without a session bus GLib would try to start one through X11; there is no keyring then.
bool SessionBusKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // With the error code, a path that cannot be examined counts as no bus instead of throwing.
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// Takes ownership of the error. The text must be copied before the error that holds it is freed; a
// null error is accepted and gives "unknown error".
std::string TakeMessage(const SecretServiceCredentialStore::Api& api, GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) api.freeError(error);
  return message;
}

}  // namespace

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Connect(
    std::string application) {
  if (!SessionBusKnown()) return nullptr;
  const Api* api = LoadApi();
  if (!api) {
    Log::Info("Credentials: libsecret is not installed");
    return nullptr;
  }
  GError* error = nullptr;
  // Only whether an error comes back matters here; a value that happens to be found is freed
  // unused. The attribute list is variadic name and value pairs and must end with nullptr.
  gchar* found = api->lookup(&api->schema, nullptr, &error, "application", application.c_str(),
                             "name", "", nullptr);
  if (found) api->freePassword(found);
  if (error) {
    Log::Info("Credentials: no Secret Service answers: {}", TakeMessage(*api, error));
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SecretServiceCredentialStore>(
      new SecretServiceCredentialStore(*api, std::move(application)));
}

std::optional<std::string> SecretServiceCredentialStore::Read(std::string_view name) {
  GError* error = nullptr;
  // A string_view need not end in a null character, which the C call requires, hence the copy.
  std::string key(name);
  gchar* found = api_.lookup(&api_.schema, nullptr, &error, "application", application_.c_str(),
                             "name", key.c_str(), nullptr);
  if (error) {
    Log::Warning("Credentials: the keyring did not give \"{}\": {}", name,
                 TakeMessage(api_, error));
    return std::nullopt;
  }
  if (!found) return std::nullopt;
  std::string secret(found);
  api_.freePassword(found);  // wipes it too
  return secret;
}

// The secret is passed as a C string, so it must not contain a null character. An item with the
// same attributes is replaced rather than doubled.
bool SecretServiceCredentialStore::Write(std::string_view name, std::string_view secret) {
  GError* error = nullptr;
  std::string key(name), value(secret);
  std::string label = application_ + ": " + key;
  gboolean ok =
      api_.store(&api_.schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                 &error, "application", application_.c_str(), "name", key.c_str(), nullptr);
  std::fill(value.begin(), value.end(), '\0');
  if (error || !ok) {
    Log::Warning("Credentials: the keyring did not keep \"{}\": {}", name,
                 TakeMessage(api_, error));
    return false;
  }
  return true;
}

bool SecretServiceCredentialStore::Remove(std::string_view name) {
  GError* error = nullptr;
  std::string key(name);
  // The call's result is not used: it is false when nothing matched, and a secret that was not
  // there counts as removed. Only an error means failure.
  api_.clear(&api_.schema, nullptr, &error, "application", application_.c_str(), "name",
             key.c_str(), nullptr);
  if (error) {
    Log::Warning("Credentials: the keyring did not forget \"{}\": {}", name,
                 TakeMessage(api_, error));
    return false;
  }
  return true;
}

}  // namespace engine::storage
