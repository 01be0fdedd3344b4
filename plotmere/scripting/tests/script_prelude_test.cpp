/*
 * Checks the declarations that ScriptPrelude() returns and the default script text, first as raw
 * characters and then as the engine's parser reads them. The raw test pins the size, the line
 * endings and a few passages, spacing included. The others parse the text afresh, so they share no
 * state, and compare the constants with kListedConstants as an ordered list, which also reveals a
 * missing, doubled or moved entry. INVALID is left out of that list and compared bit by bit
 * instead. Adding a constant to the prelude therefore means changing the size, the line count and
 * the list together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "enable/syntax/parser.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/script_prelude.h"

namespace {

// The constants as the product's documentation lists them, in order.
constexpr const char* kListedConstants =
    "HOURLY=60 DAILY=-1 WEEKLY=-2 MONTHLY=-3 QUARTERLY=-4 NOINTERVAL=0 YESNO=5000 "
    "MARKER_NONE=0 MARKER_SQUARE=1 MARKER_CIRCLE=2 MARKER_DIAMOND=3 MARKER_TRIANGLE=4 "
    "PEN_SOLID=0 PEN_DASH=1 PEN_DOT=2 PEN_DASHDOT=3 PEN_DASHDOTDOT=4 PEN_NONE=5 "
    "BLACK=0 BLUE=16711680 CYAN=16776960 GREEN=65280 YELLOW=65535 RED=255 MAGENTA=16711935 "
    "DARK_GRAY=8421504 LIGHT_GRAY=12632256 DARK_BLUE=8388608 DARK_CYAN=8421376 DARK_GREEN=32768 "
    "DARK_YELLOW=32896 DARK_RED=128 DARK_MAGENTA=8388736 PURPLE=13369497 ORANGE=26367 "
    "PINK=13408767 DARK_BROWN=3355494 WHITE=16777215 POWDER_BLUE=16764108 PASTEL_BLUE=16751001 "
    "BABY_BLUE=16750950 ELECTRIC_BLUE=16737894 TWILIGHT_BLUE=13395558 NAVY_BLUE=10040064 "
    "DEEP_NAVY_BLUE=6684672 DESERT_BLUE=10053171 SKY_BLUE=16763904 ICE_BLUE=16777113 "
    "LIGHT_BLUEGREEN=13421721 OCEAN_GREEN=10066278 MOSS_GREEN=6710835 DEEP_GREEN=3355392 "
    "FOREST_GREEN=3368448 GRASS_GREEN=3381504 KENTUCKY_GREEN=6723891 LIGHT_GREEN=6736947 "
    "SPRING_GREEN=3394611 TURQUOISE=13434726 SEA_GREEN=10079283 FADED_GREEN=10079385 "
    "GHOST_GREEN=13434828 MINT_GREEN=10092441 ARMY_GREEN=6723942 AVOCADO_GREEN=3381606 "
    "MARTIAN_GREEN=3394713 DULL_GREEN=6737049 CHARTREUSE=65433 MOON_GREEN=6750156 "
    "MURKY_GREEN=13107 OLIVE_DRAB=3368550 KHAKI=6723993 OLIVE=3381657 BANANA_YELLOW=3394764 "
    "LIGHT_YELLOW=6750207 CHALK=10092543 PALE_YELLOW=13434879 BROWN=3368601 RED_BROWN=3368652 "
    "GOLD=3381708 AUTUMN_ORANGE=3368703 LIGHT_ORANGE=3381759 PEACH=6724095 DEEP_YELLOW=52479 "
    "SAND=10079487 WALNUT=13158 RUBY_RED=153 BRICK_RED=13260 TROPICAL_PINK=6711039 "
    "SOFT_PINK=10066431 FADED_PINK=13421823 CRIMSON=6697881 REGAL_RED=6697932 "
    "DEEP_ROSE=10040268 NEON_RED=6684927 DEEP_PINK=10053375 HOT_PINK=10040319 "
    "DUSTY_ROSE=10053324 PLUM=6684774 DEEP_VIOLET=10027161 LIGHT_VIOLET=16751103 "
    "VIOLET=13395660 DUSTY_PLUM=10053273 PALE_PURPLE=13408716 MAJESTIC_PURPLE=13382553 "
    "NEON_PURPLE=16724940 LIGHT_PURPLE=16737996 TWILIGHT_VIOLET=13395609 "
    "EASTER_PURPLE=16751052 DEEP_PURPLE=6684723 GRAPE=10040166 BLUE_VIOLET=16737945 "
    "BLUE_PURPLE=16711833 DEEP_RIVER=13369446 DEEP_AZURE=16724838 STORM_BLUE=10027059 "
    "DEEP_BLUE=13369395 PCT90_BLACK=1644825 PCT80_BLACK=3355443 PCT70_BLACK=5000268 "
    "PCT60_BLACK=6710886 PCT50_BLACK=8355711 PCT40_BLACK=10066329 PCT30_BLACK=11711154 "
    "PCT20_BLACK=13421772 PCT10_BLACK=15066597 COLOR_IGNORE=4294967295 "
    "DISPLAY_LINE=0 DISPLAY_HISTOGRAM=1 DISPLAY_STAIR=2 DISPLAY_BANDS=3 DISPLAY_SHADED_BANDS=4 "
    "DISPLAY_SHADED=5 DISPLAY_COLUMNS=6 SIMPLE=0 EXPONENTIAL=1 WEIGHTED=2 "
    "QFIELD_52HIGH=2 QFIELD_52LOW=3 QFIELD_EPS=4 QFIELD_PE=5 QFIELD_DIV=6 QFIELD_OPEN=7 "
    "QFIELD_HIGH=8 QFIELD_LOW=9 QFIELD_CLOSE=10 QFIELD_TRADE=11 QFIELD_TRADESIZE=12 "
    "QFIELD_VOLUME=13 QFIELD_TRADETIME=14 QFIELD_CHANGE=15 QFIELD_NET=16 QFIELD_BID=17 "
    "QFIELD_BIDSIZE=18 QFIELD_ASK=19 QFIELD_ASKSIZE=20 QFIELD_YESTERDAY=21 QFIELD_EXCHANGE=22";

// The value of a constant written as a number, possibly negated.
double ValueOf(const enable::Expression& expression) {
    // The parser gives a negative constant as a sign applied to a literal: DAILY=-1 arrives as a
    // unary expression over 1 and comes back as -(1). The operator isn't looked at, so a unary
    // expression is taken to be a minus.
    if (expression.Is<enable::UnaryExpression>()) {
        return -ValueOf(*expression.As<enable::UnaryExpression>().operand);
    }
    const auto& literal = expression.As<enable::LiteralExpression>();
    // Whole numbers of both sizes are kept in `integer`, and the remaining types are read from
    // `real`. COLOR_IGNORE is among the latter, because it is too large for a Long.
    switch (literal.type) {
        case enable::LiteralType::Integer:
        case enable::LiteralType::Long:
            return static_cast<double>(literal.integer);
        default:
            return literal.real;
    }
}

TEST(ScriptPreludeTest, TextHasItsLinesAndLength) {
    const std::string_view prelude = ScriptPrelude();
    // The exact size catches even a changed space, which the parsed comparisons below would not
    // notice.
    EXPECT_EQ(prelude.size(), 3934u);
    EXPECT_EQ(std::count(prelude.begin(), prelude.end(), '\n'), 162);
    EXPECT_EQ(prelude.find('\r'), std::string_view::npos);
    // The text ends with a line break, so the number of breaks is also the number of lines, and
    // text put after it starts on a line of its own.
    EXPECT_EQ(prelude.back(), '\n');
    // The passages keep the uneven spacing, "HOURLY = 60" beside "MARKER_NONE=0", and run across
    // neighbouring lines, so they also fix the order at the places where one group of declarations
    // meets the next.
    for (const char* line :
         {"Declare Function OldUpdate App (ByVal Field$, ByVal Offset&, ByVal Value#) As Boolean\n"
          "Declare Function OldGetField App (ByVal Field$) As FieldScript\nConst HOURLY = 60\n",
          "\nConst NOINTERVAL = 0\nConst INVALID = 2.2250738585072014e-308\n"
          "Const YESNO = 5000\nConst MARKER_NONE=0\n",
          "\nConst PCT10_BLACK=15066597\nConst COLOR_IGNORE=4294967295\nConst DISPLAY_LINE=0\n",
          "\nConst QFIELD_EXCHANGE=22\nDim CURRENTBAR As Long\nDim INTERVAL As Long\n"}) {
        EXPECT_NE(prelude.find(line), std::string_view::npos) << line;
    }
    // The first and the last occurrence are the same one, so the line isn't repeated.
    EXPECT_EQ(prelude.rfind("Const QFIELD_52HIGH=2\n"), prelude.find("Const QFIELD_52HIGH=2\n"));
}

TEST(ScriptPreludeTest, EveryConstantReadsBack) {
    const enable::ParsedText parsed = enable::Parse(ScriptPrelude(), 0);
    // The message is only built when the parse failed, so diagnostics[0] isn't touched on success.
    ASSERT_TRUE(parsed.Succeeded()) << parsed.diagnostics[0].message;
    const enable::Module& module = parsed.module;

    std::istringstream listed(kListedConstants);
    std::vector<std::pair<std::string, double>> expected;
    // Entries are separated by white space and split at the equals sign: "DAILY=-1" gives the name
    // DAILY and the value -1. The numbers are whole and at most 4294967295, which a double holds
    // exactly, so comparing with == is sound.
    for (std::string entry; listed >> entry;) {
        const auto equals = entry.find('=');
        expected.emplace_back(entry.substr(0, equals), std::stod(entry.substr(equals + 1)));
    }
    std::vector<std::pair<std::string, double>> read;
    for (const enable::ConstantDeclaration& constant : module.constants) {
        // INVALID isn't in the list. Its value needs a stricter comparison, made further down.
        if (constant.name != "INVALID") read.emplace_back(constant.name, ValueOf(*constant.value));
    }
    // Compares names, values and order at once, and the lengths with them.
    EXPECT_EQ(read, expected);

    // Returns the literal itself rather than its number, so that its type can be checked. This
    // suits constants without a sign. A negative one such as DAILY isn't a literal at its top
    // level.
    auto named = [&module](std::string_view name) -> const enable::LiteralExpression& {
        const auto it = std::find_if(module.constants.begin(), module.constants.end(),
                                     [name](const auto& c) { return c.name == name; });
        EXPECT_NE(it, module.constants.end()) << name;
        return it->value->As<enable::LiteralExpression>();
    };
    const double invalid = named("INVALID").real;
    // Scripts test for a missing value with `= INVALID`, so the constant has to be the very same
    // double as kNoValue. A decimal text that rounded to the neighbouring double would break that
    // test while looking right.
    EXPECT_EQ(std::memcmp(&invalid, &kNoValue, sizeof invalid), 0);
    EXPECT_EQ(named("INVALID").type, enable::LiteralType::Double);
    // A literal takes the smallest type that holds it: 22 fits a 16-bit Integer, 16711680 needs a
    // 32-bit Long, and 4294967295 is above the Long's limit of 2147483647 and becomes a Double.
    EXPECT_EQ(named("COLOR_IGNORE").type, enable::LiteralType::Double);
    EXPECT_EQ(named("BLUE").type, enable::LiteralType::Long);
    EXPECT_EQ(named("QFIELD_EXCHANGE").type, enable::LiteralType::Integer);
}

TEST(ScriptPreludeTest, HostFunctionsAndGlobalsAreDeclared) {
    const enable::ParsedText parsed = enable::Parse(ScriptPrelude(), 0);
    ASSERT_TRUE(parsed.Succeeded());
    const auto& hosts = parsed.module.hostDeclarations;
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].name, "OldUpdate");
    ASSERT_EQ(hosts[0].parameters.size(), 3u);
    // The types come from the suffixes in the declaration: Field$ is a String, Offset& a Long and
    // Value# a Double.
    EXPECT_EQ(hosts[0].parameters[0].type.type, enable::BasicType::String);
    EXPECT_EQ(hosts[0].parameters[1].type.type, enable::BasicType::Long);
    EXPECT_EQ(hosts[0].parameters[2].type.type, enable::BasicType::Double);
    EXPECT_TRUE(hosts[0].parameters[2].byVal);
    EXPECT_EQ(hosts[0].returnType.type, enable::BasicType::Boolean);
    EXPECT_EQ(hosts[1].name, "OldGetField");
    // FieldScript is no basic type, so it is kept by name as an object type.
    EXPECT_EQ(hosts[1].returnType.objectType, "FieldScript");

    const auto& globals = parsed.module.variables;
    ASSERT_EQ(globals.size(), 2u);
    EXPECT_EQ(globals[0].name, "CURRENTBAR");
    EXPECT_EQ(globals[1].name, "INTERVAL");
    EXPECT_EQ(globals[1].type.type, enable::BasicType::Long);
    // The prelude brings no procedures of its own, which leaves names such as Calculate to the
    // script.
    EXPECT_TRUE(parsed.module.procedures.empty());
}

TEST(ScriptPreludeTest, DefaultTextDefinesBothSubs) {
    const enable::ParsedText parsed = enable::Parse(kDefaultScriptText, 1);
    ASSERT_TRUE(parsed.Succeeded());
    ASSERT_EQ(parsed.module.procedures.size(), 2u);
    EXPECT_EQ(parsed.module.procedures[0].name, "Initialize");
    EXPECT_EQ(parsed.module.procedures[1].name, "Calculate");
    // The default Calculate has nothing in it, not even a statement that does nothing.
    EXPECT_TRUE(parsed.module.procedures[1].body.empty());
}

}  // namespace
