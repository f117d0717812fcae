// The parameter file c:\GPR_Input\GPR_Input.txt: a file-set section (working
// directory, file root, first and last file number) that always starts a new
// file, followed by any number of appended layout sections (profiling
// direction, unit marker, profile separation, minimum and maximum along the
// profiles). Reading takes the first layout section only.
#pragma once

#include <string>

#include "core/survey/survey_parameters.h"

namespace karvel {

inline constexpr const char* kGprInputFolder = "c:\\GPR_Input";
inline constexpr const char* kGprInputFile = "c:\\GPR_Input\\GPR_Input.txt";
// Shown by every writer when the folder is missing, titled kGprInputMissingTitle.
inline constexpr const char* kGprInputMissingMessage =
    "The directory c:\\GPR_Input does not exist and therefore an GPR_Input file can not be "
    "generated. See the GPR_InputExample.doc file that came with your Delvan for further "
    "instruction.";
inline constexpr const char* kGprInputMissingTitle = "Align Profiles Message";
// Shown by a form, under its own title, when the folder exists but the file
// cannot be written.
inline constexpr const char* kGprInputNotWrittenMessage = "Unable to write the file c:\\GPR_Input\\GPR_Input.txt.";

// Whether the folder c:\GPR_Input exists (the program never creates it).
bool GprInputFolderExists();

// Truncates the file and writes the file-set section. False when the file
// cannot be created.
bool SaveGprInputFileSet(const std::string& workingDirectory, const std::string& fileRoot,
                         int firstFileNumber, int lastFileNumber);

// Appends one layout section. False when the file cannot be opened.
bool AppendGprInputLayout(int profilingDirection, float unitMarker, float profileSeparation,
                          float minAlongProfile, float maxAlongProfile);

// Outcomes of reading the file back.
enum class GprInputReadStatus {
  kComplete,      // file set and layout read
  kUnableToOpen,  // nothing read
  kFileSetOnly,   // the record says no layout section was written
  kCount,
};

// Reads the file into `survey`: two text tokens (at most 99 characters each;
// longer ones are cut), two integers, then, when survey.xyzSectionWritten is
// 1, the direction and four reals. A value missing from the file leaves its
// field unchanged.
GprInputReadStatus GetGprInputFile(SurveyParameters& survey);
// The same from a parameter file of any name.
GprInputReadStatus ReadGprInputFile(const std::string& name, SurveyParameters& survey);

// Message shown for each outcome of GetGprInputFile.
const char* Message(GprInputReadStatus status);

}  // namespace karvel
