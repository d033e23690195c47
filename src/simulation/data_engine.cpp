#include "simulation/data_engine.h"

#include <algorithm>

#include "experiment/frame_columns.h"
#include "experiment/setting_codes.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "simulation/runtime_state.h"

namespace {

// Bit 0 set when a device in use stood at its limit on the horizontal axis, bit 1 on the
// vertical one; depth has no travel to stop at.
unsigned char LimitFlags(const TrvRuntimeState& state) {
  unsigned char flags = 0;
  for (int device = 0; device < 3; ++device) {
    if ((state.GetDeviceMask() & (1 << device)) == 0) continue;
    const TrvMatrix& raw = state.RawInput(device);
    const TrvMatrix& limits = state.DeviceLimits(device);
    for (int axis = 0; axis < 2; ++axis) {
      if (TrvAtDeviceLimit(raw.At(0, axis), limits.At(0, axis), limits.At(1, axis))) {
        flags |= static_cast<unsigned char>(1 << axis);
      }
    }
  }
  return flags;
}

}  // namespace

TrvDataEngine::TrvDataEngine() = default;

TrvDataEngine::~TrvDataEngine() = default;

int TrvDataEngine::Init(TrvRuntimeState* state, int rows) {
  frame_.reset();
  rowCount_ = 0;
  capacity_ = 0;
  initialised_ = false;
  ring_ = state != nullptr && state->LogsLastSamples();
  nextRow_ = 0;
  samplesSeen_ = 0;
  atLimit_.clear();
  try {
    // A damaged experiment can ask for any row count; refuse what the matrix would refuse.
    if (rows <= 0 ||
        static_cast<long long>(rows) * TrvFrameColumn::kCount > TrvMatrix::kMaxElements) {
      TrvMessage() << "Failed to create databuffer with row count: " << rows
                   << " [in TrvDataEngine.Init()]" << std::endl;
      return -1;
    }
    std::unique_ptr<TrvMatrix> frame(new TrvMatrix(rows, TrvFrameColumn::kCount));
    if (!frame->IsValid()) return -1;
    atLimit_.assign(static_cast<std::size_t>(rows), 0);
    frame_ = std::move(frame);
    capacity_ = rows;
    initialised_ = true;
    TrvMessage() << "Created databuffer with row count: " << rows << std::endl;
    return 1;
  } catch (...) {
    TrvMessage() << "Failed to create databuffer with row count: " << rows
                 << " [in TrvDataEngine.Init()]" << std::endl;
    return -1;
  }
}

int TrvDataEngine::Add(TrvRuntimeState* state) {
  if (!initialised_ || !frame_) {
    TrvMessage() << "Please intialize the DataEngine with Init(long) before adding data [in "
                    "TrvDataEngine::Add()]"
                 << std::endl;
    return -1;
  }
  ++samplesSeen_;
  // A trimmed frame is shorter than the capacity: never write past what is there.
  const bool full = rowCount_ >= capacity_ || rowCount_ >= frame_->Rows();
  if (full && !ring_) return 1;
  if (state == nullptr || frame_->Cols() < TrvFrameColumn::kCount) {
    TrvMessage() << "Something went wrong while trying to add data to frame " << rowCount_ << " of "
                 << capacity_ << std::endl;
    return -1;
  }
  const TrvMatrix& outX = state->ControlledElementOutput(0);
  const TrvMatrix& outY = state->ControlledElementOutput(1);
  const TrvMatrix& forcing = state->ForcingValues();
  const TrvMatrix& input = state->InputPosition();
  const TrvMatrix& inputVelocity = state->InputVelocity();
  const double outputX = outX.At(0, 0);
  const double outputY = outY.At(0, 0);
  const double forcingX = forcing.At(0, 0);
  const double forcingY = forcing.At(0, 1);
  // In the disturbance task the target is the fixed centre: the error the subject sees, and
  // the one the task scores, is 0 - output, not forcing value - output.
  const bool centreTarget = state->GetTaskType() == TrvTask::kDisturbance;

  const int written = ring_ ? nextRow_ : rowCount_;
  double* row = frame_->RowData(written);
  row[TrvFrameColumn::kTime] = state->ElapsedRunTime();
  row[TrvFrameColumn::kInputX] = input.At(0, 0);
  row[TrvFrameColumn::kInputY] = input.At(0, 1);
  row[TrvFrameColumn::kOutputX] = outputX;
  row[TrvFrameColumn::kOutputY] = outputY;
  row[TrvFrameColumn::kErrorX] = (centreTarget ? 0.0 : forcingX) - outputX;
  row[TrvFrameColumn::kErrorY] = (centreTarget ? 0.0 : forcingY) - outputY;
  row[TrvFrameColumn::kForcingX] = forcingX;
  row[TrvFrameColumn::kForcingY] = forcingY;
  row[TrvFrameColumn::kInputVelocityX] = inputVelocity.At(0, 0);
  row[TrvFrameColumn::kInputVelocityY] = inputVelocity.At(0, 1);
  row[TrvFrameColumn::kOutputVelocityX] = outX.Rows() >= 2 ? outX.At(1, 0) : 0.0;
  row[TrvFrameColumn::kOutputVelocityY] = outY.Rows() >= 2 ? outY.At(1, 0) : 0.0;
  if (written < static_cast<int>(atLimit_.size())) atLimit_[written] = LimitFlags(*state);
  if (!full) ++rowCount_;
  if (ring_) nextRow_ = (nextRow_ + 1) % capacity_;
  return 1;
}

TrvRunLimitCount TrvDataEngine::GetLimitCount() const {
  TrvRunLimitCount count;
  const int rows = std::min(rowCount_, static_cast<int>(atLimit_.size()));
  count.samples = rows;
  for (int r = 0; r < rows; ++r) {
    for (int axis = 0; axis < 2; ++axis) count.atLimit[axis] += (atLimit_[r] >> axis) & 1;
  }
  return count;
}

int TrvDataEngine::TrimFrame() {
  if (ring_ && rowCount_ == capacity_ && nextRow_ != 0 && frame_) {
    // The ring went round: its oldest row is at nextRow_. Put the rows in time order once;
    // the frame then holds them like a frame logged from its first row.
    try {
      std::unique_ptr<TrvMatrix> ordered(new TrvMatrix(capacity_, TrvFrameColumn::kCount));
      if (!ordered->IsValid()) return -1;
      for (int r = 0; r < capacity_; ++r) {
        const double* from = frame_->RowData((nextRow_ + r) % capacity_);
        std::copy(from, from + TrvFrameColumn::kCount, ordered->RowData(r));
      }
      std::rotate(atLimit_.begin(), atLimit_.begin() + nextRow_, atLimit_.end());
      frame_ = std::move(ordered);
      nextRow_ = 0;
      ring_ = false;
      return 1;
    } catch (...) {
      return -1;
    }
  }
  ring_ = false;
  if (rowCount_ == capacity_) return 1;
  try {
    std::unique_ptr<TrvMatrix> trimmed;
    if (rowCount_ <= 0) {
      trimmed.reset(new TrvMatrix(1, TrvFrameColumn::kCount));
    } else {
      trimmed.reset(new TrvMatrix(rowCount_, TrvFrameColumn::kCount));
      if (trimmed->IsValid() && frame_) trimmed->CopyElements(*frame_);
    }
    if (!trimmed->IsValid()) return -1;
    frame_ = std::move(trimmed);
    return 1;
  } catch (...) {
    return -1;
  }
}

void TrvDataEngine::SetFrame(TrvMatrix* frame) {
  // The shared error matrix belongs to nobody; it is never taken over.
  if (TrvMatrix::IsErrorMatrix(frame)) frame = nullptr;
  frame_.reset(frame);
  capacity_ = frame != nullptr ? frame->Rows() : 0;
  rowCount_ = 0;
  ring_ = false;
  nextRow_ = 0;
  samplesSeen_ = 0;
  try {
    atLimit_.assign(static_cast<std::size_t>(capacity_), 0);
  } catch (...) {
    // Without room for the marks the rows are still logged; the limit count then stays empty.
    atLimit_.clear();
  }
  initialised_ = frame != nullptr && frame->IsValid();
}
