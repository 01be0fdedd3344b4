#pragma once

#include <cstdint>
#include <memory>
#include <new>

class CChartData;
class CStudy;

// Makes a study of one class: (input study or null, chart data, study id).
// Null when memory runs out; a constructor's failure passes on to the caller
// with the memory freed.
using StudyMaker = std::unique_ptr<CStudy> (*)(CStudy* input, CChartData* chart, int32_t id);

template <class T>
std::unique_ptr<CStudy> MakeStudy(CStudy* input, CChartData* chart, int32_t id) {
    return std::unique_ptr<CStudy>(new (std::nothrow) T(input, chart, id));
}

// The only place where studies are made: a new study of the kind the command
// id names (its type id), or null for an id outside the catalogue, a kind
// with no maker yet, or memory running out. What a constructor throws passes
// on, the memory freed.
//
// Callers: the chart's and the study pane's "Add Study" commands (the bar
// pane's price study or the pane's main study as input, the chart's running
// study counter as id) and a pane loading a layout (null input, id -1: the
// study reads its id from its record and finds its input by ResolveInput).
std::unique_ptr<CStudy> CreateStudy(int32_t commandId, CStudy* input, CChartData* chart,
                                    int32_t studyId);

// The maker of a catalogue entry; false (nothing changed) for an id outside
// the catalogue. A null maker makes the kind unavailable again. The built-in
// families register theirs in RegisterBuiltInStudies before the first
// CreateStudy.
bool RegisterStudyMaker(int32_t commandId, StudyMaker maker);
// Null when the kind has none.
StudyMaker GetStudyMaker(int32_t commandId);

// The script study (33798) belongs to the scripting layer, above the
// studies: it installs its maker at start-up. Null (the default) makes
// CreateStudy refuse the id.
void SetScriptStudyMaker(StudyMaker maker);

// Every built-in family's makers, one registration per class (in
// built_in_studies.cpp).
void RegisterBuiltInStudies();
