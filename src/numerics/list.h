// Growable, ordered list that owns engine objects: transfer-function terms, spectra (lists
// of TrvComplex), frequency lists. Clearing or destroying the list deletes what it holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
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
  // Appends count objects made as one array (new T[count]) and owned as one: a spectrum of
  // 131072 values then costs one allocation, not one each. False (nothing stored, the array
  // freed) when count < 1 or the list cannot grow.
  template <class T>
  bool AddBlock(std::unique_ptr<T[]> objects, int count) {
    if (!objects || count < 1) return false;
    try {
      T* first = objects.get();
      std::vector<TrvObject*> items(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = first + i;
      std::unique_ptr<Block> block(new Block(count, [first]() { delete[] first; }));
      block->first = first;
      block->type = &typeid(T);
      objects.release();
      return AddBlockItems(std::move(block), items);
    } catch (const std::exception&) {
      return false;
    }
  }
  // The object at 0..Count()-1, null for any other index; the list keeps ownership.
  TrvObject* Get(int index) const;
  // Get() cast to T; null when the index is outside or the object is not a T.
  template <class T>
  T* GetAs(int index) const {
    return dynamic_cast<T*>(Get(index));
  }
  int Count() const { return static_cast<int>(items_.size()); }
  // The first of items 0..count-1 when they all belong to one block of exactly T made by
  // AddBlock, so a caller may walk them as an array; null otherwise.
  template <class T>
  T* BlockItems(int count) const {
    if (blocks_.empty() || blocks_[0]->begin != 0 || count < 0 || count > blocks_[0]->count ||
        *blocks_[0]->type != typeid(T))
      return nullptr;
    return static_cast<T*>(blocks_[0]->first);
  }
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
  // Objects of one array, items_[begin, begin + count), freed together by free.
  struct Block {
    Block(int n, std::function<void()> release) : count(n), free(std::move(release)) {}
    ~Block() { free(); }
    int begin = 0;
    int count;
    void* first = nullptr;                 // the array, as made
    const std::type_info* type = nullptr;  // of its elements
    std::function<void()> free;
  };

  void Reset(int size);
  bool AddBlockItems(std::unique_ptr<Block> block, const std::vector<TrvObject*>& items);

  int growBy_ = 10;
  int capacity_ = 0;
  std::vector<TrvObject*> items_;
  std::vector<std::unique_ptr<Block>> blocks_;
};
