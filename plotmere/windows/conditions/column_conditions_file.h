#pragma once

#include <string>

class CConditionSetList;
class CTaggedFile;

// "ColumnConditions.cfg": the program's condition sets, a tagged file of the
// version item 100 (2000), the flag word 144, the set count 131, then one
// group per set.
inline constexpr char kColumnConditionsFileName[] = "ColumnConditions.cfg";

// In the user data folder; the template of the same name in the program
// folder's "Templates".
std::string ColumnConditionsFilePath();
std::string ColumnConditionsTemplatePath();

enum class ColumnConditionsSource { kUserFile, kTemplateFile, kDefaultSet };

struct ColumnConditionsLoad {
    ColumnConditionsSource source;
    // The file that opened was damaged; the sets before the damage were taken.
    bool damaged = false;
};

// Appends the sets of the user's file to the program's list, or when it
// doesn't open those of the template, or when neither opens the one set
// "Option Rank" (above 70 green, below 30 red). A file that opens but doesn't
// start with item 100, or lacks the count, gives no sets. The count is not
// trusted beyond the sets the file holds. Shows no message. Called once at
// start-up, before any list applies conditions.
ColumnConditionsLoad LoadColumnConditions();

// Writes the program's list to the user's file through a temporary file, so a
// failed write leaves the old file whole; a failure is shown in a message box
// naming the file and the reason. False on a failure.
bool SaveColumnConditions();

// The file's records, for the two above and for tests: reading appends to the
// list and returns false when the file was damaged.
bool ReadColumnConditions(CTaggedFile& file, CConditionSetList& list);
void WriteColumnConditions(CTaggedFile& file, const CConditionSetList& list);
