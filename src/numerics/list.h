// Growable, ordered list that owns engine objects: transfer-function terms, spectra (lists
// of TrvComplex), frequency lists. Clearing or destroying the list deletes what it holds.
#pragma once

#include <string>
#include <vector>

#include "numerics/object.h"

class TrvList : public TrvObject {
 public:
  // Initial capacity and growth step 10.
  TrvList();
  // Initial capacity and growth step max(size, 10).
  explicit TrvList(int size);
  TrvList(const TrvList&) = delete;
  TrvList& operator=(const TrvList&) = delete;
  ~TrvList() override;

  // Appends and takes ownership; false (nothing stored) for null or when the list cannot grow.
  bool Add(TrvObject* object);
  // The object at 0..Count()-1, null for any other index; the list keeps ownership.
  TrvObject* Get(int index) const;
  // Get() cast to T; null when the index is outside or the object is not a T.
  template <class T>
  T* GetAs(int index) const {
    return dynamic_cast<T*>(Get(index));
  }
  int Count() const { return static_cast<int>(items_.size()); }
  // Deletes every object and starts again with growth step 10 and capacity 10.
  void Clear();
  // Growth step, clamped to 1..10000.
  void SetGrowBy(int growBy);
  int GrowBy() const { return growBy_; }
  // Number of slots allocated: when full, the list grows to (count + 1) + growth step.
  int Capacity() const { return capacity_; }

  // Each element's text and a line end, then one more line end; "List is Empty /n" when empty.
  std::string ToString() const override;
  void Print() const override;

 private:
  void Reset(int size);

  int growBy_ = 10;
  int capacity_ = 0;
  std::vector<TrvObject*> items_;
};
