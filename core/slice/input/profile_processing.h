// The processing chain of a slice run (the job's `processing`), run on each
// profile's grid after it is loaded and before its background is removed
// and its traces stacked.
//
// The processed amplitudes go back into the 16-bit grid centred on 32768,
// all profiles of the run scaled by one factor: the one that brings the
// first profile with any signal to the full range. Values of later
// profiles beyond the range are clipped and counted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/processing/processing_chain.h"
#include "core/processing/tie_levelling.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

class GridProcessing {
 public:
  // Builds the job's chain and puts its canonical text back; "" or the
  // fault. Moves the run's start time to 0 when the chain moves time zero
  // to the first sample.
  std::string Start(SliceJob& job);
  bool Active() const { return !chain_.Empty(); }
  bool NeedsSurveyLevel() const { return chain_.NeedsSurveyLevel(); }
  bool TiesLines() const { return chain_.TiesLines(); }

  // The level equalise takes of the loaded profile of file `fileIndex`
  // (see ProcessingChain::SurveyLevel); "" or the fault. When the chain ties
  // lines, also the profile's level in each grid cell its traces reach and
  // the direction of its track, for FitTies.
  std::string Level(const SliceRun& run, int fileIndex, double& level);
  // Fits the tie-levelling gains of the profiles Level has seen, in file
  // order; "" or why they cannot be fitted.
  std::string FitTies();
  // Runs the chain on the loaded grid of file `fileIndex` and puts the
  // result back; "" or the fault (the grid is then left as loaded).
  std::string Process(SliceRun& run, int fileIndex, double surveyLevel);
  // The fitted gains for the run's summary, one line each after a heading,
  // and for the INF file, one line; both empty without tie levelling.
  std::vector<std::string> TieSummary(const SliceJob& job) const;
  std::string TieInfLine() const;

  double Scale() const { return scale_; }
  int64_t Clipped() const { return clipped_; }

 private:
  // Fills profile_ from the loaded grid; "" or why the chain cannot run on it.
  std::string Profiled(const SliceRun& run, int fileIndex);

  ProcessingChain chain_;
  // The profile in progress; its storage serves every profile of the run.
  Profile profile_;
  double scale_ = 0;  // 0 until a profile with signal has set it
  int64_t clipped_ = 0;
  // Tie levelling: each profile's cell levels, then the fitted gains.
  std::vector<TieLine> tieLines_;
  TieGains ties_;
};

}  // namespace karvel
