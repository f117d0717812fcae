// An output file written under a temporary name in its destination's folder
// and moved into place only once it is complete, so that nobody ever sees a
// half-written file and a failed or refused write leaves an existing file of
// that name untouched.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

class AtomicOutput {
 public:
  // Opens a temporary file beside `name` (a program file name, resolved
  // like every other) with fopen() mode `mode` ("wb", "w" or "w+b"). Check
  // is_open(): it is false as well when a folder stands at the destination
  // (errno EISDIR); otherwise errno tells why the file could not be made.
  // An existing device or pipe (/dev/null) is opened and written in place.
  AtomicOutput(std::string_view name, const char* mode);
  // Removes the temporary file unless Commit() succeeded.
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  bool is_open() const { return file_ != nullptr; }
  std::FILE* file() const { return file_; }
  // The resolved path of the destination.
  const std::string& path() const { return path_; }
  // Where the file is written until Commit(): the temporary file (or the
  // destination itself for a device). Another writer may replace the file
  // there, by name, before Commit() moves it into place.
  const std::string& staging_path() const { return temp_path_.empty() ? path_ : temp_path_; }

  // Makes Finish() write the file through to the disk (fsync) and Commit()
  // the folder entry of its new name, so that a crash after the rename
  // finds the new file whole, never an empty or torn one.
  void SyncToDisk() { sync_ = true; }

  // Flushes and closes the temporary file, which keeps its temporary name
  // until Commit(). False, with the temporary file removed, when a write or
  // the close failed. Lets files that belong together all be finished before
  // any of them replaces its destination.
  bool Finish();
  // Finishes the file if that is not done yet and renames it over the
  // destination (while an OutputSet is open: hands it to the set). False,
  // with the temporary file removed and the destination untouched, when any
  // write, the close or the rename failed.
  bool Commit();
  // Closes and removes the temporary file; the destination is untouched.
  void Abandon();

 private:
  void ForgetTemporary();

  std::string path_;
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  bool finished_ = false;
  bool sync_ = false;
};

// All the files of one operation, or none: while an OutputSet is open, an
// AtomicOutput of this process that commits is finished and kept under its
// temporary name; the set's Commit() then moves every file into place, in
// the order they were committed, and a set closed without Commit() removes
// them, so every destination stays as it was (a cancelled operation). A
// destination committed twice keeps its last file. A step that reads back a
// file written earlier in the same set reads the older file. A set opened
// while another is open adds its files to that one.
class OutputSet {
 public:
  OutputSet();
  ~OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Moves the files held into place. False when a rename failed (the others
  // are moved all the same; that file's destination is as it was).
  bool Commit();

 private:
  friend class AtomicOutput;
  struct Held {
    std::string temporary;  // empty: the destination is to be removed
    std::string destination;
    bool sync = false;
  };
  // The open set of the process, or null.
  static OutputSet* Open();
  void Hold(std::string temporary, std::string destination, bool sync);
  // Gives the file held for `destination` the destination `to`; false when
  // no file is held for it.
  bool Retarget(const std::string& destination, const std::string& to);
  friend bool MoveFileReplace(std::string_view from, std::string_view to);
  friend bool RemoveFileInTurn(std::string_view name);

  bool outer_ = false;  // this set is the one holding files (not one opened inside another)
  std::vector<Held> held_;
};

// Moves the file `from` over `to` (program file names). While an OutputSet
// holds `from`, a file of the operation not yet in place, the set moves it
// to `to` instead when it commits. False when the rename fails.
bool MoveFileReplace(std::string_view from, std::string_view to);

// Removes the file `name` (a program file name) that an operation's new
// files make stale. While an OutputSet is open the removal waits for the
// set's Commit(), taking its turn among the files committed, and a set
// closed without Commit() leaves the file. False when a folder stands at
// `name` or the file cannot be removed; true when there is none.
bool RemoveFileInTurn(std::string_view name);

// Writes the folder entries of the folder holding the native path `path`
// through to the disk. False when that fails.
bool SyncFolderOf(const std::string& path);

}  // namespace karvel
