/*
 * Formats the notice in a stack buffer; its 73 characters with a four-digit year fit the 96 bytes.
 */
#include "plotmere/core/format/footer_notice.h"

#include <cstdio>

#include "platform/base/wall_clock.h"

void FormatFooterNotice(std::string& text) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer,
                  "Copyright (c) %04d Quenlor. All rights reserved. Printed with PlotmereRT.",
                  platform::LocalNow().year);
    text = buffer;
}
