#pragma once

#include "kqoapi/dictionary/field_table_record.h"

// The vendor's field dictionary: loaded on request into two exported arrays, each pointing at
// an empty record until a load succeeds.
extern "C" {

extern kqoapi::FieldTableRecord* kqoFieldArray;
extern kqoapi::FieldTableRecordx* kqoFieldArrayx;

// Loads the field table at path, or at the registry's "Path Name" for a null path, unless the
// array already holds records. The number of records; -1901 when there is no usable table (the
// file can't be read or holds a line that isn't a field table line), -1915 when the records
// don't fit in memory or the file holds more than the library takes.
int kqo_load_datadict(const char* path);
int kqo_load_datadictx(const char* path);
}
