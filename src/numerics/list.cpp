/*
 * Keeps single objects and whole arrays of objects in one ordered pointer vector. items_ serves
 * every lookup, while blocks_ records which index ranges were made as one array, so that Clear can
 * free each object in the way it was allocated. Blocks are appended together with their items and
 * are therefore sorted by begin, which Clear depends on.
 */
#include "numerics/list.h"

#include <climits>
#include <new>

#include "numerics/message_channel.h"

TrvList::TrvList() {
  Reset(10);
}

TrvList::TrvList(int size) {
  Reset(size > 10 ? size : 10);
}

TrvList::~TrvList() {
  Clear();
}

// Sets the two numbers only, so items_ must already be empty.
void TrvList::Reset(int size) {
  growBy_ = size;
  capacity_ = size;
}

bool TrvList::Add(TrvObject* object) {
  if (object == nullptr) return false;
  // capacity_ follows the growth rule callers can see; the vector underneath grows
  // geometrically, so long spectra are not copied over and over in steps of growBy.
  int capacity = capacity_;
  if (Count() == capacity) {
    // With capacity 10 and step 10, the eleventh object raises the capacity to 10 + 1 + 10 = 21.
    const long long wanted = static_cast<long long>(Count()) + 1 + growBy_;
    if (wanted > INT_MAX) return false;
    capacity = static_cast<int>(wanted);
  }
  try {
    items_.push_back(object);
  } catch (const std::exception&) {
    return false;
  }
  capacity_ = capacity;
  return true;
}

bool TrvList::AddBlockItems(std::unique_ptr<Block> block, const std::vector<TrvObject*>& items) {
  const long long count = static_cast<long long>(items.size());
  if (Count() + count > INT_MAX) return false;
  // The same growth rule as item by item, in one step.
  int capacity = capacity_;
  if (Count() + count > capacity) {
    const long long wanted = static_cast<long long>(Count()) + count + growBy_;
    if (wanted > INT_MAX) return false;
    capacity = static_cast<int>(wanted);
  }
  try {
    // Reserving first means the push_back below cannot throw once the items are in. On an early
    // return the unique_ptr destroys the block, which frees the array.
    blocks_.reserve(blocks_.size() + 1);
    items_.insert(items_.end(), items.begin(), items.end());
  } catch (const std::exception&) {
    return false;
  }
  block->begin = Count() - static_cast<int>(count);
  blocks_.push_back(std::move(block));
  capacity_ = capacity;
  return true;
}

TrvObject* TrvList::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)];
}

void TrvList::Clear() {
  // Objects of a block are freed with their block, the others one by one.
  std::size_t nextBlock = 0;
  for (int i = 0; i < Count();) {
    // With a block at begin 2 and count 3, items 0 and 1 are deleted singly, 2 to 4 are skipped
    // and deletion resumes at 5.
    if (nextBlock < blocks_.size() && blocks_[nextBlock]->begin == i) {
      i += blocks_[nextBlock++]->count;
      continue;
    }
    delete items_[static_cast<std::size_t>(i++)];
  }
  std::vector<std::unique_ptr<Block>>().swap(blocks_);
  std::vector<TrvObject*>().swap(items_);
  Reset(10);
}

void TrvList::SetGrowBy(int growBy) {
  if (growBy > 10000) growBy = 10000;
  if (growBy <= 0) growBy = 1;
  growBy_ = growBy;
}

std::string TrvList::ToString() const {
  if (items_.empty()) return "List is Empty /n";
  std::string text;
  for (const TrvObject* item : items_) text += item->ToString() + "\n";
  return text + "\n";
}

void TrvList::Print() const {
  TrvMessage() << "TrvList(" << TrvAddressText(this) << ")\n"
               << "Element Count: " << std::to_string(Count()) << "\n"
               << "\n"
               << "Elements:\n"
               << ToString() << "\n";
}
