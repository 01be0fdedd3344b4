#pragma once

#include <string>

// Makes a symbol, list or study name usable as a file name: '<', '>', '|',
// '/', '"' and '\' become '_'; ':', ';' and ',' become '-'.
void SanitizeFileName(std::string& text);
