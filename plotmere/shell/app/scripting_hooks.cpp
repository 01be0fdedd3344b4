/*
 * Connects the scripting layer to the shell, the study and column factories and the Script Editor
 * by registering callbacks. Nothing is started here: the engine and the type library are reached
 * only when a callback runs. The callbacks look the application up at each call, so they can be
 * installed before it exists and still answer when there is none.
 */
#include "plotmere/shell/app/scripting_hooks.h"

#include "enable/session/session.h"
#include "platform/ui/dialog_service.h"
#include "plotmere/dialogs/script_editor/script_editor_services.h"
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
    // The address of a reference, so this hook never gives null.
    hooks.loadScriptTypeLibrary = [] { return &ProgramScriptTypeLibrary(); };
    SetScriptTypeLibraryLoader([] {
        if (CChartApp* app = GetChartApp()) app->BuildScriptFunctionList();
    });
    SetScriptStudyMaker(MakeStudy<CScriptStudy>);
    SetScriptColumnMaker(MakeScriptColumn);
    // The members must stay in the order the struct declares them, as designated initialisers
    // require.
    dialogs::SetScriptEditorServices({
        .promptFileName =
            [](bool save, std::string& path, int32_t kind) {
                CChartApp* app = GetChartApp();
                // Without an application the answer is false, the same as when the user cancels.
                return app != nullptr &&
                       app->PromptFileName(save, path, app->Folders().userData + "/Scripts",
                                           kind) == platform::ui::kIdOk;
            },
        .functionList =
            [] {
                CChartApp* app = GetChartApp();
                return app != nullptr ? app->BuildScriptFunctionList()
                                      : std::vector<dialogs::ScriptFunctionEntry>{};
            },
        .userDataFolder =
            [] {
                CChartApp* app = GetChartApp();
                return app != nullptr ? app->Folders().userData : std::string();
            },
        .typeLibrary = [] { return LoadedScriptTypeLibrary(); },
    });
}

// Clears just the two shell hooks set above; those of other modules stay.
void UninstallScripting() {
    ShellHooks& hooks = GetShellHooks();
    hooks.initScriptEngine = nullptr;
    hooks.loadScriptTypeLibrary = nullptr;
    SetScriptTypeLibraryLoader(nullptr);
    SetScriptStudyMaker(nullptr);
    SetScriptColumnMaker(nullptr);
    dialogs::SetScriptEditorServices({});
}
