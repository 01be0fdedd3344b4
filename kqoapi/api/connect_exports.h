/*
 * Declares the C interface for a connection's life: a connect call yields the context that the
 * later calls take, and kqo_disconnect ends it.
 */
#pragma once

namespace kqoapi {
struct bMonitor;
}

// The exports that open and close connection contexts, set the user identity every request
// carries, and answer a few questions about the connection.
extern "C" {

kqoapi::bMonitor* kqo_connect(int port);
kqoapi::bMonitor* kqo_connect2(int port);
kqoapi::bMonitor* kqo_connect_asynch(int port);
kqoapi::bMonitor* kqo_connect_remote(const char* address, int port);
kqoapi::bMonitor* kqo_connect_remote_asynch(const char* address, int port);
kqoapi::bMonitor* kqo_connect_server_user(int* status, const char* address, int port, int w1,
                                          int w2, int w3, int w4, int w5);
kqoapi::bMonitor* kqo_connect_server_user_asynch(int* status, const char* address, int port, int w1,
                                                 int w2, int w3, int w4, int w5);
kqoapi::bMonitor* kqo_connect_server(int* status, const char* address, int port);
kqoapi::bMonitor* kqo_connect_server_asynch(int* status, const char* address, int port);
// Destroys the context even when it has no live peer and the result is an error, so a non-null
// context must not be used again afterwards.
int kqo_disconnect(kqoapi::bMonitor* context);

int kqo_identify(int flag, int* identity);
int kqo_setuser(kqoapi::bMonitor* context, const int* identity);

// Gives -1907 for a null context and -1945 when no peer is live.
int kqo_getsocket(kqoapi::bMonitor* context);
int kqo_check_connection(kqoapi::bMonitor* context);
// Gives 0 both for a null context and when no peer is live.
int kqo_get_server_version(kqoapi::bMonitor* context);

int kqo_set_error_handler(void (*handler)(const char* text));
int kqo_trace_appl(kqoapi::bMonitor* context, int level);
}
