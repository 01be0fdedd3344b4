#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CStudy;

// What a pane asks of the chart window it sits in beyond its kWmChartNotify
// notices. The chart window implements it; a pane finds it as its parent
// window. A pane whose parent is no such chart works on its own studies.
class IPaneChart {
public:
    virtual ~IPaneChart() = default;

    // Every study of every pane, panes in order and each pane's studies in
    // display order: where an edited study that is no overlay may take its
    // input from.
    virtual void CollectChartStudies(std::vector<CStudy*>& studies) const = 0;
    // How many report windows the chart shows beside its panes.
    virtual int32_t GetReportCount() const = 0;
    // Takes a study that is no overlay into a pane of its own and calculates
    // it once the chart has its series; a null study does nothing.
    virtual void MoveToNewPane(std::unique_ptr<CStudy> study) = 0;
};
