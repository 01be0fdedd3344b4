#include "plotmere/shell/app/scripting_hooks.h"

#include "enable/session/session.h"
#include "plotmere/scripting/column/script_column.h"
#include "plotmere/scripting/engine/script_type_library.h"
#include "plotmere/scripting/program_type_library.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/shell/app/chart_app.h"
#include "plotmere/shell/app/shell_hooks.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/windows/quotes/column_factory.h"

void InstallScripting() {
    ShellHooks& hooks = GetShellHooks();
    hooks.initScriptEngine = [] { enable::session::InitializeEngine(); };
    hooks.loadScriptTypeLibrary = [] { return &ProgramScriptTypeLibrary(); };
    SetScriptTypeLibraryLoader([] {
        if (CChartApp* app = GetChartApp()) app->BuildScriptFunctionList();
    });
    SetScriptStudyMaker(MakeStudy<CScriptStudy>);
    SetScriptColumnMaker(MakeScriptColumn);
}

void UninstallScripting() {
    ShellHooks& hooks = GetShellHooks();
    hooks.initScriptEngine = nullptr;
    hooks.loadScriptTypeLibrary = nullptr;
    SetScriptTypeLibraryLoader(nullptr);
    SetScriptStudyMaker(nullptr);
    SetScriptColumnMaker(nullptr);
}
