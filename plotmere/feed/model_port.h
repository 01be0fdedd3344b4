#pragma once

namespace feed {

// Makes the model reach the feed through this layer (see
// plotmere/core/feed/feed_port.h). The handles install it before the model
// can hold one; a program or test that gives the model handles made
// otherwise calls it first. Idempotent and thread-safe.
void InstallModelPort();

}  // namespace feed
