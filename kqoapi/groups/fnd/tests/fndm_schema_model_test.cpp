/*
 * Drives a schema and a plain model built from standard maps through the same random sequence of
 * operations and compares them after each step. Each operation helper predicts from the model
 * whether the schema must refuse the call, asserts the outcome, and changes the model only on
 * success. The check functions then look up present and absent names and ids in the schema and
 * expect the model's answers. Copies are made, compared and dropped along the way, and in the end
 * no allocation may be left.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kqoapi/groups/fnd/fndm_elemtype.h"
#include "kqoapi/groups/fnd/fndm_schema.h"
#include "kqoapi/groups/fnd/tests/counting_allocator.h"

namespace OstraneLP {
namespace {

using T = fndm_ElemType;
using Name = std::optional<std::string>;

// names and ids hold field indexes, and only for fields that have a name or an id; fieldNames has
// an entry for each field.
struct ModelRecord {
    Name name;
    std::vector<Name> fieldNames;
    std::map<std::string, int> names;
    // Emptiness matters: until the first id is given, lookup by id means lookup by index.
    std::map<int, int> ids;
};

// Both maps also matter for their order, since the schema's walks by name and by id must follow
// it.
struct ModelEnumeration {
    Name name;
    std::map<std::string, int> byName;
    std::map<int, std::string> byId;
    // One more than the id added last, not than the largest: after 9 and then 2 it is 3. INT_MIN
    // means that renumbering reached INT_MAX.
    int nextId = 0;
};

struct Model {
    std::vector<ModelRecord> records;
    std::vector<ModelEnumeration> enumerations;
    // Shared by records and enumerations, since a name may belong to just one of them.
    std::set<std::string> names;
};

const char* cstr(const Name& name) {
    return name ? name->c_str() : nullptr;
}

class SchemaModelTest : public ::testing::Test {
protected:
    // The fixed seed makes a failing sequence repeatable with the same standard library.
    std::mt19937 random{20261212};
    CountingAllocator allocator;
    Model model;

    // n must be positive; callers leave early when there is nothing to pick from.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // One name in five is absent, and the small number of different names makes collisions
    // frequent.
    Name pickName(const char* prefix, int n) {
        if (pick(5) == 0) return std::nullopt;
        return std::string(prefix) + std::to_string(pick(n));
    }

    void createRecord(fndm_Schema& schema) {
        const Name name = pickName("n", 12);
        const int type = pick(2);
        const fndm_RecordDef* made = schema.createRecord(cstr(name), type);
        const bool taken = name && model.names.count(*name);
        // A fatal failure leaves just this helper; the test loop looks for it afterwards. Past the
        // check for taken, made is not null.
        ASSERT_EQ(taken, made == nullptr);
        if (taken) return;
        EXPECT_EQ(static_cast<int>(model.records.size()), made->recordIndex());
        EXPECT_EQ(type, made->recordType());
        model.records.push_back({name, {}, {}, {}});
        if (name) model.names.insert(*name);
    }

    void createEnumeration(fndm_Schema& schema) {
        const Name name = pickName("n", 12);
        const fndm_EnumerationDef* made = schema.createEnumeration(cstr(name));
        const bool taken = name && model.names.count(*name);
        ASSERT_EQ(taken, made == nullptr);
        if (taken) return;
        model.enumerations.push_back({name, {}, {}, 0});
        if (name) model.names.insert(*name);
    }

    void setName(fndm_Schema& schema) {
        const Name name = pickName("n", 12);
        const bool ofRecord = pick(2) == 0;
        const int count =
            static_cast<int>(ofRecord ? model.records.size() : model.enumerations.size());
        if (count == 0) return;
        const int index = pick(count);
        Name& current = ofRecord ? model.records[index].name : model.enumerations[index].name;
        const int result = ofRecord
                               ? schema.setRecordName(schema.record(index), cstr(name))
                               : schema.setEnumerationName(schema.enumeration(index), cstr(name));
        // A name can be given once; this call neither changes nor removes it later.
        const bool refused = !name || current || model.names.count(*name);
        ASSERT_EQ(refused ? -1 : 0, result);
        if (refused) return;
        current = name;
        model.names.insert(*name);
    }

    void appendField(fndm_Schema& schema) {
        if (model.records.empty()) return;
        const int r = pick(static_cast<int>(model.records.size()));
        static const int types[] = {T::INT, T::STRING, T::DOUBLE, T::LIST, T::TABLE, T::CHOICE};
        const int type = types[pick(6)];
        fndm_FieldSpec spec(type, &allocator);
        // Constraints come from this same schema and suit the type, so only the name or the id can
        // cause a refusal. The record chosen may be the one being extended.
        if (T::isAggregateType(type)) {
            spec.setConstraint(schema.record(pick(static_cast<int>(model.records.size()))));
        } else if (!model.enumerations.empty() && pick(2) == 0) {
            spec.setEnumConstraint(
                schema.enumeration(pick(static_cast<int>(model.enumerations.size()))));
        }
        const Name name = pickName("f", 6);
        const int id = pick(3) == 0 ? pick(10) : INT_MIN;
        ModelRecord& record = model.records[r];
        const fndm_FieldDef* made = schema.record(r)->appendField(spec, cstr(name), id);
        // The first id is free even if it equals the index of an earlier field. INT_MIN stands for
        // no id and never enters ids, so fields without an id do not collide.
        const bool refused =
            (name && record.names.count(*name)) || (!record.ids.empty() && record.ids.count(id));
        ASSERT_EQ(refused, made == nullptr);
        if (refused) return;
        const int index = static_cast<int>(record.fieldNames.size());
        record.fieldNames.push_back(name);
        if (name) record.names[*name] = index;
        if (id != INT_MIN) record.ids[id] = index;
    }

    void addEnumerator(fndm_Schema& schema) {
        if (model.enumerations.empty()) return;
        const int e = pick(static_cast<int>(model.enumerations.size()));
        const Name name = pick(8) == 0 ? Name("") : pickName("v", 8);
        // Ids run from -3 to 10; one call in ten passes INT_MIN, which is refused and is also the
        // failure result.
        const int id = pick(10) == 0 ? INT_MIN : pick(14) - 3;
        ModelEnumeration& enumeration = model.enumerations[e];
        const bool refused = !name || name->empty() || id == INT_MIN ||
                             enumeration.byName.count(*name) || enumeration.byId.count(id);
        ASSERT_EQ(refused ? INT_MIN : id, schema.enumeration(e)->addEnumerator(cstr(name), id));
        if (refused) return;
        enumeration.byName[*name] = id;
        enumeration.byId[id] = *name;
        enumeration.nextId = id + 1;
    }

    void renumber(fndm_Schema& schema) {
        if (model.enumerations.empty()) return;
        const int e = pick(static_cast<int>(model.enumerations.size()));
        // The high values meet the upper limit: from INT_MAX - 3 four names fit, from INT_MAX one.
        static const int firsts[] = {-2, 0, 5, INT_MAX - 3, INT_MAX, INT_MIN};
        const int first = firsts[pick(6)];
        ModelEnumeration& enumeration = model.enumerations[e];
        // Computed wider than int so that the sum cannot overflow; an empty enumeration gives
        // first - 1 and is accepted unless first is INT_MIN.
        const long long last = static_cast<long long>(first) + enumeration.byName.size() - 1;
        const bool refused = first == INT_MIN || last > INT_MAX;
        ASSERT_EQ(refused ? -1 : 0, schema.enumeration(e)->renumberByName(first));
        if (refused) return;
        int id = first;
        enumeration.byId.clear();
        for (auto& [name, value] : enumeration.byName) {
            value = id;
            enumeration.byId[id] = name;
            // The last name may have received INT_MAX, beyond which id must not be incremented.
            if (id < INT_MAX) ++id;
        }
        // Three names from 5 get 5, 6 and 7 and leave 8 as the next id.
        enumeration.nextId = enumeration.byName.empty() ? first
                             : last == INT_MAX          ? INT_MIN
                                                        : static_cast<int>(last + 1);
    }

    void checkRecord(const fndm_RecordDef& record, const ModelRecord& expected) {
        ASSERT_EQ(static_cast<int>(expected.fieldNames.size()), record.numFields());
        EXPECT_EQ(!expected.ids.empty(), record.hasFieldIds());
        for (int i = 0; i < 6; ++i) {
            const std::string name = "f" + std::to_string(i);
            const auto found = expected.names.find(name);
            EXPECT_EQ(found == expected.names.end() ? nullptr : record.field(found->second),
                      record.lookupField(name.c_str()));
        }
        // Ids are drawn from 0 to 9, so each end of the range has a neighbour that is never given
        // as an id.
        for (int id = -1; id <= 10; ++id) {
            const fndm_FieldDef* want = nullptr;
            if (expected.ids.empty()) {
                want = record.field(id);
                // Without this, null on both sides would pass for a valid index.
                if (id >= 0 && id < record.numFields()) {
                    EXPECT_NE(nullptr, want);
                }
            } else if (expected.ids.count(id)) {
                want = record.field(expected.ids.at(id));
            }
            EXPECT_EQ(want, record.lookupField(id));
        }
    }

    void checkEnumeration(const fndm_EnumerationDef& enumeration,
                          const ModelEnumeration& expected) {
        ASSERT_EQ(static_cast<int>(expected.byId.size()), enumeration.numEnumerators());
        EXPECT_EQ(expected.nextId, enumeration.nextId());
        // A null name starts the walk and a null result ends it; each step hands in the name just
        // found, so a skipped or repeated entry shows up.
        auto next = enumeration.nextByName(nullptr);
        for (const auto& [name, id] : expected.byName) {
            ASSERT_NE(nullptr, next.first);
            EXPECT_EQ(name, next.first);
            EXPECT_EQ(id, next.second);
            EXPECT_EQ(id, enumeration.lookupId(name.c_str()));
            next = enumeration.nextByName(next.first);
        }
        EXPECT_EQ(nullptr, next.first);
        // INT_MIN works as the start because no enumerator can have that id.
        next = enumeration.nextById(INT_MIN);
        for (const auto& [id, name] : expected.byId) {
            ASSERT_NE(nullptr, next.first);
            EXPECT_EQ(id, next.second);
            EXPECT_EQ(name, enumeration.lookupName(id));
            next = enumeration.nextById(next.second);
        }
        EXPECT_EQ(nullptr, next.first);
    }

    void check(const fndm_Schema& schema) {
        ASSERT_EQ(static_cast<int>(model.records.size()), schema.numRecords());
        ASSERT_EQ(static_cast<int>(model.enumerations.size()), schema.numEnumerations());
        for (int i = 0; i < 12; ++i) {
            const std::string name = "n" + std::to_string(i);
            const fndm_RecordDef* record = schema.lookupRecord(name.c_str());
            const fndm_EnumerationDef* enumeration = schema.lookupEnumeration(name.c_str());
            EXPECT_EQ(model.names.count(name) != 0, record != nullptr || enumeration != nullptr);
            EXPECT_FALSE(record != nullptr && enumeration != nullptr);
            if (record) {
                EXPECT_EQ(name, cstr(model.records[record->recordIndex()].name));
            }
            if (enumeration) {
                EXPECT_EQ(name, cstr(model.enumerations[enumeration->enumerationIndex()].name));
            }
        }
        for (int r = 0; r < schema.numRecords(); ++r) {
            checkRecord(*schema.record(r), model.records[r]);
        }
        for (int e = 0; e < schema.numEnumerations(); ++e) {
            checkEnumeration(*schema.enumeration(e), model.enumerations[e]);
        }
    }
};

TEST_F(SchemaModelTest, RandomBuildingAndLookupsAgreeWithAMapModel) {
    {
        // The inner scope destroys the schema before the allocator's live blocks are examined.
        fndm_Schema schema(&allocator);
        for (int step = 0; step < 3000; ++step) {
            const int op = pick(100);
            if (op < 10) {
                createRecord(schema);
            } else if (op < 15) {
                createEnumeration(schema);
            } else if (op < 20) {
                setName(schema);
            } else if (op < 55) {
                appendField(schema);
            } else if (op < 85) {
                addEnumerator(schema);
            } else if (op < 90) {
                renumber(schema);
            } else if (op < 99) {
                // Nine steps in a hundred copy the schema with the same allocator, so blocks
                // leaked by a copy are noticed at the end too.
                const fndm_Schema copy(schema, &allocator);
                EXPECT_TRUE(copy == schema);
                std::ostringstream lhs;
                std::ostringstream rhs;
                copy.print(lhs, 0, 4);
                schema.print(rhs, 0, 4);
                EXPECT_EQ(rhs.str(), lhs.str());
                EXPECT_EQ(schema.featureLevel(), copy.featureLevel());
            } else {
                schema.removeAll();
                model = Model();
            }
            // Stop here: with model and schema out of step, an index taken from the model could
            // give a null record or enumeration.
            if (HasFatalFailure()) return;
            check(schema);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_TRUE(allocator.live.empty());
}

}  // namespace
}  // namespace OstraneLP
