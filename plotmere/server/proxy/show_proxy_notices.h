#pragma once

class CServerConnection;

// Shows every proxy notice still waiting, oldest first, each in its own
// message box: the notify window's answer to 0x81F4 wParam 18, on the GUI
// thread. The boxes are deferred (platform/ui/deferred_messages.h): they
// show once the notice's handler has returned.
void ShowProxyNotices(CServerConnection& connection);
