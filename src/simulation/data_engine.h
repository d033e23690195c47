// Records one row per simulation sample of a run into a table reserved once per run, the
// raw-data frame that the controller stores, averages, analyses and exports.
//
// The 13 frame columns are TrvFrameColumn's. The error is forcing value - output, except in
// the compensatory disturbance task, where the target is the fixed centre and the error the
// subject sees is 0 - output.
#pragma once

#include <memory>
#include <vector>

#include "experiment/limit_count.h"
#include "numerics/object.h"

class TrvMatrix;
class TrvRuntimeState;

class TrvDataEngine : public TrvObject {
 public:
  TrvDataEngine();
  ~TrvDataEngine() override;
  TrvDataEngine(const TrvDataEngine&) = delete;
  TrvDataEngine& operator=(const TrvDataEngine&) = delete;

  // Reserves a rows x 13 zero frame; 1, or -1 when it cannot be made. When the state says the
  // run logs its last samples, the frame is kept as a ring holding the latest rows samples.
  int Init(TrvRuntimeState* state, int rows);
  // Writes the current sample as the next row; 1 also when the frame is already full (the
  // sample is then dropped, or in a ring replaces the oldest), -1 before Init or for a null
  // state. Allocates nothing.
  int Add(TrvRuntimeState* state);
  // Replaces the frame by its first row-count rows (a single zero row when none was written);
  // a ring that went round is put in time order, oldest first. 1, or -1 when the replacement
  // cannot be made.
  int TrimFrame();
  // The frame, owned by the engine until the next Init, SetFrame or destruction; null before.
  TrvMatrix* GetFrame() const { return frame_.get(); }
  // Takes ownership of `frame`; capacity becomes its row count, the row count 0.
  void SetFrame(TrvMatrix* frame);
  int GetCapacity() const { return capacity_; }
  // Rows held since Init (at most the capacity).
  int GetRowCount() const { return rowCount_; }
  // Samples offered to Add since Init, including those a full frame dropped or overwrote.
  long long GetSamplesSeen() const { return samplesSeen_; }
  bool IsInitialised() const { return initialised_; }
  // Of the rows held, those written while a device in use stood at its limit, per axis: the
  // count the logged rows cannot show for an input filter of higher order.
  TrvRunLimitCount GetLimitCount() const;

 private:
  std::unique_ptr<TrvMatrix> frame_;
  int rowCount_ = 0;
  int capacity_ = 0;
  bool initialised_ = false;
  bool ring_ = false;  // keeps the latest samples instead of the first
  int nextRow_ = 0;    // where the ring writes next (its oldest row once full)
  long long samplesSeen_ = 0;
  // Per row: bit 0 the horizontal, bit 1 the vertical raw value at its limit.
  std::vector<unsigned char> atLimit_;
};
