// Protected script files: any bytes decipher under any password to a text (a wrong password to
// one that fails the marker test), and a text written under a password reads back exactly, under
// either key length. Masking a protected text twice gives it back.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/core/protected_text/script_cipher.h"

namespace {

const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

void ReadAnyFile(FuzzInput& input) {
    const std::string password = input.ShortText();
    const std::vector<uint8_t> bytes = input.RestVector();
    std::string text;
    FUZZ_CHECK(ReadProtectedScript(Scratch().Write("any.pms", bytes), password, text));
    FUZZ_CHECK(text.size() <= bytes.size() && text.find('\0') == std::string::npos);
}

void RoundTrip(FuzzInput& input) {
    const std::string password = input.ShortText();
    const auto length = input.Bool() ? ScriptKeyLength::k128Bits : ScriptKeyLength::k40Bits;
    std::string text = std::string(kProtectedMarker) + input.RestText();
    // The file ends the text at its NUL.
    std::replace(text.begin(), text.end(), '\0', ' ');

    FUZZ_CHECK(DecipherScript(EncipherScript(text, password, length), password, length) == text);
    const std::string path = Scratch().PathOf("written.pms");
    FUZZ_CHECK(WriteProtectedScript(path, text, password));
    std::string back;
    FUZZ_CHECK(ReadProtectedScript(path, password, back) && back == text);
    FUZZ_CHECK(IsProtectedText(back));

    std::string masked = text;
    InvertAfterPrefix(masked, kProtectedMarker);
    InvertAfterPrefix(masked, kProtectedMarker);
    FUZZ_CHECK(masked == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    if (input.Bool()) {
        RoundTrip(input);
    } else {
        ReadAnyFile(input);
    }
    return 0;
}
