/*
 * Assembles the type library that describes to scripts the functions and objects they can use.
 * Build runs once, on the first request, and each later caller shares the result.
 */
#include "plotmere/scripting/program_type_library.h"

#include "enable/automation/type_library.h"
#include "plotmere/scripting/column/script_context.h"
#include "plotmere/scripting/objects/script_object_types.h"
#include "plotmere/scripting/study/study_proxy.h"

namespace {

enable::TypeLibrary Build() {
    enable::TypeLibrary library("QPMScripting");
    // The module comes first and the two function interfaces next, because AddScriptObjectTypes
    // counts on its own interfaces following them.
    library.AddModule("ScriptFunctions",
                      {&CStudyProxy::AutomationClass(), &CScriptContext::AutomationClass()},
                      "The functions scripts call without a qualifier");
    // The interfaces' ids stay as published: scripts and the editor know them.
    library.AddInterface(CStudyProxy::AutomationClass(),
                         *enable::Guid::Parse("2a864767-aef7-4c88-8024-70ebd992dee0"),
                         "A script study's functions");
    library.AddInterface(CScriptContext::AutomationClass(),
                         *enable::Guid::Parse("2026635b-fdae-486e-8c84-5cd38f92e7e7"),
                         "A script column's functions, for each row");
    AddScriptObjectTypes(library);
    return library;
}

}  // namespace

const enable::TypeLibrary& ProgramScriptTypeLibrary() {
    // A local static is made on the first call, even if several threads arrive together, and the
    // reference stays good until the program ends.
    static const enable::TypeLibrary library = Build();
    return library;
}
