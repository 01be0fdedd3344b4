/*
 * Hands out the one shared set of shell hooks and runs the layout file dialog with two of them.
 * The folder is read before the prompt and stored only after OK, so cancelling leaves it as it
 * was.
 */
#include "plotmere/windows/market_services.h"

#include "platform/ui/dialog_service.h"

MarketServices& GetMarketServices() {
    static MarketServices services;
    return services;
}

std::optional<std::string> AskForMarketLayoutFile(bool save, const char* filter,
                                                  const char* extension) {
    platform::ui::FileDialogRequest request;
    request.save = save;
    request.filter = filter;
    request.defaultExtension = extension;
    // Calling an empty std::function throws, hence the test.
    if (const auto& lastFolder = GetMarketServices().lastFolder) {
        request.initialFolder = lastFolder();
    }
    if (platform::ui::GetDialogService().PromptFileName(nullptr, request) != platform::ui::kIdOk) {
        return std::nullopt;
    }
    if (const auto& setLastFolder = GetMarketServices().setLastFolder) {
        setLastFolder(request.path);
    }
    return request.path;
}
