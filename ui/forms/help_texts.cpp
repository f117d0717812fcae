/*
 * Supplies the caption and body of each help page, chosen by a switch on the page. The bodies are
 * fixed text apart from the main menu's, which asks ResolvePath where drive C: lies on this
 * machine. Nothing in the code ties the wording to the forms it describes, so a renamed button, a
 * changed default folder or a new step has to be carried over here by hand. Each call builds a new
 * string and no state is kept.
 */
#include "ui/forms/help_texts.h"

#include "platform/path.h"

namespace karvel {

std::string HelpCaption(HelpPage page) {
  switch (page) {
    case HelpPage::kSurveyWheel: return "Help For Survey wheel method";
    case HelpPage::kNavFilesMenu: return "HELP";
    // Pages without a caption of their own, including ones added later, get this one.
    default: return "Help";
  }
}

// Adjacent literals join without a separator, so each piece has to carry its own trailing space or
// line break. Breaks stand only between paragraphs and list items, and backslashes are doubled:
// C:\\gpr_input shows as C:\gpr_input.
std::string HelpText(HelpPage page) {
  switch (page) {
    // The literals on either side of ResolvePath are joined by the compiler first; the two plus
    // signs then add the resolved folder between them. It is looked up on each call, not once at
    // start-up.
    case HelpPage::kMainMenu:
      // Drive letters are folders here: the text names the one drive C: is.
      return "This program turns a ground-penetrating radar survey into amplitude slice maps: maps of "
             "the strength of the reflections in thin time (depth) windows across the survey grid. It "
             "was made with archaeology in mind, where walls, floors and pits show up as patterns in "
             "these maps.\n\n"
             "Before going on, create these four folders on drive C: (on this machine, drive C: is the "
             "folder " + ResolvePath("c:") + ")\n"
             "  C:\\gpr_input    - holds GPR_Input.txt, the survey parameters shared by the steps\n"
             "  C:\\gpr_output   - receives the diagnostic log of a slice run\n"
             "  C:\\gpr_working  - the working folder for the profile and navigation files\n"
             "  a folder of raw data, holding the files as they come off the radar unit.\n\n"
             "Then work from the top of this page down: Convert and Rename (files straight off the "
             "unit), Align Profiles, and finally Tomogrid.";
    // The default folder is written out here, so it does not follow a change of the default
    // elsewhere.
    case HelpPage::kAlignProfiles:
      return "Align Profiles copies the profile files of the survey into the working directory (by "
             "default C:\\gpr_working), so that all later steps find them in one place.\n\n"
             "In a snake-line (zig-zag) survey every other profile was collected in the opposite "
             "direction. Choose whether the even or the odd files are to be reversed; their traces are "
             "then written in reverse order so that all profiles run the same way. Profiles can also be "
             "grouped in cycles when the pattern of directions repeats.\n\n"
             "Choose the output folder with Browse. Then select the files, or select the first file and "
             "submit the number of the end file. Press Run to copy and reverse the files.";
    // The examples can be checked by hand: 21 points from 0 to 20 leave 20 gaps of 1 m, and 48 ns
    // over 24 slices is 2 ns each. With profiles 0.5 m apart, 0.75 m reaches the next profile but
    // not the second, at 1.0 m. Rework the results whenever the inputs are changed.
    case HelpPage::kSlice:
      return "Start time: the time of the first sample of every trace, in ns.\n\n"
             "The table of X, Y and Z: for each axis give the first and last value and the number of "
             "data points. X and Y are in metres across the survey grid; Z is the two-way time in ns. "
             "Example: X from 0 to 20 with 21 points gives one column every metre.\n\n"
             "Slice thickness and count: the time window from the first to the last Z value is divided "
             "into the number of slices. Example: 0 to 48 ns in 24 slices gives slices 2 ns thick.\n\n"
             "Interpolation distances (search box sizes): how far from a grid point, in X and Y, traces "
             "are gathered into that point. Example: with profiles 0.5 m apart, a Y distance of 0.75 m "
             "reaches the neighbouring profiles. A distance of 0 takes the spacing of the grid.";
    // The path at the end is plain text, unlike the main menu page, which also shows the folder
    // that drive C: stands for.
    case HelpPage::kInputParameters:
      return "Input Parameters lets you bypass the early steps when the MRK, DZT and XYZ files are "
             "already in the working directory.\n\n"
             "Fill in the eight inputs: the output directory (where the files are), the root of the "
             "file names, the file range (first and last file number), the unit marker (metres between "
             "marks), the profile separation (metres between profiles), the profiling direction (x or "
             "y), and the minimum and maximum value along the profiles. Run stores them for the other "
             "steps and writes them to C:\\GPR_Input\\GPR_Input.txt.";
    // Covers the step after the kMakeMedt page: the MEDT files read here are the ones that page
    // describes writing, so a change to that hand-over touches both texts.
    case HelpPage::kMakeMrk:
      return "Make MRK Files reads the MEDT files you have checked and edited, and writes one MRK file "
             "per profile listing the traces of its marks.\n\n"
             "The MRK, XYZ and DZT files of a profile must share one folder, the working folder, for "
             "the slicing to find them.";
    // Names the Make MRK Files form as the next step; keep the name the same as on the kMakeMrk
    // page.
    case HelpPage::kMakeMedt:
      return "Make MRK Files for Edit searches every DZT file for the marks the operator set while "
             "recording, and writes an MEDT file per profile listing the trace of each mark found, "
             "with the number of marks expected and found.\n\n"
             "When the counts differ, open the MEDT file in a text editor and correct it: delete marks "
             "set by mistake, add missing ones by their trace numbers, then run Make MRK Files.";
    // By this text a region is a block of parallel profiles with one file each, so regions of 10
    // and 5 profiles stand for 15 files.
    case HelpPage::kMakeXyz:
      return "Make XYZ Files works out the survey coordinates of every mark.\n\n"
             "Profiling direction: seen from the south-west corner of the grid, profiles run along X "
             "(east) or along Y (north). The grid is described as regions: blocks of parallel profiles "
             "that start and end at the same places. Give the number of regions, the unit marker "
             "(metres between marks) and the profile separation, then submit each region's start, end "
             "and number of profiles, with its minimum and maximum along the profiles. The consistency "
             "check compares the regions with the number of files. Run writes one XYZ file per "
             "profile.";
    // The step numbers are typed into the text, so inserting a step means renumbering the rest.
    // MEDT files do not appear because, as step 4 says, the MRK files come from the wheel's trace
    // spacing.
    case HelpPage::kSurveyWheel:
      return "The survey wheel method, step by step:\n"
             "1. Choose the profiling direction.\n"
             "2. Give the number of regions and the profile separation, and submit.\n"
             "3. For each region give the start and end along the profiles and the number of profiles, "
             "and submit.\n"
             "4. Press Run: the XYZ and MRK files of every profile are written from the wheel's trace "
             "spacing, and the slice form opens.";
    // Relies on the menu's buttons standing in working order from the top, so moving a button
    // there would make this advice wrong.
    case HelpPage::kNavFilesMenu:
      return "Go through these buttons one at a time from the top to make the navigation files that "
             "will tell the computer where in space all your reflection traces are.";
    case HelpPage::kSurveyMethod:
      return "Choose whether you collected your profiles with the Continuous Method (with manual marks "
             "in a continuous string of traces that were recorded in time) or with a Survey Wheel "
             "(where traces were collected every certain distance along a transect)";
  }
  // A page without a case gives an empty body. Leaving out a default lets a compiler that checks
  // enum switches report a page that was given no text.
  return {};
}

}  // namespace karvel
