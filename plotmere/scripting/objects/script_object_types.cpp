/*
 * Pairs the automation table of each object class that scripts receive with its published
 * interface id and a help text, and adds them to the library.
 */
#include "plotmere/scripting/objects/script_object_types.h"

#include "enable/automation/type_library.h"
#include "plotmere/scripting/objects/script_field_face.h"
#include "plotmere/scripting/objects/script_quote.h"
#include "plotmere/scripting/objects/script_source_face.h"

namespace {

// The interfaces' ids stay as published: scripts and the editor know them.
enable::Guid Id(const char* text) {
    // The parse result is used without a test, so each text passed in must be a well-formed id.
    return *enable::Guid::Parse(text);
}

}  // namespace

void AddScriptObjectTypes(enable::TypeLibrary& library) {
    // The calls run in the order the header promises, so a further interface goes after these.
    library
        .AddInterface(ScriptFieldFace::AutomationClass(),
                      Id("47452f9e-192f-46da-a68e-ad81adda7499"),
                      "A series: a study's output, a source's field")
        .AddInterface(ScriptSourceFace::AutomationClass(),
                      Id("69051b51-49c6-4560-82e9-1d97f432030a"),
                      "Named series of a symbol's prices or of an indicator")
        .AddInterface(CScriptQuote::AutomationClass(), Id("fcdf9ad1-cd82-4c7a-b3c7-21204e21a212"),
                      "A live quote");
}
