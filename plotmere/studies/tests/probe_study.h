#pragma once

#include <string>
#include <vector>

#include "plotmere/studies/testing/test_studies.h"

// A study that only logs its calculations and resets, to show the order in
// which the graph reaches its studies.
class ProbeStudy final : public study_kit::KitStudy<CStudy> {
public:
    ProbeStudy(CStudy* input, CChartData* chart, int32_t id, std::vector<std::string>* log,
               std::string name)
        : KitStudy(input, chart, id), m_log(log), m_name(std::move(name)) {
        m_outputs.Add("Out", kMainOutput);
    }
    void Calculate() override {
        m_log->push_back("calc " + m_name);
        NotifyDependents();
    }
    void ResetCalculation() override {
        m_log->push_back("reset " + m_name);
        CStudy::ResetCalculation();
    }

private:
    const char* Name() const override { return "Probe"; }

    std::vector<std::string>* m_log;
    std::string m_name;
};
