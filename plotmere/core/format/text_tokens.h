#pragma once

// Splits a text in place at a single delimiter character, as strtok does but
// keeping empty fields: with a text, splitting starts there; with null, it
// goes on after the previous token. The delimiter found is overwritten with a
// NUL. Returns the token, or null once the rest of the text is empty. The
// position is kept per thread, so the server connection's threads don't move
// each other's; within a thread, finish one text before starting another.
char* StrTokChar(char* text, char delimiter);
// The same with the position in the caller's hands, for splitters that may
// run while a caller of StrTokChar is in the middle of its own text.
char* StrTokCharAt(char** position, char delimiter);

// Ends the text at its first white-space character.
void CutAtWhiteSpace(char* text);
// The first character of the text that is not white space.
const char* SkipWhiteSpace(const char* text);
char* SkipWhiteSpace(char* text);
