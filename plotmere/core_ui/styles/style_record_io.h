#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

class CTaggedFile;

// One int item of a style record, bound to the field it fills.
struct StyleIntField {
    StyleIntField(int32_t t, int32_t& field) : tag(t), signedValue(&field) {}
    StyleIntField(int32_t t, uint32_t& field) : tag(t), colorValue(&field) {}

    int32_t tag;
    int32_t* signedValue = nullptr;
    uint32_t* colorValue = nullptr;
};

// The style records' inner group: the (tag, value) int items in the order given.
void SaveStyleInts(CTaggedFile& file, std::initializer_list<std::pair<int32_t, int32_t>> items);
// Reads the inner group's items in any order; unknown tags are skipped and a
// field whose item is absent keeps its value.
void LoadStyleInts(CTaggedFile& file, std::initializer_list<StyleIntField> fields);
