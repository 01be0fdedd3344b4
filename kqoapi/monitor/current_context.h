#pragma once

namespace kqoapi {

struct bMonitor;

// The context the library last made current; cleared when its memory is freed.
bMonitor* CurrentContext();
void SetCurrentContext(bMonitor* context);

}  // namespace kqoapi
