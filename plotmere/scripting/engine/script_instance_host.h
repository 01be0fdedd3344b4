#pragma once

#include <string>

#include "enable/values/object_ref.h"
#include "platform/ui/gdi/color_ref.h"

// What an engine instance asks of the object that owns it: a script study or the runner of one
// row of a script column.
class ScriptInstanceHost {
public:
    virtual ~ScriptInstanceHost() = default;

    // The automation object whose methods the script calls without a qualifier: the study's proxy
    // or the row runner.
    virtual enable::ObjectRef ScriptFunctionObject() = 0;

    // The host function OldGetField: the study's GetOrAddField(name, -1) with a reference taken.
    // Hosts without fields give null, the default.
    virtual enable::ObjectRef GetOrAddField(const std::string& name);

    // A runtime error of a column row: its text and cell colours become these. The default (a
    // study) ignores them.
    virtual void SetErrorColors(platform::ui::COLORREF text, platform::ui::COLORREF cell);
};
