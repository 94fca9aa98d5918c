// libwebsockets 4.1 does not free a TLS server vhost's OpenSSL context on teardown once it has
// served a connection: a one-off at shutdown in production, but the sanitizer build's leak check
// would fail every wss test on it. The recorded stacks end inside OpenSSL (no frame pointers
// there), so the suppression names its libraries; nothing else here allocates through them
// without freeing. Read by LeakSanitizer when present, unused otherwise.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libcrypto.so\nleak:libssl.so\n";
}
