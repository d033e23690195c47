/*
 * Keeps a list of sines, converts it to and from a three-column table and adds the sines up at a
 * given time; the overall scale enters the sum only, not the table or the printed text.
 */
#include "signals/function_sine_sum.h"

#include "numerics/message_channel.h"

void TrvFunctionSineSum::SetFromMatrix(const TrvMatrix& table) {
  if (!table.IsValid() || table.Cols() != 3) return;
  // Runs after the shape check, so a rejected table leaves the old sines in place.
  ClearTerms();
  for (int r = 0; r < table.Rows(); ++r) {
    AppendTerm(new TrvFunctionSine(table.At(r, 0), table.At(r, 1), table.At(r, 2)));
  }
}

TrvMatrix* TrvFunctionSineSum::ToMatrix() const {
  auto* table = new TrvMatrix(TermCount(), 3);
  for (int r = 0; r < TermCount(); ++r) {
    const TrvFunctionSine* sine = GetSine(r);
    table->At(r, 0) = sine->GetAmplitude();
    table->At(r, 1) = sine->GetFrequency();
    table->At(r, 2) = sine->GetPhase();
  }
  return table;
}

bool TrvFunctionSineSum::AddTerm(TrvFunctionSine* sine) {
  if (sine == nullptr) return false;
  return AppendTerm(sine);
}

TrvFunctionSine* TrvFunctionSineSum::GetSine(int index) const {
  // Only sines are ever appended to a sine sum.
  return static_cast<TrvFunctionSine*>(GetTerm(index));
}

double TrvFunctionSineSum::Evaluate(double t) const {
  double sum = 0.0;
  for (int i = 0; i < TermCount(); ++i) sum += GetSine(i)->Evaluate(t);
  // Two sines worth 0.5 and 0.25 with scale 2 give 1.5; an empty list gives 0.
  return scale_ * sum;
}

void TrvFunctionSineSum::Print() const {
  for (int i = 0; i < TermCount(); ++i) {
    if (i > 0) TrvMessage() << " + ";
    GetSine(i)->Print();
  }
}
