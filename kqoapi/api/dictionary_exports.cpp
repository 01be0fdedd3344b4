/*
 * Exposes the two field table loaders under C names, passing path and result through unchanged.
 */
#include "kqoapi/api/dictionary_exports.h"

#include "kqoapi/dictionary/field_dictionary.h"

extern "C" int kqo_load_datadict(const char* path) {
    return kqoapi::LoadFieldArray(path);
}

extern "C" int kqo_load_datadictx(const char* path) {
    return kqoapi::LoadFieldArrayx(path);
}
