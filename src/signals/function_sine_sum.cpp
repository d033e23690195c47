/*
 * Converts a sum of sines to and from a table with one row per sine, and evaluates and prints it.
 * The sines live in the inherited term list, which both table directions walk in order, so row r
 * matches term r. The scale stays outside the table and the printout.
 */
#include "signals/function_sine_sum.h"

#include "numerics/message_channel.h"
#include "signals/sine_column.h"

void TrvFunctionSineSum::SetFromMatrix(const TrvMatrix& table) {
  // Checked before clearing, so a rejected table, including the invalid one ToMatrix gives for an
  // empty sum, keeps the current sines.
  if (!table.IsValid() || table.Cols() != TrvSineColumn::kCount) return;
  ClearTerms();
  for (int r = 0; r < table.Rows(); ++r) {
    AppendTerm(new TrvFunctionSine(table.At(r, TrvSineColumn::kAmplitude),
                                   table.At(r, TrvSineColumn::kFrequency),
                                   table.At(r, TrvSineColumn::kPhase)));
  }
}

TrvMatrix* TrvFunctionSineSum::ToMatrix() const {
  auto* table = new TrvMatrix(TermCount(), TrvSineColumn::kCount);
  for (int r = 0; r < TermCount(); ++r) {
    const TrvFunctionSine* sine = GetSine(r);
    table->At(r, TrvSineColumn::kAmplitude) = sine->GetAmplitude();
    table->At(r, TrvSineColumn::kFrequency) = sine->GetFrequency();
    table->At(r, TrvSineColumn::kPhase) = sine->GetPhase();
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
  // Scale 2 with sines at 0.5 and 0.25 gives 1.5; EvaluateRange multiplies coefficient_ on top.
  return scale_ * sum;
}

void TrvFunctionSineSum::Print() const {
  for (int i = 0; i < TermCount(); ++i) {
    if (i > 0) TrvMessage() << " + ";
    GetSine(i)->Print();
  }
}
