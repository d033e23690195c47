/*
 * Stores one axis's spectra and per-sine responses, and derives from each response list a
 * magnitude array and an unwrapped phase array in degrees. A spectrum lives as plain arrays, as a
 * list pair, or as both once a reader has asked for the list; setting either form discards the
 * other, and a mutex guards the lists and their on-demand creation. Response setters take
 * ownership and rebuild their derived arrays at once. The open-loop setter also interpolates the
 * crossover from the sine table, so that table has to be stored beforehand. The table and text
 * exports read these stored values without recomputing them.
 */
#include "analysis/analysis_results.h"

#include <cmath>
#include <new>
#include <sstream>
#include <utility>

#include "numerics/array.h"
#include "numerics/complex.h"
#include "numerics/list.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"
#include "numerics/spectral.h"
#include "signals/sine_column.h"

namespace {

// 180 / pi; applied after unwrapping, which works on radians.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Replaces an owned object; null keeps the old one so a failed step never loses data.
template <class T>
void Replace(T*& field, T* value) {
  // Keeping the old object on null is what makes a null argument harmless in the setters that
  // forward straight to here.
  if (value == nullptr) return;
  // Setting the object already held must not delete it, or the field would be left dangling.
  if (field != value) delete field;
  field = value;
}

// A null object still produces its line break, so the summary keeps its layout when values are
// absent.
void AppendText(std::ostringstream& out, const TrvObject* object) {
  if (object != nullptr) out << object->ToString();
  out << '\n';
}

}  // namespace

TrvAnalysisResults::TrvAnalysisResults() = default;

// Only the raw pointers need deleting here; the sine table, fits and plain spectra release
// themselves. A new raw pointer field needs its own delete in this list.
TrvAnalysisResults::~TrvAnalysisResults() {
  for (TrvList* list : spectrumLists_) delete list;
  delete systemResponse_;
  delete openLoopResponse_;
  delete closedLoopResponse_;
  delete pilotResponse_;
  delete pilotBias_;
  delete gainVariance_;
  delete phaseVariance_;
  delete signalToNoise_;
  delete pilotPhase_;
  delete pilotMagnitude_;
  delete biasPhase_;
  delete biasMagnitude_;
  delete openLoopMagnitude_;
  delete openLoopPhase_;
  delete closedLoopMagnitude_;
  delete closedLoopPhase_;
  delete systemMagnitude_;
  delete systemPhase_;
}

void TrvAnalysisResults::SetForcingSpectrum(TrvList* pair) {
  SetSpectrumList(Spectrum::kForcing, pair);
}
void TrvAnalysisResults::SetOutputSpectrum(TrvList* pair) {
  SetSpectrumList(Spectrum::kOutput, pair);
}
void TrvAnalysisResults::SetInputSpectrum(TrvList* pair) {
  SetSpectrumList(Spectrum::kInput, pair);
}
void TrvAnalysisResults::SetErrorSpectrum(TrvList* pair) {
  SetSpectrumList(Spectrum::kError, pair);
}

void TrvAnalysisResults::SetSpectrumList(Spectrum which, TrvList* pair) {
  if (pair == nullptr) return;
  const int i = static_cast<int>(which);
  const std::lock_guard<std::mutex> hold(spectrumListLock_);
  Replace(spectrumLists_[i], pair);
  // The arrays described the previous spectrum. Emptying them keeps GetRealSpectrum from returning
  // data that disagrees with the new list.
  spectra_[i] = TrvRealSpectrum();
}

void TrvAnalysisResults::SetSpectrum(Spectrum which, TrvRealSpectrum spectrum) {
  if (spectrum.Empty()) return;
  const int i = static_cast<int>(which);
  const std::lock_guard<std::mutex> hold(spectrumListLock_);
  // The cached list was built from, or set instead of, the old spectrum. Clearing it makes the
  // next SpectrumList call build one from the new arrays.
  delete spectrumLists_[i];
  spectrumLists_[i] = nullptr;
  spectra_[i] = std::move(spectrum);
}

const TrvRealSpectrum& TrvAnalysisResults::GetRealSpectrum(Spectrum which) const {
  return spectra_[static_cast<int>(which)];
}

TrvList* TrvAnalysisResults::SpectrumList(Spectrum which) const {
  const int i = static_cast<int>(which);
  // Held across both the test and the creation, so two threads asking at once get the same list
  // rather than building two and leaking one.
  const std::lock_guard<std::mutex> hold(spectrumListLock_);
  // Views seldom ask for a whole spectrum as objects (8 MB for the longest run), so it is
  // made here rather than by every analysis.
  if (spectrumLists_[i] == nullptr && !spectra_[i].Empty()) {
    // The list is cached and stays owned here; it lives until the spectrum is set again or
    // released, or these results are destroyed.
    spectrumLists_[i] = spectra_[i].NewPair();
  }
  return spectrumLists_[i];
}
void TrvAnalysisResults::SetGainVariance(TrvArray* values) {
  Replace(gainVariance_, values);
}
void TrvAnalysisResults::SetPhaseVariance(TrvArray* values) {
  Replace(phaseVariance_, values);
}
void TrvAnalysisResults::SetSignalToNoise(TrvArray* values) {
  Replace(signalToNoise_, values);
}

TrvRealSpectrum TrvAnalysisResults::ReleaseSpectrum(Spectrum which) {
  const int i = static_cast<int>(which);
  const std::lock_guard<std::mutex> hold(spectrumListLock_);
  TrvRealSpectrum spectrum = std::move(spectra_[i]);
  // A moved-from object need not be empty, so it is reset explicitly; otherwise SpectrumList could
  // build a list from leftovers.
  spectra_[i] = TrvRealSpectrum();
  delete spectrumLists_[i];
  spectrumLists_[i] = nullptr;
  return spectrum;
}

void TrvAnalysisResults::SetForcingSines(TrvMatrix* table) {
  // The error matrix is shared by its users, so it must never become owned, and later deleted,
  // here.
  if (table == nullptr || TrvMatrix::IsErrorMatrix(table) || !table->IsValid()) return;
  if (forcingSines_.get() != table) forcingSines_.reset(table);
}

void TrvAnalysisResults::SetSystemResponse(TrvList* list) {
  // Replace would tolerate null, but RebuildDerived dereferences the list, so null has to leave
  // before that.
  if (list == nullptr) return;
  Replace(systemResponse_, list);
  RebuildDerived(*list, systemMagnitude_, systemPhase_);
}

void TrvAnalysisResults::SetOpenLoopResponse(TrvList* list) {
  if (list == nullptr) return;
  Replace(openLoopResponse_, list);
  RebuildDerived(*list, openLoopMagnitude_, openLoopPhase_);
  // Runs last because it reads the open-loop magnitudes just rebuilt. Storing the sine table later
  // does not trigger it again.
  ComputeCrossover();
}

void TrvAnalysisResults::SetClosedLoopResponse(TrvList* list) {
  if (list == nullptr) return;
  Replace(closedLoopResponse_, list);
  RebuildDerived(*list, closedLoopMagnitude_, closedLoopPhase_);
}

void TrvAnalysisResults::SetPilotResponse(TrvList* list) {
  if (list == nullptr) return;
  Replace(pilotResponse_, list);
  RebuildDerived(*list, pilotMagnitude_, pilotPhase_);
}

void TrvAnalysisResults::SetPilotBias(TrvList* list) {
  if (list == nullptr) return;
  Replace(pilotBias_, list);
  RebuildDerived(*list, biasMagnitude_, biasPhase_);
}

void TrvAnalysisResults::RebuildDerived(const TrvList& list, TrvArray*& magnitudes,
                                        TrvArray*& phases) {
  // CalcMagAndAngle overwrites both pointers without freeing them, so the old arrays go first. If
  // allocation then fails, the fields are null rather than stale values of the previous list.
  delete magnitudes;
  delete phases;
  magnitudes = nullptr;
  phases = nullptr;
  CalcMagAndAngle(list, magnitudes, phases);
  if (phases != nullptr) phases->Multiply(kDegreesPerRadian);
}

void TrvAnalysisResults::CalcMagAndAngle(const TrvList& list, TrvArray*& magnitudes,
                                         TrvArray*& phases) {
  const int count = list.Count();
  magnitudes = new (std::nothrow) TrvArray(count);
  phases = new (std::nothrow) TrvArray(count);
  // Both arrays or neither: a single successful allocation is freed too, so callers may test
  // either pointer.
  if (magnitudes == nullptr || phases == nullptr) {
    delete magnitudes;
    delete phases;
    magnitudes = nullptr;
    phases = nullptr;
    TrvMessage() << "ERROR: Could not create magnitude and/or phase arrays "
                    "[in TrvAnalysisResults::CalcMagAndAngle()]"
                 << std::endl;
    return;
  }
  for (int i = 0; i < count; ++i) {
    // A list may hold other objects in principle; those count as zero.
    const TrvComplex* z = dynamic_cast<const TrvComplex*>(list.Get(i));
    const TrvComplex zero;
    const TrvComplex& value = z != nullptr ? *z : zero;
    magnitudes->At(i) = value.Magnitude();
    phases->At(i) = value.Argument();
  }
  // Done in radians and over the whole list, since unwrapping compares neighbouring phases; list
  // order therefore matters.
  UnwrapPhase(*phases);
}

void TrvAnalysisResults::ComputeCrossover() {
  // -1 stays in place on every early return and when no pair of neighbours crosses magnitude 1.
  crossoverFrequency_ = -1.0;
  if (forcingSines_ == nullptr || openLoopMagnitude_ == nullptr) return;
  const int n = openLoopMagnitude_->Count();
  // Magnitudes and sine rows are matched by index, so differing counts would pair gains with wrong
  // frequencies.
  if (forcingSines_->Rows() != n || forcingSines_->Cols() <= TrvSineColumn::kFrequency) return;
  for (int i = 0; i + 1 < n; ++i) {
    const double a = std::log10(openLoopMagnitude_->Get(i));
    const double b = std::log10(openLoopMagnitude_->Get(i + 1));
    // The log of the magnitude changes sign where the gain passes 1, in either direction; the
    // first such pair in sine order wins.
    if ((a > 0 && b < 0) || (a < 0 && b > 0)) {
      const double wi = std::log10(forcingSines_->At(i, TrvSineColumn::kFrequency));
      const double wn = std::log10(forcingSines_->At(i + 1, TrvSineColumn::kFrequency));
      // Linear interpolation on log-log axes. Magnitudes 2 and 0.5 at 1 and 4 rad/s give a =
      // 0.301, b = -0.301, wi = 0, wn = 0.602, so the result is 0.301, which is 2 rad/s.
      crossoverFrequency_ = wi - a * (wn - wi) / (b - a);
      return;
    }
  }
}

TrvMatrix* TrvAnalysisResults::getEstPilotModelMatrix() const {
  // The order here fixes table columns 1 to 6; column 0 is the frequency.
  const TrvArray* columns[6] = {pilotMagnitude_, pilotPhase_,          openLoopMagnitude_,
                                openLoopPhase_,  closedLoopMagnitude_, closedLoopPhase_};
  bool complete = forcingSines_ != nullptr && forcingSines_->Cols() > TrvSineColumn::kFrequency;
  const int rows = complete ? forcingSines_->Rows() : 0;
  for (const TrvArray* column : columns) {
    // One missing or differently sized array rejects the whole table, so the copy loop can index
    // every column up to rows.
    complete = complete && column != nullptr && column->Count() == rows;
  }
  TrvMatrix* table = complete ? new (std::nothrow) TrvMatrix(rows, 7) : nullptr;
  if (table == nullptr || !table->IsValid()) {
    delete table;
    return TrvMatrix::ErrorMatrix("ERROR: [in TrvAnalysisResults::getEstPilotModelMatrix()]");
  }
  for (int i = 0; i < rows; ++i) {
    table->At(i, 0) = forcingSines_->At(i, TrvSineColumn::kFrequency);
    for (int c = 0; c < 6; ++c) table->At(i, c + 1) = columns[c]->Get(i);
  }
  return table;
}

std::string TrvAnalysisResults::ToString() const {
  std::ostringstream out;
  out << "\n------------- Analysis Results Summary -------------\n\n\n";
  out << "Forcing Function Frequency points:\n";
  const TrvList* forcing = GetForcingSpectrum();
  // Element 1 of the pair holds the values at the excited bins; element 0, the full spectrum, is
  // not printed. Fetching the pair may build and cache its list form.
  AppendText(out, forcing != nullptr ? forcing->Get(1) : nullptr);
  out << "Pilot model\n\n";
  out << "Pilot Transfer Function Coefficients: \n";
  out << "Mag:\n";
  AppendText(out, pilotMagnitude_);
  out << "\nPhase Angle:\n";
  AppendText(out, pilotPhase_);
  out << "\nPilot Transfer Function Bias:\n";
  out << "Mag:\n";
  AppendText(out, biasMagnitude_);
  out << "\nPhase Angle:\n";
  AppendText(out, biasPhase_);
  out << "\nPilot Transfer Function Gain Variance: \n";
  AppendText(out, gainVariance_);
  out << "\nPilot Transfer Function Phase Variance: \n";
  AppendText(out, phaseVariance_);
  out << "\n\nSignal to Noise ratio:\n";
  AppendText(out, signalToNoise_);
  out << "\nSystem Response:\n";
  AppendText(out, systemResponse_);
  out << "\nOpen Loop System Response:\n";
  AppendText(out, openLoopResponse_);
  out << "\nClosed Loop System Response:\n";
  AppendText(out, closedLoopResponse_);
  out << "---------- End of Analysis Results Summary ---------\n";
  return out.str();
}

void TrvAnalysisResults::Print() const {
  TrvMessage() << ToString() << std::endl;
}

bool TrvAnalysisResults::IsReliable(int sine) const {
  // An index without a status counts as reliable, so results made without statuses pass: with an
  // empty vector, sine 0 gives true.
  if (sine < 0 || sine >= static_cast<int>(binStatus_.size())) return true;
  const TrvBinStatus status = binStatus_[static_cast<std::size_t>(sine)];
  return status == TrvBinStatus::kTrusted || status == TrvBinStatus::kReliable;
}

bool TrvAnalysisResults::IsTrusted(int sine) const {
  return sine < 0 || sine >= static_cast<int>(binStatus_.size()) ||
         binStatus_[static_cast<std::size_t>(sine)] == TrvBinStatus::kTrusted;
}

// Differs from IsReliable in accepting unreliable bins: a poor signal-to-noise ratio still leaves
// the sine measurable.
bool TrvAnalysisResults::IsMeasurable(int sine) const {
  return sine < 0 || sine >= static_cast<int>(binStatus_.size()) ||
         binStatus_[static_cast<std::size_t>(sine)] != TrvBinStatus::kUnmeasurable;
}
