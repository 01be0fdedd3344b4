/*
 * Passes a file problem's text on to the program's user prompts.
 */
#include "plotmere/core/files/file_problem.h"

#include "plotmere/core/messages/user_prompts.h"

void ReportFileProblem(const std::string& text) {
    GetUserPrompts().Tell(text, true);
}
