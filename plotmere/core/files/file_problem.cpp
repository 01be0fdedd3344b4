#include "plotmere/core/files/file_problem.h"

#include "platform/ui/dialog_service.h"

void ReportFileProblem(const std::string& text) {
    using namespace platform::ui;
    GetDialogService().MessageBox(nullptr, text, "Plotmere", kMbOk | kMbIconExclamation);
}
