#pragma once

#include <string>

class CPairSeries;

// The Create Pair and Destination Folder dialogs belong to the dialogs
// subsystem; the pair list reaches them through this seam. Each Run edits
// what it is given and returns the dialog result. Without a service installed
// every dialog is cancelled, so nothing blocks headless.
class CPairDialogService {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    virtual ~CPairDialogService() = default;
    virtual int RunCreatePairDialog(CPairSeries&) { return kIdCancel; }
    // Comes in with the proposed folder name, goes out with the chosen one.
    virtual int RunDestinationFolderDialog(std::string&) { return kIdCancel; }
};

// The installed service (not owned); null puts the cancelling default back.
void SetPairDialogService(CPairDialogService* service);
CPairDialogService& GetPairDialogService();
