/*
 * Pins down how the logger manager's defaults and configuration print, validate, compare and copy,
 * and how a category name filter of the older signature is made to work through the newer one.
 * Printing is checked as exact text, because labels, alignment and indentation are all part of
 * what is expected. Setters answer 0 or -1, and the tests read the object back afterwards to see
 * what was stored. The filter tests go the whole way from registering an older callback to calling
 * the one the configuration returns, with an allocator that shows whether anything stays
 * allocated.
 */
#include "kqoapi/groups/apq/apql_loggermanagerconfiguration.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using Defaults = apql_LoggerManagerDefaults;
using Configuration = apql_LoggerManagerConfiguration;

template <class VALUE>
std::string printed(const VALUE& value, int level, int spacesPerLevel) {
    std::ostringstream out;
    value.print(out, level, spacesPerLevel);
    return out.str();
}

TEST(ApqlLoggerManagerDefaults, StartsAtTheConstantsAndPrintsThemUnderTheirLabels) {
    const Defaults defaults;
    EXPECT_EQ(defaults.defaultRecordBufferSize(), 32768);
    EXPECT_EQ(defaults.defaultLoggerBufferSize(), 8192);
    EXPECT_EQ(defaults.defaultRecordLevel(), 0);
    EXPECT_EQ(defaults.defaultPassLevel(), 64);
    EXPECT_EQ(defaults.defaultTriggerLevel(), 0);
    EXPECT_EQ(defaults.defaultTriggerAllLevel(), 0);

    // Streaming has to match print at level 0 with four spaces per level.
    std::ostringstream streamed;
    streamed << defaults;
    EXPECT_EQ(streamed.str(),
              "[\n"
              "    recordBufferSize : 32768\n"
              "    loggerBufferSize : 8192\n"
              "    recordLevel      : 0\n"
              "    passLevel        : 64\n"
              "    triggerLevel     : 0\n"
              "    triggerAllLevel  : 0\n"
              "]\n");
    // Brackets are indented by level times step, 1 * 2 = 2 spaces, and fields one level deeper, 2
    // * 2 = 4, so the field lines match those of the streamed form.
    EXPECT_EQ(printed(defaults, 1, 2),
              "  [\n"
              "    recordBufferSize : 32768\n"
              "    loggerBufferSize : 8192\n"
              "    recordLevel      : 0\n"
              "    passLevel        : 64\n"
              "    triggerLevel     : 0\n"
              "    triggerAllLevel  : 0\n"
              "  ]\n");
    // A negative level opens without indentation; a negative step keeps one line.
    EXPECT_EQ(printed(defaults, -1, -2),
              "[     recordBufferSize : 32768     loggerBufferSize : 8192     recordLevel      : 0"
              "     passLevel        : 64     triggerLevel     : 0     triggerAllLevel  : 0   ] ");

    // Printing to a stream that has already failed must leave its buffer empty, with not even the
    // opening bracket written.
    std::ostringstream failed;
    failed.setstate(std::ios_base::failbit);
    defaults.print(failed, 0, 4);
    failed.clear();
    EXPECT_EQ(failed.str(), "");
}

TEST(ApqlLoggerManagerDefaults, SettersRefuseInvalidValuesWithNothingChanged) {
    Defaults defaults;
    EXPECT_EQ(defaults.setDefaultRecordBufferSizeIfValid(0), -1);
    EXPECT_EQ(defaults.setDefaultLoggerBufferSizeIfValid(-5), -1);
    // One level outside 0 to 255 is enough to refuse the call: here 256 in the last place, below
    // -1 in the first.
    EXPECT_EQ(defaults.setDefaultThresholdLevelsIfValid(0, 64, 0, 256), -1);
    EXPECT_EQ(defaults.setDefaultThresholdLevelsIfValid(-1, 64, 0, 0), -1);
    EXPECT_EQ(defaults, Defaults());

    EXPECT_EQ(defaults.setDefaultRecordBufferSizeIfValid(1), 0);
    EXPECT_EQ(defaults.setDefaultLoggerBufferSizeIfValid(100), 0);
    // 255 is the highest level accepted, and four different values would reveal two levels stored
    // in each other's place.
    EXPECT_EQ(defaults.setDefaultThresholdLevelsIfValid(255, 1, 2, 3), 0);
    EXPECT_EQ(defaults.defaultRecordBufferSize(), 1);
    EXPECT_EQ(defaults.defaultLoggerBufferSize(), 100);
    EXPECT_EQ(defaults.defaultRecordLevel(), 255);
    EXPECT_EQ(defaults.defaultPassLevel(), 1);
    EXPECT_EQ(defaults.defaultTriggerLevel(), 2);
    EXPECT_EQ(defaults.defaultTriggerAllLevel(), 3);
    EXPECT_NE(defaults, Defaults());
    Defaults copy;
    copy = defaults;
    EXPECT_EQ(copy, defaults);
}

// A populator and a default-threshold callback that do nothing.
struct NoPopulator : fndfr_Vfunc2<fndm_ListImp*, fndm_Schema> {
    void execute(fndm_ListImp* const&, const fndm_Schema&) const override {}
};
// Its body is empty because the tests never need it to run: print only reports whether a callback
// is set.
struct NoLevels : fndfr_Vfunc5<int*, int*, int*, int*, const char*> {
    void execute(int* const&, int* const&, int* const&, int* const&,
                 const char* const&) const override {}
};

TEST(ApqlLoggerManagerConfiguration, DefaultPrintsNullFunctorsAndLifo) {
    const Configuration configuration;
    const std::string text = printed(configuration, 0, 4);
    // The opening is 16 characters: bracket and newline make 2, the indentation 4, "Defaults:" 9
    // and the last newline 1.
    EXPECT_EQ(text.substr(0, 16), "[\n    Defaults:\n");
    EXPECT_NE(text.find("        recordBufferSize : 32768\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    User Fields Schema:\n"), std::string::npos) << text;
    const std::string tail =
        "    User Fields Populator functor is null\n"
        "    Category Name Filter functor is null\n"
        "    Default Threshold Callback functor is null\n"
        "    Logging order is LIFO\n"
        "]\n";
    // Stops the test if the text is too short, since the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    Configuration set;
    set.setLogOrder(Configuration::FIFO);
    set.setDefaultThresholdLevelsCallback(
        Configuration::DefaultThresholdLevelsCallback(fndfr_Counted::create<NoLevels>(nullptr)));
    // With a negative step the line ends come out as spaces, which is why the expected pieces end
    // in a space and no newline may appear.
    const std::string setText = printed(set, 0, -1);
    EXPECT_NE(setText.find(" User Fields Populator functor is null "), std::string::npos);
    EXPECT_NE(setText.find(" Default Threshold Callback functor is not null "), std::string::npos);
    EXPECT_NE(setText.find(" Logging order is FIFO ] "), std::string::npos) << setText;
    EXPECT_EQ(setText.find('\n'), std::string::npos);
}

TEST(ApqlLoggerManagerConfiguration, SettersForwardToTheDefaults) {
    Configuration configuration;
    EXPECT_EQ(configuration.setDefaultRecordBufferSizeIfValid(0), -1);
    EXPECT_EQ(configuration.setDefaultThresholdLevelsIfValid(0, 64, 0, 256), -1);
    EXPECT_EQ(configuration.defaults(), Defaults());
    EXPECT_EQ(configuration.setDefaultLoggerBufferSizeIfValid(512), 0);
    EXPECT_EQ(configuration.defaults().defaultLoggerBufferSize(), 512);
    Defaults defaults;
    defaults.setDefaultRecordBufferSizeIfValid(1000);
    // Replaces the defaults as a whole: the 512 set above must give way to the 8192 that this
    // object still holds, or the comparison fails.
    configuration.setDefaultValues(defaults);
    EXPECT_EQ(configuration.defaults(), defaults);
}

TEST(ApqlLoggerManagerConfiguration, EqualOnlyWithTheSameFunctorsEqualSchemasAndOrder) {
    // Two functors of the same type, created separately, to show that callbacks compare by
    // identity and not by type or behaviour.
    const Configuration::UserPopulatorCallback populator(
        fndfr_Counted::create<NoPopulator>(nullptr));
    const Configuration::UserPopulatorCallback samePopulatorMadeAgain(
        fndfr_Counted::create<NoPopulator>(nullptr));
    fndm_Schema schema;
    schema.createRecord("user");

    Configuration a;
    a.setUserFieldsSchema(schema, populator);
    const Configuration copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.userFieldsSchema().numRecords(), 1);

    // From here on one thing differs at a time: first the functor, then the log order, and last
    // the schema, with equality restored in between.
    Configuration other;
    other.setUserFieldsSchema(schema, samePopulatorMadeAgain);
    EXPECT_FALSE(other == a);
    other.setUserFieldsSchema(schema, populator);
    EXPECT_EQ(other, a);
    other.setLogOrder(Configuration::FIFO);
    EXPECT_FALSE(other == a);
    other = a;
    EXPECT_EQ(other, a);
    other.setUserFieldsSchema(fndm_Schema(), populator);
    EXPECT_FALSE(other == a);
}

// Older filters that write the upper-case name: one in place of the
// array's content, one appending to it as the oldest filters did.
void upperInto(fnda_Array<char>* array, const char* name) {
    for (; *name != '\0'; ++name) {
        // Inserting at the current length appends, and no terminator is added. The cast to
        // unsigned char is needed because toupper is undefined for negative values other than EOF.
        array->insert(array->length(),
                      static_cast<char>(std::toupper(static_cast<unsigned char>(*name))));
    }
}
struct ReplacingFilter : fndfr_Vfunc2<fnda_Array<char>*, const char*> {
    void execute(fnda_Array<char>* const& array, const char* const& name) const override {
        // Drops the zero already in the array, so this filter has to write its own terminator at
        // the end.
        array->setLength(0);
        upperInto(array, name);
        array->insert(array->length(), '\0');
    }
};
struct AppendingFilter : fndfr_Vfunc2<fnda_Array<char>*, const char*> {
    void execute(fnda_Array<char>* const& array, const char* const& name) const override {
        // Leaves the initial zero in front and adds none behind: for "net.io" the array ends up as
        // a zero followed by NET.IO, 7 characters.
        upperInto(array, name);
    }
};
struct UntouchingFilter : fndfr_Vfunc2<fnda_Array<char>*, const char*> {
    void execute(fnda_Array<char>* const& array, const char* const&) const override {
        // Checks what an older filter is handed: an array holding exactly one element, the zero.
        EXPECT_EQ(array->length(), 1);
        EXPECT_EQ((*array)[0], '\0');
    }
};

template <class FILTER>
std::string filtered(const char* name) {
    // Declared outside the inner block so that it outlives the configuration and the output
    // string; both must be destroyed before the check that nothing is still live.
    CountingAllocator allocator;
    std::string text;
    {
        Configuration configuration(&allocator);
        configuration.setCategoryNameFilterCallback(
            Configuration::OlderCategoryNameFilterCallback(fndfr_Counted::create<FILTER>(nullptr)));
        apql_String output(&allocator);
        configuration.categoryNameFilterCallback()(&output, name);
        // Copied into a std::string because output is gone once the block ends.
        text = output.c_str();
    }
    EXPECT_TRUE(allocator.live.empty());
    return text;
}

TEST(ApqlLoggerManagerConfiguration, OlderFilterRunsBehindAnAdapter) {
    EXPECT_EQ(filtered<ReplacingFilter>("net.io"), "NET.IO");
    // The zero the adapter puts first does not cut an appended name to nothing.
    EXPECT_EQ(filtered<AppendingFilter>("net.io"), "NET.IO");
    // A filter that writes nothing yields an empty name, not the original one.
    EXPECT_EQ(filtered<UntouchingFilter>("net.io"), "");

    // A null older callback must leave the filter unset; an adapter wrapped around it would make
    // isSet answer true with nothing behind it to call.
    Configuration configuration;
    configuration.setCategoryNameFilterCallback(Configuration::OlderCategoryNameFilterCallback());
    EXPECT_FALSE(configuration.categoryNameFilterCallback().isSet());
}

}  // namespace
}  // namespace OstraneLP
