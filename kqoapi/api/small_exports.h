#pragma once

// Version queries, the terminal-presence test, the received-strings accessors and the price-text
// converter.
extern "C" {

// Writes 1 and 17; a null pointer is skipped.
void kqo_getversion(int* major, int* minor);
// 1.17.0.0, one byte per part: 0x01110000.
int kqo_get_library_version();

// 1 when the user information's "USERUUID" can be read and doesn't read as -1, else 0.
int kqo_is_open_ostrane_running();

// The received-strings text, null when it is empty.
const char* kqo_retrieveecstrings();
// The cc strings area when entries are waiting, else null; either way they count as fetched.
const void* kqo_retrieveccstrings();

// A price text: a decimal number when it holds a '.', else whole[-32nds][fraction character],
// the fraction character c (code 128 to 255) adding (c - 127) / 64 of a point or of a 32nd.
double kqo_pricetodouble(const char* text);
}
