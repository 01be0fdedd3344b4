#pragma once

class CServerConnection;

// Shows every proxy notice still waiting, oldest first, each in its own
// message box: the notify window's answer to 0x81F4 wParam 18, on the GUI
// thread.
void ShowProxyNotices(CServerConnection& connection);
