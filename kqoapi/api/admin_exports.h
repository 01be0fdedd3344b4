#pragma once

namespace kqoapi {
struct bMonitor;
}

// Administrative messages to the communication service (code 10) and its database server
// (code 11), sent without trailer, and the route exports this library doesn't support.
extern "C" {

int kqo_echo_comm(kqoapi::bMonitor* context);
int kqo_exit_comm(kqoapi::bMonitor* context);
int kqo_exit_db(kqoapi::bMonitor* context);
// 0 when the service took the report of this level, else the send result.
int kqo_report_comm(kqoapi::bMonitor* context, int level);
int kqo_report_db(kqoapi::bMonitor* context, int level);
int kqo_set_heart_beat(kqoapi::bMonitor* context, int seconds);
int kqo_set_wait_select(kqoapi::bMonitor* context, int value);
int kqo_set_send_accum(kqoapi::bMonitor* context, int value);
// peer -1 names every peer; 0 when sent, -1904 for a peer below -1.
int kqo_set_peer_flags(kqoapi::bMonitor* context, int peer, int flags, const char* text);
// Sets a parameter of the communication service: values[0] names it, the rest are its values;
// count is every value, the name included. Sent as type 993 (request id 0xC0000000, service
// code 10) with the values in network order. The parameters and their value counts:
//   1 {1, ticks}: live events a second for each monitored security (0: as fast as it can);
//   2 {2, bytes}: bytes queued for this client above which it gets no live ticks.
// 0 when sent, the send's error, or -1996 for null values or a count that isn't the
// parameter's.
int kqo_comm_parm_set(kqoapi::bMonitor* context, int count, const int* values);
int kqo_trace_comm(kqoapi::bMonitor* context, int level);
int kqo_trace_db(kqoapi::bMonitor* context, int level);
int kqo_send_wrap(kqoapi::bMonitor* context, int value);

// Not supported: -1908.
int kqo_resubscribe(kqoapi::bMonitor* context);
int kqo_route_add(kqoapi::bMonitor* context);
int kqo_route_delete(kqoapi::bMonitor* context);
int kqo_route_file(kqoapi::bMonitor* context);
int kqo_route_replace(kqoapi::bMonitor* context);
// Always 0.
int kqo_probe_network(kqoapi::bMonitor* context);
}
