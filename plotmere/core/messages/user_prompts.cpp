/*
 * Routes the model's questions through one replaceable pointer, whose default answers at once
 * without showing anything.
 */
#include "plotmere/core/messages/user_prompts.h"

namespace {

class NobodyAsked final : public IUserPrompts {
public:
    void Tell(const std::string&, bool) override {}
    void TellLater(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

NobodyAsked g_nobody;
IUserPrompts* g_prompts = &g_nobody;

}  // namespace

IUserPrompts& GetUserPrompts() {
    return *g_prompts;
}

void SetUserPrompts(IUserPrompts* prompts) {
    // The pointer is kept, not owned: an installed object must outlive its use or be replaced
    // first.
    g_prompts = prompts ? prompts : &g_nobody;
}
