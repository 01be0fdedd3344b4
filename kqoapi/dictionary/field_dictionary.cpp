/*
 * Loads the field table into two process-wide arrays, one per record layout, and publishes each
 * through an exported C pointer. Load finds the path, collects records in a local vector and only
 * then moves them into the array, so a refused file leaves nothing half loaded. A non-empty array
 * stays as it is until ForgetFieldArrays clears it.
 */
#include "kqoapi/dictionary/field_dictionary.h"

#include <new>
#include <string>
#include <vector>

#include "kqoapi/api/dictionary_exports.h"
#include "kqoapi/dictionary/field_table_file.h"
#include "kqoapi/registry/registry_reader.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

// The registry's "Path Name" holds at most 255 bytes.
constexpr long kPathNameSize = 256;

// The exported pointers start at these zeroed records and return to them on Clear, so a caller
// reading the first entry before a load finds an empty record, not a null pointer.
FieldTableRecord gEmptyRecord{};
FieldTableRecordx gEmptyRecordx{};

// Ties an array's storage to its exported pointer. exported is a reference to the C global itself,
// so assigning it changes what callers see; it must follow every change of records, whose buffer
// it points into.
template <typename Record>
struct FieldArray {
    const char* exportName;
    Record*& exported;
    Record& empty;
    std::vector<Record> records;
    int count = 0;

    void Clear() {
        records = {};
        count = 0;
        exported = &empty;
    }
};

}  // namespace
}  // namespace kqoapi

extern "C" {
kqoapi::FieldTableRecord* kqoFieldArray = &kqoapi::gEmptyRecord;
kqoapi::FieldTableRecordx* kqoFieldArrayx = &kqoapi::gEmptyRecordx;
}

namespace kqoapi {
namespace {

FieldArray<FieldTableRecord>& Plain() {
    static FieldArray<FieldTableRecord> array{
        "kqo_load_datadict", kqoFieldArray, gEmptyRecord, {}, 0};
    return array;
}

FieldArray<FieldTableRecordx>& Extended() {
    static FieldArray<FieldTableRecordx> array{
        "kqo_load_datadictx", kqoFieldArrayx, gEmptyRecordx, {}, 0};
    return array;
}

// A given path is used as it is, even an empty one; only null turns to the registry.
bool TablePath(const char* path, std::string& out) {
    if (path != nullptr) {
        out = path;
        return true;
    }
    char name[kPathNameSize];
    if (RegistryReadValue(RegistryRoot::LocalMachine, kFieldTableKey, "Path Name", name,
                          sizeof name) != 0)
        return false;
    out = name;
    return true;
}

int Refused(const char* exportName, const std::string& path, const FieldTableReadResult& result) {
    switch (result.status) {
        case FieldTableStatus::CannotOpen:
            return kNoFieldTable;
        case FieldTableStatus::BadLine:
            bTrace(0, "%s: line %ld of %.200s is not a field table line\n", exportName, result.line,
                   path.c_str());
            return kNoFieldTable;
        // Load calls this only for a status other than Read, so TooManyRecords is what remains
        // here.
        default:
            bTrace(0, "%s: %.200s holds more than %ld fields\n", exportName, path.c_str(),
                   kMaxFieldTableRecords);
            return kFieldTableNoMemory;
    }
}

template <typename Record>
int Load(FieldArray<Record>& array, const char* path) {
    // Once records are loaded, path is ignored and the count returned, which keeps pointers held
    // by callers valid. A table without data lines leaves the count at 0, so the next call reads a
    // file again.
    if (array.count != 0) return array.count;
    std::string file;
    if (!TablePath(path, file)) return kNoFieldTable;
    std::vector<Record> records;
    FieldTableReadResult result;
    try {
        result = ReadFieldTableFile(file, [&records](const FieldTableLine& line) {
            records.push_back(MakeFieldTableRecord<Record>(line));
        });
    } catch (const std::bad_alloc&) {
        array.Clear();
        return kFieldTableNoMemory;
    }
    array.Clear();
    if (result.status != FieldTableStatus::Read) return Refused(array.exportName, file, result);
    array.records = std::move(records);
    array.count = static_cast<int>(array.records.size());
    // An empty vector's data() may be null, so for an empty table the pointer stays on the empty
    // record.
    if (array.count != 0) array.exported = array.records.data();
    return array.count;
}

}  // namespace

int LoadFieldArray(const char* path) {
    return Load(Plain(), path);
}

int LoadFieldArrayx(const char* path) {
    return Load(Extended(), path);
}

void ForgetFieldArrays() {
    Plain().Clear();
    Extended().Clear();
}

}  // namespace kqoapi
