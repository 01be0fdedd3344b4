#include "plotmere/scripting/program_type_library.h"

#include "enable/automation/type_library.h"
#include "plotmere/scripting/objects/script_object_types.h"
#include "plotmere/scripting/study/study_proxy.h"

namespace {

enable::TypeLibrary Build() {
    enable::TypeLibrary library("QPMScripting");
    library.AddModule("ScriptFunctions", {&CStudyProxy::AutomationClass()},
                      "The functions scripts call without a qualifier");
    // The interface's id stays as published: scripts and the editor know it.
    library.AddInterface(CStudyProxy::AutomationClass(),
                         *enable::Guid::Parse("2a864767-aef7-4c88-8024-70ebd992dee0"),
                         "A script study's functions");
    AddScriptObjectTypes(library);
    return library;
}

}  // namespace

const enable::TypeLibrary& ProgramScriptTypeLibrary() {
    static const enable::TypeLibrary library = Build();
    return library;
}
