#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The program's own templates, the workspaces the control panel's tabs load
// ("Templates/<Name>{D,W,M,Q,I}Pro.pmw" in the program folder). They are
// made from this table when the program is built (the tool in
// template_maker/), by real chart windows saving themselves, so a file can
// never disagree with the charts that read it.

// One study of a template's chart, by the command that adds it: an overlay
// joins the price pane; any other study gets a pane of its own with
// `paneHeight` as its share (0: the chart's default).
struct BuiltInStudy {
    int32_t command = 0;
    double paneHeight = 0;
};

// One chart window, its studies in order.
struct BuiltInChart {
    std::vector<BuiltInStudy> studies;
};

// A template kind (1 "Trend" ... 14 "Bias", the names of TemplateName) and
// its charts, front to back: tiled, the first is at the left.
struct BuiltInTemplate {
    int32_t kind = 0;
    std::vector<BuiltInChart> charts;
};

// Every kind 1-14, once.
std::span<const BuiltInTemplate> BuiltInTemplates();

// The letters of a template's files: one file per daily-or-longer interval
// and "I" for intraday ones.
inline constexpr const char* kBuiltInTemplateLetters = "DWMQI";

// Writes every kind's files into `folder` (made when missing), each through
// a temporary file. Needs the chart view installed (InstallChartView) and a
// window system (offscreen will do). False, with the reason in `error`, when
// a file can't be written; files written before stay.
bool WriteBuiltInTemplates(const std::string& folder, std::string* error);
