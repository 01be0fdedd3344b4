#pragma once

#include "platform/base/profile_store.h"
#include "platform/ui/window/frame_window.h"

// Shows the main frame where it was when it last closed: the 44-byte
// placement "DEFAULTS"/"FRAME" (its length field taken as 44 whatever it
// holds). A minimised one opens maximised when its restore-to-maximised flag
// is set, else normal; one with no size or off the screen opens maximised;
// without a stored placement the frame opens maximised.
void ShowFrameAsStored(platform::ui::FrameWindow& frame, const platform::ProfileStore& profile);
