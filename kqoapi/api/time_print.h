#pragma once

extern "C" {

// Writes a short time text into buffer (at least 9 bytes) and returns buffer: eight blanks for
// time 0, the local time of day for times less than a day (86401 s) old, else the local date
// as mm/dd/yy.
char* TimePrint(long time, char* buffer);
}
