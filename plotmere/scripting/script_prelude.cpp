/*
 * Builds, as Basic source text, the declarations that stand before a user's script, from tables of
 * name and number pairs. WritePrelude goes through the tables in a fixed order and hands each one
 * to a PreludeWriter, which adds one line per entry to a single string. ScriptPrelude runs this on
 * its first call and gives a view of that kept string from then on. Moving a row or a table
 * changes the finished text.
 */
#include "plotmere/scripting/script_prelude.h"

#include <cstdint>
#include <string>

namespace {

struct PreludeConstant {
    std::string_view name;
    // 64 bits wide because COLOR_IGNORE, 4294967295, is above the int32_t limit of 2147483647.
    std::int64_t value;
};

// The program's interval codes: positive = minutes.
constexpr PreludeConstant kIntervals[] = {
    {"HOURLY", 60},  {"DAILY", -1},     {"WEEKLY", -2},
    {"MONTHLY", -3}, {"QUARTERLY", -4}, {"NOINTERVAL", 0},
};

constexpr PreludeConstant kMarkers[] = {
    {"MARKER_NONE", 0},    {"MARKER_SQUARE", 1},   {"MARKER_CIRCLE", 2},
    {"MARKER_DIAMOND", 3}, {"MARKER_TRIANGLE", 4},
};

// Numbered as the Win32 pen styles are, from PS_SOLID (0) to PS_NULL (5).
constexpr PreludeConstant kPens[] = {
    {"PEN_SOLID", 0},   {"PEN_DASH", 1},       {"PEN_DOT", 2},
    {"PEN_DASHDOT", 3}, {"PEN_DASHDOTDOT", 4}, {"PEN_NONE", 5},
};

// COLORREF values: red in the low byte, blue in the third.
constexpr PreludeConstant kColours[] = {
    {"BLACK", 0},
    {"BLUE", 16711680},
    {"CYAN", 16776960},
    {"GREEN", 65280},
    {"YELLOW", 65535},
    {"RED", 255},
    {"MAGENTA", 16711935},
    {"DARK_GRAY", 8421504},
    {"LIGHT_GRAY", 12632256},
    {"DARK_BLUE", 8388608},
    {"DARK_CYAN", 8421376},
    {"DARK_GREEN", 32768},
    {"DARK_YELLOW", 32896},
    {"DARK_RED", 128},
    {"DARK_MAGENTA", 8388736},
    {"PURPLE", 13369497},
    {"ORANGE", 26367},
    {"PINK", 13408767},
    {"DARK_BROWN", 3355494},
    {"WHITE", 16777215},
    {"POWDER_BLUE", 16764108},
    {"PASTEL_BLUE", 16751001},
    {"BABY_BLUE", 16750950},
    {"ELECTRIC_BLUE", 16737894},
    {"TWILIGHT_BLUE", 13395558},
    {"NAVY_BLUE", 10040064},
    {"DEEP_NAVY_BLUE", 6684672},
    {"DESERT_BLUE", 10053171},
    {"SKY_BLUE", 16763904},
    {"ICE_BLUE", 16777113},
    {"LIGHT_BLUEGREEN", 13421721},
    {"OCEAN_GREEN", 10066278},
    {"MOSS_GREEN", 6710835},
    {"DEEP_GREEN", 3355392},
    {"FOREST_GREEN", 3368448},
    {"GRASS_GREEN", 3381504},
    {"KENTUCKY_GREEN", 6723891},
    {"LIGHT_GREEN", 6736947},
    {"SPRING_GREEN", 3394611},
    {"TURQUOISE", 13434726},
    {"SEA_GREEN", 10079283},
    {"FADED_GREEN", 10079385},
    {"GHOST_GREEN", 13434828},
    {"MINT_GREEN", 10092441},
    {"ARMY_GREEN", 6723942},
    {"AVOCADO_GREEN", 3381606},
    {"MARTIAN_GREEN", 3394713},
    {"DULL_GREEN", 6737049},
    {"CHARTREUSE", 65433},
    {"MOON_GREEN", 6750156},
    {"MURKY_GREEN", 13107},
    {"OLIVE_DRAB", 3368550},
    {"KHAKI", 6723993},
    {"OLIVE", 3381657},
    {"BANANA_YELLOW", 3394764},
    {"LIGHT_YELLOW", 6750207},
    {"CHALK", 10092543},
    {"PALE_YELLOW", 13434879},
    {"BROWN", 3368601},
    {"RED_BROWN", 3368652},
    {"GOLD", 3381708},
    {"AUTUMN_ORANGE", 3368703},
    {"LIGHT_ORANGE", 3381759},
    {"PEACH", 6724095},
    {"DEEP_YELLOW", 52479},
    {"SAND", 10079487},
    {"WALNUT", 13158},
    {"RUBY_RED", 153},
    {"BRICK_RED", 13260},
    {"TROPICAL_PINK", 6711039},
    {"SOFT_PINK", 10066431},
    {"FADED_PINK", 13421823},
    {"CRIMSON", 6697881},
    {"REGAL_RED", 6697932},
    {"DEEP_ROSE", 10040268},
    {"NEON_RED", 6684927},
    {"DEEP_PINK", 10053375},
    {"HOT_PINK", 10040319},
    {"DUSTY_ROSE", 10053324},
    {"PLUM", 6684774},
    {"DEEP_VIOLET", 10027161},
    {"LIGHT_VIOLET", 16751103},
    {"VIOLET", 13395660},
    {"DUSTY_PLUM", 10053273},
    {"PALE_PURPLE", 13408716},
    {"MAJESTIC_PURPLE", 13382553},
    {"NEON_PURPLE", 16724940},
    {"LIGHT_PURPLE", 16737996},
    {"TWILIGHT_VIOLET", 13395609},
    {"EASTER_PURPLE", 16751052},
    {"DEEP_PURPLE", 6684723},
    {"GRAPE", 10040166},
    {"BLUE_VIOLET", 16737945},
    {"BLUE_PURPLE", 16711833},
    {"DEEP_RIVER", 13369446},
    {"DEEP_AZURE", 16724838},
    {"STORM_BLUE", 10027059},
    {"DEEP_BLUE", 13369395},
    {"PCT90_BLACK", 1644825},
    {"PCT80_BLACK", 3355443},
    {"PCT70_BLACK", 5000268},
    {"PCT60_BLACK", 6710886},
    {"PCT50_BLACK", 8355711},
    {"PCT40_BLACK", 10066329},
    {"PCT30_BLACK", 11711154},
    {"PCT20_BLACK", 13421772},
    {"PCT10_BLACK", 15066597},
    // 0xFFFFFFFF: keep the colour as it is. Written in decimal, scripts read it as a Double.
    {"COLOR_IGNORE", 4294967295},
};

constexpr PreludeConstant kDisplayTypes[] = {
    {"DISPLAY_LINE", 0},    {"DISPLAY_HISTOGRAM", 1},    {"DISPLAY_STAIR", 2},
    {"DISPLAY_BANDS", 3},   {"DISPLAY_SHADED_BANDS", 4}, {"DISPLAY_SHADED", 5},
    {"DISPLAY_COLUMNS", 6},
};

constexpr PreludeConstant kAverageMethods[] = {
    {"SIMPLE", 0},
    {"EXPONENTIAL", 1},
    {"WEIGHTED", 2},
};

// The data feed's quote field ids.
constexpr PreludeConstant kQuoteFields[] = {
    {"QFIELD_52HIGH", 2},     {"QFIELD_52LOW", 3},      {"QFIELD_EPS", 4},
    {"QFIELD_PE", 5},         {"QFIELD_DIV", 6},        {"QFIELD_OPEN", 7},
    {"QFIELD_HIGH", 8},       {"QFIELD_LOW", 9},        {"QFIELD_CLOSE", 10},
    {"QFIELD_TRADE", 11},     {"QFIELD_TRADESIZE", 12}, {"QFIELD_VOLUME", 13},
    {"QFIELD_TRADETIME", 14}, {"QFIELD_CHANGE", 15},    {"QFIELD_NET", 16},
    {"QFIELD_BID", 17},       {"QFIELD_BIDSIZE", 18},   {"QFIELD_ASK", 19},
    {"QFIELD_ASKSIZE", 20},   {"QFIELD_YESTERDAY", 21}, {"QFIELD_EXCHANGE", 22},
};

class PreludeWriter {
public:
    // Takes the line without its line feed; one inside it would add to the 162 lines the header
    // promises.
    void Line(std::string_view line) {
        m_text += line;
        m_text += '\n';
    }
    // The value comes as finished text, so the caller picks its exact digits. INVALID needs this:
    // std::to_string prints a double with six decimals and would give 0.000000.
    void Constant(std::string_view name, std::string_view value, std::string_view equals) {
        m_text += "Const ";
        m_text += name;
        m_text += equals;
        m_text += value;
        m_text += '\n';
    }
    // N is taken from the array itself, so a row added to a table needs no count kept in step. The
    // row for DAILY, -1, with kSpaced gives "Const DAILY = -1"; PEN_DASH, 1, with kTight gives
    // "Const PEN_DASH=1".
    template <std::size_t N>
    void Constants(const PreludeConstant (&constants)[N], std::string_view equals) {
        for (const PreludeConstant& constant : constants) {
            Constant(constant.name, std::to_string(constant.value), equals);
        }
    }
    // Moves the string out, so it has to be the last call on the writer.
    std::string Text() { return std::move(m_text); }

private:
    std::string m_text;
};

// Writes 2 declarations, 6 intervals, INVALID and YESNO, 5 markers, 6 pens, 108 colours, 7 display
// types, 3 average methods, 21 quote fields and 2 globals: 162 lines. A row added to a table puts
// the header's line and character counts out of date.
std::string WritePrelude() {
    constexpr std::string_view kSpaced = " = ";
    constexpr std::string_view kTight = "=";
    PreludeWriter writer;
    // The Basic type suffixes make Field a String, Offset a Long and Value a Double.
    writer.Line(
        "Declare Function OldUpdate App (ByVal Field$, ByVal Offset&, ByVal Value#) As Boolean");
    writer.Line("Declare Function OldGetField App (ByVal Field$) As FieldScript");
    writer.Constants(kIntervals, kSpaced);
    // The missing-value marker of every series: the smallest normal double.
    writer.Constant("INVALID", "2.2250738585072014e-308", kSpaced);
    // The Yes/No value format code of quote columns.
    writer.Constant("YESNO", "5000", kSpaced);
    writer.Constants(kMarkers, kTight);
    writer.Constants(kPens, kTight);
    // ORANGE, for one, is 26367 = 102 * 256 + 255: red 255, green 102, blue 0.
    writer.Constants(kColours, kTight);
    writer.Constants(kDisplayTypes, kTight);
    writer.Constants(kAverageMethods, kTight);
    writer.Constants(kQuoteFields, kTight);
    // CScriptStudy sets both globals by these names, so renaming one here needs the same change
    // there.
    writer.Line("Dim CURRENTBAR As Long");
    writer.Line("Dim INTERVAL As Long");
    return writer.Text();
}

}  // namespace

// The static string is built once, even when threads make the first call together, and the view
// stays valid because nothing changes the string afterwards.
std::string_view ScriptPrelude() {
    static const std::string text = WritePrelude();
    return text;
}
