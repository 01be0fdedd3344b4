/*
 * Parses complete sample scripts and compares parts of the resulting syntax trees with their text
 * renderings, without running the scripts. Tests call Parse, look into the module it returns and
 * check procedures, variables, single statements and source positions. The renderings are prefix
 * forms such as (let target value), so nesting and grouping can be read straight from the expected
 * strings.
 */
#include <gtest/gtest.h>

#include "enable/syntax/parser.h"
#include "enable/tests/parser_support.h"
#include "enable/tests/sample_scripts.h"
#include "enable/tests/tree_text.h"

namespace enable {
namespace {

using testing::BlockText;
using testing::FirstDiagnostic;

// The result refers into the module, so the ParsedText that owns it must outlive it; the tests
// keep that in a named local. Names must match in case. An unknown name fails the test but still
// returns the first procedure, so the module needs at least one.
const Procedure& ProcedureNamed(const Module& module, std::string_view name) {
    for (const Procedure& procedure : module.procedures) {
        if (procedure.name == name) return procedure;
    }
    ADD_FAILURE() << "no procedure " << name;
    return module.procedures.front();
}

TEST(ScriptsTest, TypicalIndicatorScriptsParse) {
    for (const std::string_view script : {testing::kCrossoverScript, testing::kMomentumScript,
                                          testing::kLevelsScript, testing::kDefaultScriptText}) {
        const ParsedText parsed = Parse(script, 1);
        EXPECT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed) << "\n" << script;
        EXPECT_EQ(parsed.module.procedures.front().name, "Initialize");
    }
}

TEST(ScriptsTest, ScriptTreesHoldWhatTheTextSays) {
    const ParsedText crossover = Parse(testing::kCrossoverScript, 1);
    const Block& calculate = ProcedureNamed(crossover.module, "Calculate").body;
    EXPECT_EQ(testing::StatementText(*calculate[1]),
              "(let f (call (. (call (. Fast GetField) \"MA\") GetValue) 0))");
    EXPECT_EQ(testing::StatementText(*calculate.back()),
              "(invoke SetOutputField (call (. (call Data \"SPY\" \"*\") GetField) \"Close\") "
              "\"Index\")");

    const ParsedText momentum = Parse(testing::kMomentumScript, 1);
    EXPECT_TRUE(momentum.module.optionExplicit);
    EXPECT_EQ(testing::VariableText(momentum.module.variables[0]), "History(1 To LENGTH):Double");
    const Procedure& average = ProcedureNamed(momentum.module, "Average");
    // Only the first 60 characters are compared, which is why the expected text breaks off inside
    // INVALID.
    EXPECT_EQ(BlockText(average.body).substr(0, 60),
              "[(Dim i:Long total:Double) (If1 (<= n 0) [(let Average INVAL");
    const Block& steps = ProcedureNamed(momentum.module, "Calculate").body;
    EXPECT_EQ(testing::StatementText(*steps.back()), "(Resume Next)");
    EXPECT_EQ(steps.back()->position, (SourcePosition{1, 51, 5}));
}

TEST(ScriptsTest, PresetColumnScriptsParse) {
    for (const std::string_view script : testing::kPresetColumnScripts) {
        const ParsedText parsed = Parse(script, 1);
        // These checks are fatal because the lines after them index into variables and procedures.
        ASSERT_TRUE(parsed.Succeeded()) << FirstDiagnostic(parsed) << "\n" << script;
        ASSERT_EQ(parsed.module.variables.size(), 2u);
        EXPECT_EQ(parsed.module.variables[0].type.type, BasicType::Object);
        ASSERT_EQ(parsed.module.procedures.size(), 2u);
        EXPECT_EQ(BlockText(parsed.module.procedures[0].body).substr(0, 21),
                  "[(invoke() SetDecimal");
    }
    const ParsedText first = Parse(testing::kPresetColumnScripts[0], 1);
    const Block& calculate = first.module.procedures[1].body;
    // And groups to the left, so the outer And holds the first two comparisons as its left
    // operand, and brackets in the script survive as a paren node.
    EXPECT_EQ(testing::StatementText(*calculate.back()),
              "(If (And (And (<> dShort INVALID) (<> dFloat INVALID)) (<> dFloat 0)) "
              "[(invoke() SetValue (* (paren (/ dShort dFloat)) 100))])");
}

}  // namespace
}  // namespace enable
