/*
 * Holds the single hooks object, made on the first call.
 */
#include "plotmere/shell/app/shell_hooks.h"

ShellHooks& GetShellHooks() {
    static ShellHooks hooks;
    return hooks;
}
