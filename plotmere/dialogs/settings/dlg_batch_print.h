#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plotmere/dialogs/engine/bound_dialog.h"

struct BatchPrintValues {
    // In: the batch in order; out after OK: the batch in its new order.
    std::vector<std::string> batch;
    // Every report that can be batched, in the order offered.
    std::vector<std::string> reports;
    int32_t pageNumbers = 1;
    int32_t startingPage = 1;  // 1..1000
    int32_t restart = 0;
};

// "Setup Batch Print": the reports printed in a batch, in an order the user
// drags, beside the reports still available; "<< Add" (or a double click on
// an available report) moves the selected report to the batch's end and
// "Remove >>" (or a double click in the batch) back to the available ones'
// end. "Save..." and "Load..." keep the whole set-up in a file. A report is
// available when no batch entry has its name, letter case ignored.
class CDlgBatchPrint final : public dialogs::BoundDialog<BatchPrintValues> {
public:
    static constexpr int32_t IDD = 239;
    static constexpr int32_t kIdBatch = 1125;
    static constexpr int32_t kIdAvailable = 1127;
    static constexpr int32_t kIdAdd = 1007;
    static constexpr int32_t kIdRemove = 1011;
    static constexpr int32_t kIdLoad = 1201;
    static constexpr int32_t kIdSave = 1200;
    static constexpr int32_t kIdPageNumbers = 1194;
    static constexpr int32_t kIdStartingPage = 1192;
    static constexpr int32_t kIdRestart = 1198;
    static const dialogs::DialogDecl& Declaration();

    CDlgBatchPrint();

protected:
    void OnFillLists() override;
    bool OnCommand(int32_t id) override;
    void OnOK() override;

private:
    void Move(int32_t from, int32_t to);
    void ShowBatch(const std::vector<std::string>& batch);
    void RebuildAvailable();
    std::vector<std::string> ListedBatch();
    void Save();
    void Load();
};
