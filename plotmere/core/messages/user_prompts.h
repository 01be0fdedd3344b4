#pragma once

#include <optional>
#include <string>

// What the model asks of the user: a warning to read, a yes or no, a file to
// open. The program answers with its message boxes and file dialog
// (plotmere/core_ui/notices); without it nobody is asked, a warning goes
// unread, a question is answered no and a file choice is cancelled.
class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;
    // A box captioned "Plotmere" with only OK, the warning icon when asked;
    // returns when the user has closed it.
    virtual void Tell(const std::string& text, bool warning) = 0;
    // The same box, shown once the handler running now has returned: for
    // what the model finds inside its series notices and under its locks,
    // where a box's loop would deliver the very notices and ticks it is in
    // the middle of. The caller goes on at once.
    virtual void TellLater(const std::string& text, bool warning) = 0;
    // A "Plotmere" box with Yes and No and the question icon; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The open-file dialog with the filter ("Name|*.ext|...||") and the
    // default extension; the chosen path, none when cancelled.
    virtual std::optional<std::string> ChooseFileToOpen(const std::string& filter,
                                                        const std::string& extension) = 0;
};

// The program's prompts, installed by the layer above at start-up.
IUserPrompts& GetUserPrompts();
void SetUserPrompts(IUserPrompts* prompts);
