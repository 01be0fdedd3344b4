#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

// The yardstick of the script studies: a study written in Lua 5.4 and run as the chart runs a
// script study, Initialize once and then Calculate called by the host once a bar. Its fields
// are Lua objects over plain arrays with GetValue and SetValue (an offset back from the current
// bar), found by GetField and GetOutputField, and CalcMA and CalcEMA bring an average up to the
// current bar in one step. Everything on the host's side is leaner than the script study's (no
// Variants, a running sum without the exact average's anchors), so its time is a floor for an
// interpreter of Lua's kind running the same study.
class LuaStudy {
public:
    // The "Close" field holds closes; every other field starts empty, as long as the closes.
    LuaStudy(std::vector<double> closes, std::string_view script);
    ~LuaStudy();
    LuaStudy(const LuaStudy&) = delete;
    LuaStudy& operator=(const LuaStudy&) = delete;

    // Initialize, then Calculate on every bar; the error of a run that failed.
    std::string Run();
    // A field's value at a bar, or the missing value.
    double Value(const std::string& field, int32_t bar) const;

    struct Field;
    struct AverageArguments;

private:
    Field& FieldNamed(const std::string& name);
    static int RunBars(lua_State* lua);
    static int GetField(lua_State* lua);
    static int GetValue(lua_State* lua);
    static int SetValue(lua_State* lua);
    static int CalcMA(lua_State* lua);
    static int CalcEMA(lua_State* lua);

    lua_State* m_lua = nullptr;
    std::vector<double> m_closes;
    std::vector<std::unique_ptr<Field>> m_fields;
    int32_t m_bar = 0;
    std::string m_loadError;
};
