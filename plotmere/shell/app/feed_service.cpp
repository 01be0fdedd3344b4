#include "plotmere/shell/app/feed_service.h"

#include "zeb/zeb.h"

std::string FeedServiceName() {
    // The adapter leaves the text unterminated when it fills the buffer.
    char buffer[256] = {};
    ZEBGetServiceName(buffer, 255);
    return buffer;
}
