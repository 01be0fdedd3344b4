/*
 * Stands in for the print dialog service with two fixed printers, so a test can open one without
 * real hardware and read back the names asked for.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/print/print_dialog.h"
#include "platform/ui/print/recording_print_target.h"

namespace dialogs::testing {

// Two printers; what was opened is kept.
class FakePrinters final : public platform::ui::PrintDialogService {
public:
    std::vector<std::string> PrinterNames() override { return {"Laser", "Color"}; }
    std::string CurrentPrinterName() override { return "Laser"; }
    platform::ui::PrintJob OpenPrinter(const std::string& name, int32_t copies,
                                       bool collate) override {
        // Recorded before the name is checked, so a refused name shows up in the list too.
        opened.push_back(name);
        platform::ui::PrintJob job;
        // An unknown name gets a default job: no recording target, copies or collate are set.
        if (name != "Laser" && name != "Color") return job;
        job.printer = std::make_unique<platform::ui::RecordingPrintTarget>(
            platform::ui::PrinterCaps{600, 600, 5100, 6600, 100, 100});
        job.copies = copies;
        job.collate = collate;
        return job;
    }
    std::vector<std::string> opened;
};

}  // namespace dialogs::testing
