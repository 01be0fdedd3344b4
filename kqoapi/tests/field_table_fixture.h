#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kqoapi/dictionary/field_dictionary.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/trace_capture.h"
#include "platform/base/tests/temp_folder.h"

namespace kqoapi::testing {

// A folder for table files and the registry, and both field arrays unloaded before and after.
class FieldTableTest : public ::testing::Test {
protected:
    FieldTableTest() : m_folder("kqoapi_field_table") {}

    void SetUp() override {
        SetRegistryFolder(m_folder.Path().string());
        ForgetFieldArrays();
    }
    void TearDown() override {
        ForgetFieldArrays();
        SetRegistryFolder({});
    }

    // Writes text as the file `name` and returns its path.
    std::string WriteTable(const std::string& text, const std::string& name = "fields.dat") {
        const std::string path = m_folder.PathOf(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    void SetRegistryText(const char* subkey, const char* name, const std::string& value) {
        platform::ProfileStore& store = RegistryStore();
        store.Load();
        ASSERT_TRUE(
            store.SetString(RegistrySection(RegistryRoot::LocalMachine, subkey), name, value));
        ASSERT_TRUE(store.Save());
    }

    TempFolder m_folder;
    TraceCapture m_capture;
};

}  // namespace kqoapi::testing
