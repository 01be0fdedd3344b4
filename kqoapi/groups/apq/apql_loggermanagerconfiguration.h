#pragma once

#include <ostream>

#include "kqoapi/groups/apq/apql_loggermanagerdefaults.h"
#include "kqoapi/groups/apq/apql_string.h"
#include "kqoapi/groups/fnd/fnda_array.h"
#include "kqoapi/groups/fnd/fndf_vfunc2.h"
#include "kqoapi/groups/fnd/fndf_vfunc5.h"
#include "kqoapi/groups/fnd/fndm_listimp.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/fndma_allocator.h"

namespace OstraneLP {

// How a logger manager is built: the defaults, the user fields every record
// carries, three optional callbacks and the order in which a logger
// publishes its buffer. The manager copies what it needs when it is built;
// later changes to a configuration do not reach it.
//
// The callbacks are shared functors: copying a configuration shares them,
// and two configurations hold the same callback only when they share its
// representation.
class apql_LoggerManagerConfiguration {
public:
    // Called with each new record's user fields (empty) and the schema, to
    // fill them.
    using UserPopulatorCallback = fndf_Vfunc2<fndm_ListImp*, fndm_Schema>;
    // Called with an empty output string and the name a caller gave; what it
    // leaves in the string, up to the first zero character, is the name the
    // manager files the category under.
    using CategoryNameFilterCallback = fndf_Vfunc2<apql_String*, const char*>;
    // The older filter form: called with a character array and the name.
    // The array holds a single zero character; the filter either leaves its
    // name in place of it or appends its name after it (the name then ends
    // at the next zero character or at the array's end).
    using OlderCategoryNameFilterCallback = fndf_Vfunc2<fnda_Array<char>*, const char*>;
    // Called with the four levels (record, pass, trigger, trigger-all) to
    // fill in and the filtered name of a category about to be made by
    // name alone.
    using DefaultThresholdLevelsCallback = fndf_Vfunc5<int*, int*, int*, int*, const char*>;

    enum LogOrder { FIFO = 0, LIFO = 1 };

    // Default values, an empty schema, no callbacks, LIFO. The schema's
    // memory comes from basicAllocator (null: the default allocator).
    explicit apql_LoggerManagerConfiguration(fndma_Allocator* basicAllocator = nullptr);
    apql_LoggerManagerConfiguration(const apql_LoggerManagerConfiguration& original,
                                    fndma_Allocator* basicAllocator = nullptr);
    // Copies every member; the allocator stays this configuration's.
    apql_LoggerManagerConfiguration& operator=(const apql_LoggerManagerConfiguration& rhs);

    void setDefaultValues(const apql_LoggerManagerDefaults& defaults) { d_defaults = defaults; }
    // As the defaults' setters: 0 when stored, -1 with nothing changed.
    int setDefaultRecordBufferSizeIfValid(int numBytes);
    int setDefaultLoggerBufferSizeIfValid(int numBytes);
    int setDefaultThresholdLevelsIfValid(int recordLevel, int passLevel, int triggerLevel,
                                         int triggerAllLevel);

    // A copy of schema, and the populator that fills records against it.
    void setUserFieldsSchema(const fndm_Schema& schema, const UserPopulatorCallback& populator);
    void setCategoryNameFilterCallback(const CategoryNameFilterCallback& filter);
    // Stores filter behind an adapter of the current form (made from the
    // configuration's allocator); an empty filter clears the filter.
    void setCategoryNameFilterCallback(const OlderCategoryNameFilterCallback& filter);
    void setDefaultThresholdLevelsCallback(const DefaultThresholdLevelsCallback& callback);
    void setLogOrder(LogOrder logOrder) { d_logOrder = logOrder; }

    const apql_LoggerManagerDefaults& defaults() const { return d_defaults; }
    const fndm_Schema& userFieldsSchema() const { return d_userFieldsSchema; }
    const UserPopulatorCallback& userPopulatorCallback() const { return d_userPopulator; }
    const CategoryNameFilterCallback& categoryNameFilterCallback() const {
        return d_categoryNameFilter;
    }
    const DefaultThresholdLevelsCallback& defaultThresholdLevelsCallback() const {
        return d_defaultThresholdLevelsCallback;
    }
    LogOrder logOrder() const { return d_logOrder; }

    // Equal defaults, equal schemas, the same three callbacks, equal orders.
    bool operator==(const apql_LoggerManagerConfiguration& other) const;

    // "[", then one level deeper "Defaults:" and the defaults, "User Fields
    // Schema:" and the schema, whether each callback "is not null" or "is
    // null", "Logging order is " LIFO or FIFO; then "]". Separators and
    // levels as apql_LoggerManagerDefaults::print.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    fndma_Allocator* d_allocator_p;
    apql_LoggerManagerDefaults d_defaults;
    fndm_Schema d_userFieldsSchema;
    UserPopulatorCallback d_userPopulator;
    CategoryNameFilterCallback d_categoryNameFilter;
    DefaultThresholdLevelsCallback d_defaultThresholdLevelsCallback;
    LogOrder d_logOrder = LIFO;
};

// print at level 0 with 4 spaces per level.
std::ostream& operator<<(std::ostream& stream,
                         const apql_LoggerManagerConfiguration& configuration);

}  // namespace OstraneLP
