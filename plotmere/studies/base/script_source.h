#pragma once

#include <string_view>

class CSeries;

// What a study sees of a script source, the scripting layer's object that
// recomputes a study's input chain over a series of another interval. The
// scripting layer implements it; the studies only ask for fields by name.
class CScriptSource {
public:
    virtual ~CScriptSource() = default;

    // The field whose series is named exactly `name`, null when there is none.
    virtual const CSeries* FindField(std::string_view name) const = 0;
    // "Close" of a price source, the main output of a study's source.
    virtual const CSeries* GetDefaultField() const = 0;
};
