#pragma once

namespace kqoapi {
struct bMonitor;
}

namespace zeb {

// KQOAPI's connection context, opaque to the adapter.
using KqoContext = kqoapi::bMonitor;

// What KQOAPI answers for a call without a context; the adapter gives the same for a request
// made while it has no connection.
inline constexpr int kNoContext = -1907;

// The fourteen KQOAPI exports the adapter calls, in one table so that a test can put its own
// function in place of any of them (to force a failure the service can't be made to give).
// Every call goes through the API lock (kqo_api_lock.h).
struct KqoImports {
    int (*load_datadictx)(const char* path);
    KqoContext* (*connect)(int port);
    int (*disconnect)(KqoContext* context);
    int (*identify)(int flag, int* identity);
    int (*setuser)(KqoContext* context, const int* identity);
    int (*getsocket)(KqoContext* context);
    int (*sizeof_nextmsg)(KqoContext* context);
    int (*rcvdata)(KqoContext* context, void* record, int bufferSize);
    int (*stopall)(KqoContext* context);
    int (*stopmntr)(KqoContext* context, int count, const int* monitorIds);
    int (*getheaderx)(KqoContext* context, int a, int b, int count, const char* securities);
    int (*tickmntrx)(KqoContext* context, int count, const char* securities, int value);
    int (*fullgethistory)(KqoContext* context, int securityCount, const char* securities,
                          const int* keyTypes, const int* currencyTypes, const char* startDate,
                          const char* endDate, int fieldCount, const int* fieldIds,
                          int periodicity, int maxPoints);
    int (*gettimeseriesx)(KqoContext* context, const char* security, int keyType, int value,
                          int flags, const int* parameters);
};

// The table of KQOAPI's own exports, as libkqoapi.so gives them.
const KqoImports& LibraryImports();

}  // namespace zeb
