/*
 * Collects the settings a logger manager is built from, and copies, compares and prints them. The
 * numeric setters pass through to the defaults object, which does the range checks, while the
 * schema and the callbacks are stored as given. No setter reads what another one stored, so they
 * can be called in any order. A category name filter of the older array form is wrapped in an
 * adapter, so d_categoryNameFilter has a single type; when it is called, adaptOlderFilter turns
 * the output string into an array for the older filter and copies the result back.
 */
#include "kqoapi/groups/apq/apql_loggermanagerconfiguration.h"

#include "kqoapi/groups/apq/apql_printblock.h"
#include "kqoapi/groups/fnd/fndfi_vfunc2f3.h"
#include "kqoapi/groups/fnd/fndma_default.h"

namespace OstraneLP {
namespace {

using Configuration = apql_LoggerManagerConfiguration;
using OlderFilter = Configuration::OlderCategoryNameFilterCallback;

// Runs an older filter on behalf of the current form: the older filter gets
// the output's text followed by a zero character, and the output takes the
// array's whole content.
void adaptOlderFilter(apql_String* output, const char* name, const OlderFilter& filter) {
    fnda_Array<char> array(output->data(), static_cast<int>(output->size()),
                           output->get_allocator().allocator());
    // Index of the added zero. With an empty output it is 0, and a filter appending "EQ" leaves
    // zero, E, Q: length 3 exceeds 1, so the zero is removed and "EQ" remains. A filter that
    // writes E, Q, zero in place has no zero at index 0, so nothing is removed.
    const int terminator = array.length();
    array.setLength(terminator + 1);
    filter(&array, name);
    // A filter that appends its name leaves it behind the zero put there for
    // filters that read the array as a C string; that zero would cut the name
    // to nothing, so it goes.
    if (array.length() > terminator + 1 && array[terminator] == '\0') array.remove(terminator);
    // Assigning by length keeps embedded and trailing zeros in the output; whoever reads the name
    // has to stop at the first one.
    output->assign(array.data(), static_cast<std::size_t>(array.length()));
}

using OlderFilterAdapter = fndfi_Vfunc2F3<void (*)(apql_String*, const char*, const OlderFilter&),
                                          apql_String*, const char*, OlderFilter>;

const char* nullness(bool isSet) {
    return isSet ? "is not null" : "is null";
}

}  // namespace

// The schema is built from d_allocator_p, so that member has to stay declared ahead of it in the
// class.
apql_LoggerManagerConfiguration::apql_LoggerManagerConfiguration(fndma_Allocator* basicAllocator)
    : d_allocator_p(fndma_Default::allocator(basicAllocator)), d_userFieldsSchema(d_allocator_p) {}

// The original's allocator is not taken over: the copy's schema, and adapters it makes later, use
// basicAllocator or the default one.
apql_LoggerManagerConfiguration::apql_LoggerManagerConfiguration(
    const apql_LoggerManagerConfiguration& original, fndma_Allocator* basicAllocator)
    : d_allocator_p(fndma_Default::allocator(basicAllocator)),
      d_defaults(original.d_defaults),
      d_userFieldsSchema(original.d_userFieldsSchema, d_allocator_p),
      d_userPopulator(original.d_userPopulator),
      d_categoryNameFilter(original.d_categoryNameFilter),
      d_defaultThresholdLevelsCallback(original.d_defaultThresholdLevelsCallback),
      d_logOrder(original.d_logOrder) {}

// An adapted older filter received from rhs is shared, not rebuilt, so it still occupies memory
// from the allocator it was made with.
apql_LoggerManagerConfiguration& apql_LoggerManagerConfiguration::operator=(
    const apql_LoggerManagerConfiguration& rhs) {
    d_defaults = rhs.d_defaults;
    d_userFieldsSchema = rhs.d_userFieldsSchema;
    d_userPopulator = rhs.d_userPopulator;
    d_categoryNameFilter = rhs.d_categoryNameFilter;
    d_defaultThresholdLevelsCallback = rhs.d_defaultThresholdLevelsCallback;
    d_logOrder = rhs.d_logOrder;
    return *this;
}

int apql_LoggerManagerConfiguration::setDefaultRecordBufferSizeIfValid(int numBytes) {
    return d_defaults.setDefaultRecordBufferSizeIfValid(numBytes);
}

int apql_LoggerManagerConfiguration::setDefaultLoggerBufferSizeIfValid(int numBytes) {
    return d_defaults.setDefaultLoggerBufferSizeIfValid(numBytes);
}

int apql_LoggerManagerConfiguration::setDefaultThresholdLevelsIfValid(int recordLevel,
                                                                      int passLevel,
                                                                      int triggerLevel,
                                                                      int triggerAllLevel) {
    return d_defaults.setDefaultThresholdLevelsIfValid(recordLevel, passLevel, triggerLevel,
                                                       triggerAllLevel);
}

void apql_LoggerManagerConfiguration::setUserFieldsSchema(const fndm_Schema& schema,
                                                          const UserPopulatorCallback& populator) {
    d_userFieldsSchema = schema;
    d_userPopulator = populator;
}

void apql_LoggerManagerConfiguration::setCategoryNameFilterCallback(
    const CategoryNameFilterCallback& filter) {
    d_categoryNameFilter = filter;
}

void apql_LoggerManagerConfiguration::setCategoryNameFilterCallback(
    const OlderCategoryNameFilterCallback& filter) {
    // An adapter around an empty filter would itself count as set, so print would report "is not
    // null" and a caller would end up invoking an empty functor.
    if (!filter.isSet()) {
        d_categoryNameFilter = CategoryNameFilterCallback();
        return;
    }
    // Each call makes a new adapter. Two configurations given the same older filter separately
    // therefore compare unequal, while a configuration and its copy compare equal.
    d_categoryNameFilter = CategoryNameFilterCallback(
        fndfr_Counted::create<OlderFilterAdapter>(d_allocator_p, &adaptOlderFilter, filter));
}

void apql_LoggerManagerConfiguration::setDefaultThresholdLevelsCallback(
    const DefaultThresholdLevelsCallback& callback) {
    d_defaultThresholdLevelsCallback = callback;
}

bool apql_LoggerManagerConfiguration::operator==(
    const apql_LoggerManagerConfiguration& other) const {
    // The allocator takes no part in the comparison.
    return d_defaults == other.d_defaults && d_userFieldsSchema == other.d_userFieldsSchema &&
           d_userPopulator == other.d_userPopulator &&
           d_categoryNameFilter == other.d_categoryNameFilter &&
           d_defaultThresholdLevelsCallback == other.d_defaultThresholdLevelsCallback &&
           d_logOrder == other.d_logOrder;
}

std::ostream& apql_LoggerManagerConfiguration::print(std::ostream& stream, int level,
                                                     int spacesPerLevel) const {
    apql_PrintBlock block(stream, level, spacesPerLevel);
    // The block's own lines check this themselves, but the schema below prints straight to the
    // stream, so an inactive block has to stop here.
    if (!block.isActive()) return stream;
    block.line("Defaults:", "");
    // innerLevel comes from the absolute level, so nested values indent their opening bracket even
    // when level is negative: -2 gives 3 here.
    d_defaults.print(stream, block.innerLevel(), spacesPerLevel);
    block.line("User Fields Schema:", "");
    d_userFieldsSchema.print(stream, block.innerLevel(), spacesPerLevel);
    block.line("User Fields Populator functor ", nullness(d_userPopulator.isSet()));
    block.line("Category Name Filter functor ", nullness(d_categoryNameFilter.isSet()));
    block.line("Default Threshold Callback functor ",
               nullness(d_defaultThresholdLevelsCallback.isSet()));
    block.line("Logging order is ", d_logOrder == LIFO ? "LIFO" : "FIFO");
    return block.close();
}

std::ostream& operator<<(std::ostream& stream,
                         const apql_LoggerManagerConfiguration& configuration) {
    return configuration.print(stream, 0, 4);
}

}  // namespace OstraneLP
