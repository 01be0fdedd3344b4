#pragma once

#include <array>
#include <cstddef>

namespace OstraneLP {

// The replaceable reaction to a failed precondition. The default prints the
// failure and aborts; tests and callers that prefer an exception install
// failThrow.
class fnds_Assert {
public:
    using Handler = void (*)(const char* text, const char* file, int line);

    // Returns non-zero and keeps the current handler once the handler is locked.
    static int setAssertHandler(Handler handler);
    static void lockAssertHandler();
    static Handler assertHandler();
    static void invokeHandler(const char* text, const char* file, int line);

    [[noreturn]] static void failAbort(const char* text, const char* file, int line);
    static void failThrow(const char* text, const char* file, int line);
    static void failNoop(const char* text, const char* file, int line);

    // The hook for the standard library's checked mode.
    static void stlSafeModeFailure();

private:
    friend class fnds_AssertHandlerGuard;
    static void replaceHandler(Handler handler);
};

// Installs a handler for a scope regardless of the lock and puts the previous
// one back when the scope ends.
class fnds_AssertHandlerGuard {
public:
    explicit fnds_AssertHandlerGuard(fnds_Assert::Handler handler);
    ~fnds_AssertHandlerGuard();
    fnds_AssertHandlerGuard(const fnds_AssertHandlerGuard&) = delete;
    fnds_AssertHandlerGuard& operator=(const fnds_AssertHandlerGuard&) = delete;

private:
    fnds_Assert::Handler d_previous;
};

// The component name of a source path: "dir/ctqma_blob.cpp" gives "ctqma_blob".
template <std::size_t N>
consteval std::array<char, N> fnds_componentName(const char (&path)[N]) {
    std::size_t begin = 0;
    std::size_t end = N - 1;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (path[i] == '/' || path[i] == '\\') begin = i + 1;
    }
    for (std::size_t i = begin; i + 1 < N; ++i) {
        if (path[i] == '.') {
            end = i;
            break;
        }
    }
    std::array<char, N> name{};
    for (std::size_t i = begin; i < end; ++i) name[i - begin] = path[i];
    return name;
}

}  // namespace OstraneLP

// Checks a precondition through the installed handler, naming the expression,
// the component (the source file's base name) and the line.
#define FNDS_ASSERT(expr)                                                                    \
    do {                                                                                     \
        if (!(expr)) {                                                                       \
            constexpr auto fnds_component = ::OstraneLP::fnds_componentName(__FILE__);       \
            ::OstraneLP::fnds_Assert::invokeHandler(#expr, fnds_component.data(), __LINE__); \
        }                                                                                    \
    } while (false)
