#include "bench/lua_study.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>

#include "plotmere/core/series/no_value.h"

struct LuaStudy::Field {
    std::string name;
    std::vector<double> values;
    // An average's running state: the simple one's sum of the window's present values, the
    // exponential one's last value.
    double sum = 0.0;
    double last = kNoValue;
};

namespace {

constexpr const char* kFieldType = "LuaStudy.Field";

LuaStudy& StudyOf(lua_State* lua) {
    return *static_cast<LuaStudy*>(lua_touserdata(lua, lua_upvalueindex(1)));
}

// A field argument: a full userdata whose metatable is the fields' own, the C functions' second
// upvalue (a check without the lookup by name in the registry that luaL_checkudata makes).
LuaStudy::Field& FieldAt(lua_State* lua, int index) {
    void* data = lua_touserdata(lua, index);
    bool isField = false;
    if (data != nullptr && lua_getmetatable(lua, index) != 0) {
        isField = lua_rawequal(lua, -1, lua_upvalueindex(2)) != 0;
        lua_pop(lua, 1);
    }
    if (!isField) luaL_typeerror(lua, index, "field");
    return **static_cast<LuaStudy::Field**>(data);
}

// The bar `offset` bars back from the current one, or -1 outside the field.
int32_t BarBack(const LuaStudy::Field& field, int32_t bar, lua_Integer offset) {
    const lua_Integer back = bar - offset;
    return back >= 0 && back < static_cast<lua_Integer>(field.values.size())
               ? static_cast<int32_t>(back)
               : -1;
}

}  // namespace

LuaStudy::LuaStudy(std::vector<double> closes, std::string_view script)
    : m_lua(luaL_newstate()), m_closes(std::move(closes)) {
    luaL_openlibs(m_lua);
    // The C functions' upvalues: the study and the fields' metatable.
    luaL_newmetatable(m_lua, kFieldType);
    const int metatable = lua_gettop(m_lua);
    const auto setFunctions = [&](const luaL_Reg* functions) {
        lua_pushlightuserdata(m_lua, this);
        lua_pushvalue(m_lua, metatable);
        luaL_setfuncs(m_lua, functions, 2);
    };
    lua_newtable(m_lua);
    const luaL_Reg methods[] = {{"GetValue", GetValue}, {"SetValue", SetValue}, {}};
    setFunctions(methods);
    lua_setfield(m_lua, metatable, "__index");
    const luaL_Reg globals[] = {{"GetField", GetField},
                                {"GetOutputField", GetField},
                                {"CalcMA", CalcMA},
                                {"CalcEMA", CalcEMA},
                                {}};
    lua_pushglobaltable(m_lua);
    setFunctions(globals);
    lua_settop(m_lua, 0);
    const std::string text(script);
    if (luaL_dostring(m_lua, text.c_str()) != LUA_OK) m_loadError = lua_tostring(m_lua, -1);
}

LuaStudy::~LuaStudy() {
    lua_close(m_lua);
}

std::string LuaStudy::Run() {
    if (!m_loadError.empty()) return m_loadError;
    for (const auto& field : m_fields) {
        if (field->name != "Close") std::fill(field->values.begin(), field->values.end(), kNoValue);
        field->sum = 0.0;
        field->last = kNoValue;
    }
    m_bar = 0;
    lua_getglobal(m_lua, "Initialize");
    if (lua_pcall(m_lua, 0, 0, 0) != LUA_OK) return lua_tostring(m_lua, -1);
    // The bars run inside one protected call, as a study's bars run in one call into its
    // session: an error ends the run.
    lua_pushcfunction(m_lua, RunBars);
    lua_pushlightuserdata(m_lua, this);
    if (lua_pcall(m_lua, 1, 0, 0) != LUA_OK) return lua_tostring(m_lua, -1);
    return {};
}

int LuaStudy::RunBars(lua_State* lua) {
    LuaStudy& study = *static_cast<LuaStudy*>(lua_touserdata(lua, 1));
    lua_getglobal(lua, "Calculate");
    const int32_t bars = static_cast<int32_t>(study.m_closes.size());
    for (study.m_bar = 0; study.m_bar < bars; ++study.m_bar) {
        lua_pushvalue(lua, -1);
        lua_call(lua, 0, 0);
    }
    return 0;
}

double LuaStudy::Value(const std::string& name, int32_t bar) const {
    for (const auto& field : m_fields)
        if (field->name == name && bar >= 0 && bar < static_cast<int32_t>(field->values.size()))
            return field->values[static_cast<size_t>(bar)];
    return kNoValue;
}

LuaStudy::Field& LuaStudy::FieldNamed(const std::string& name) {
    for (const auto& field : m_fields)
        if (field->name == name) return *field;
    auto field = std::make_unique<Field>();
    field->name = name;
    field->values = name == "Close" ? m_closes : std::vector<double>(m_closes.size(), kNoValue);
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

int LuaStudy::GetField(lua_State* lua) {
    Field& field = StudyOf(lua).FieldNamed(luaL_checkstring(lua, 1));
    *static_cast<Field**>(lua_newuserdatauv(lua, sizeof(Field*), 0)) = &field;
    lua_pushvalue(lua, lua_upvalueindex(2));
    lua_setmetatable(lua, -2);
    return 1;
}

int LuaStudy::GetValue(lua_State* lua) {
    const Field& field = FieldAt(lua, 1);
    const int32_t bar = BarBack(field, StudyOf(lua).m_bar, luaL_checkinteger(lua, 2));
    lua_pushnumber(lua, bar < 0 ? kNoValue : field.values[static_cast<size_t>(bar)]);
    return 1;
}

int LuaStudy::SetValue(lua_State* lua) {
    Field& field = FieldAt(lua, 1);
    const int32_t bar = BarBack(field, StudyOf(lua).m_bar, luaL_checkinteger(lua, 2));
    const double value = luaL_checknumber(lua, 3);
    if (bar >= 0) field.values[static_cast<size_t>(bar)] = value;
    return 0;
}

// The arguments of CalcMA and CalcEMA: (dest, source, length, offset).
struct LuaStudy::AverageArguments {
    Field& dest;
    const Field& source;
    lua_Integer length;
    int32_t bar;  // offset bars back from the current one; -1 outside the source

    explicit AverageArguments(lua_State* lua)
        : dest(FieldAt(lua, 1)),
          source(FieldAt(lua, 2)),
          length(std::max<lua_Integer>(luaL_checkinteger(lua, 3), 1)),
          bar(BarBack(source, StudyOf(lua).m_bar, luaL_checkinteger(lua, 4))) {}
};

// The average of the last length values of source up to the bar, kept in dest at the bar and
// returned (missing values count as they are).
int LuaStudy::CalcMA(lua_State* lua) {
    const AverageArguments in(lua);
    double average = kNoValue;
    if (in.bar >= 0) {
        const auto bar = static_cast<size_t>(in.bar);
        in.dest.sum += in.source.values[bar];
        if (in.bar >= in.length) in.dest.sum -= in.source.values[bar - in.length];
        if (in.bar + 1 >= in.length) average = in.dest.sum / static_cast<double>(in.length);
        in.dest.values[bar] = average;
    }
    lua_pushnumber(lua, average);
    return 1;
}

// The exponential average of source up to the bar, seeded with its first value, kept in dest at
// the bar and returned.
int LuaStudy::CalcEMA(lua_State* lua) {
    const AverageArguments in(lua);
    if (in.bar >= 0) {
        const auto bar = static_cast<size_t>(in.bar);
        const double x = in.source.values[bar];
        const double weight = 2.0 / (static_cast<double>(in.length) + 1.0);
        in.dest.last = IsNoValue(in.dest.last) ? x : in.dest.last + weight * (x - in.dest.last);
        in.dest.values[bar] = in.dest.last;
    }
    lua_pushnumber(lua, in.dest.last);
    return 1;
}
