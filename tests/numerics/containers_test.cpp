/*
 * Covers the named base object, the list that owns such objects, and the array of doubles.
 * Ownership is made visible by an element class that counts its own destructions, so a test can
 * tell when the list has deleted what it was given. List tests also fix how storage grows, what
 * bad input returns and how the contents are printed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "numerics/array.h"
#include "numerics/list.h"
#include "numerics/message_channel.h"
#include "numerics/object.h"

namespace {

// Counts its own destruction so that tests can see the list delete what it owns.
class Probe : public TrvObject {
 public:
  // The counter is not owned and is written in the destructor, so it must outlive the list; the
  // tests declare it before the list for that reason.
  Probe(int tag, int* deleted) : deleted_(deleted) { id = tag; }
  ~Probe() override { ++*deleted_; }
  std::string ToString() const override { return "probe " + std::to_string(id); }

 private:
  int* deleted_;
};

TEST(TrvObject, TextNamesTheObject) {
  TrvObject object;
  EXPECT_EQ(object.ToString(), "TrvObject (Name: )");
  object.SetName("plant");
  EXPECT_EQ(object.GetName(), "plant");
  EXPECT_EQ(object.ToString(), "TrvObject (Name: plant)");
}

TEST(TrvList, GrowsKeepingOrderAndRejectsNull) {
  int deleted = 0;
  TrvList list;
  EXPECT_EQ(list.Capacity(), 10);
  EXPECT_FALSE(list.Add(nullptr));
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(list.Add(new Probe(i, &deleted)));
  EXPECT_EQ(list.Count(), 11);
  // When full, the list makes room for the new count plus the growth step: 11 + 10 = 21.
  EXPECT_EQ(list.Capacity(), 21);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(list.Get(i)->id, i);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Get(11), nullptr);
  EXPECT_NE(list.GetAs<Probe>(3), nullptr);
  EXPECT_EQ(list.GetAs<TrvList>(3), nullptr);

  // Clear must do more than delete the items: it also puts capacity and growth step back to 10,
  // whatever was set before.
  list.SetGrowBy(2);
  list.Clear();
  EXPECT_EQ(deleted, 11);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 10);
  EXPECT_EQ(list.GrowBy(), 10);
}

TEST(TrvList, DestructorDeletesItems) {
  int deleted = 0;
  {
    TrvList list(25);
    EXPECT_EQ(list.Capacity(), 25);
    list.Add(new Probe(1, &deleted));
    list.Add(new Probe(2, &deleted));
  }
  EXPECT_EQ(deleted, 2);
}

// Objects made as one array sit beside objects added one by one: each is reachable and freed
// once, the block as a whole (ASan sees a wrong delete), and only a whole block of exactly
// the asked type is offered as an array.
TEST(TrvList, BlockOfObjectsIsOwnedAsOneBesideSingleOnes) {
  int deleted = 0;
  {
    TrvList list;
    ASSERT_TRUE(list.Add(new Probe(-1, &deleted)));
    // The count of 1 matches, but an object added singly is not a block.
    EXPECT_EQ(list.BlockItems<TrvObject>(1), nullptr);
    std::unique_ptr<TrvObject[]> objects(new TrvObject[12]);
    // Taken before the move empties `objects`, so the addresses can be compared afterwards.
    TrvObject* first = objects.get();
    ASSERT_TRUE(list.AddBlock(std::move(objects), 12));
    ASSERT_TRUE(list.Add(new Probe(-2, &deleted)));
    EXPECT_EQ(list.Count(), 14);
    // One object present, twelve in the block, ten as growth step. The single object added just
    // before fits without growing again.
    EXPECT_EQ(list.Capacity(), 1 + 12 + 10);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list.Get(i + 1), first + i);
    EXPECT_EQ(list.Get(13)->id, -2);
    EXPECT_FALSE(list.AddBlock(std::unique_ptr<TrvObject[]>(), 3));
    EXPECT_FALSE(list.AddBlock(std::unique_ptr<TrvObject[]>(new TrvObject[1]), 0));
    list.Clear();
    // The block's plain objects do not count themselves, so only the two probes show up.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(list.Count(), 0);

    std::unique_ptr<TrvObject[]> again(new TrvObject[4]);
    TrvObject* start = again.get();
    ASSERT_TRUE(list.AddBlock(std::move(again), 4));
    // The block is now the list's whole content, so asking for exactly 4 of its own type yields
    // its start; a wrong count or type yields null.
    EXPECT_EQ(list.BlockItems<TrvObject>(4), start);
    EXPECT_EQ(list.BlockItems<TrvObject>(5), nullptr);
    EXPECT_EQ(list.BlockItems<TrvList>(4), nullptr);
    ASSERT_TRUE(list.Add(new Probe(-3, &deleted)));
  }
  EXPECT_EQ(deleted, 3);
}

TEST(TrvList, GrowByIsClamped) {
  // The growth step is held within 1 to 10000, so a full list can always grow.
  const int cases[][2] = {{0, 1}, {-5, 1}, {20000, 10000}, {7, 7}};
  for (const auto& c : cases) {
    TrvList list;
    list.SetGrowBy(c[0]);
    EXPECT_EQ(list.GrowBy(), c[1]) << c[0];
  }
}

TEST(TrvList, Text) {
  int deleted = 0;
  TrvList list;
  EXPECT_EQ(list.ToString(), "List is Empty /n");
  list.Add(new Probe(4, &deleted));
  EXPECT_EQ(list.ToString(), "probe 4\n\n");
  list.Add(new Probe(5, &deleted));
  EXPECT_EQ(list.ToString(), "probe 4\nprobe 5\n\n");
}

TEST(TrvList, PrintDumpsHeaderAndElements) {
  int deleted = 0;
  TrvList list;
  list.Add(new Probe(7, &deleted));
  TrvMessageCapture messages;
  list.Print();
  const std::string printed = messages.Take();
  const std::string head = "TrvList(";
  ASSERT_EQ(printed.compare(0, head.size(), head), 0) << printed;
  // Header and tail are compared separately because the text between the parentheses is left open;
  // the size check demands that there is some.
  const std::string tail = ")\nElement Count: 1\n\nElements:\nprobe 7\n\n\n";
  ASSERT_GT(printed.size(), head.size() + tail.size());
  EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail);
}

TEST(TrvArray, ReductionsAndTheirStartValues) {
  TrvArray empty(0);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Max(), -1e12);
  EXPECT_EQ(empty.Min(), 1e12);
  EXPECT_EQ(empty.SumAbs(), 0.0);
  EXPECT_FALSE(empty.ContainsInteger(0));
  EXPECT_EQ(TrvArray(-3).Count(), 0);

  // Max starts its search at -1e12, so an array whose values all lie lower still gives that start
  // value.
  TrvArray low(2);
  low.At(0) = -2e12;
  low.At(1) = -3e12;
  EXPECT_EQ(low.Max(), -1e12);

  TrvArray a(4);
  EXPECT_EQ(a.Get(2), 0.0);
  a.At(0) = 2.7;
  a.At(1) = -3.9;
  // Far beyond the range of int, and placed before 0.5 so that the search for 0 has to get past
  // it. Values are compared with their fraction cut off: 2.7 counts as 2, -3.9 as -3.
  a.At(2) = 1e300;
  a.At(3) = 0.5;
  EXPECT_EQ(a.Max(), 1e300);
  EXPECT_EQ(a.Min(), -3.9);
  EXPECT_TRUE(a.ContainsInteger(2));
  EXPECT_TRUE(a.ContainsInteger(-3));
  EXPECT_TRUE(a.ContainsInteger(0));
  EXPECT_FALSE(a.ContainsInteger(1));
}

TEST(TrvArray, ScalarOperationsCopyAndText) {
  TrvArray a(2);
  a.At(0) = 1.0;
  a.At(1) = -2.0;
  // The first value runs 3, 4, 3.5, 1.75 and the second -6, -5, -5.5, -2.75.
  a.Multiply(3.0);
  a.Add(1.0);
  a.Subtract(0.5);
  a.Divide(2.0);
  EXPECT_DOUBLE_EQ(a.Get(0), 1.75);
  EXPECT_DOUBLE_EQ(a.Get(1), -2.75);
  EXPECT_DOUBLE_EQ(a.SumAbs(), 4.5);
  TrvArray* copy = a.Copy();
  // Changing the original shows that the copy has storage of its own; the caller deletes it.
  a.At(0) = 0.0;
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->Get(0), 1.75);
  EXPECT_EQ(copy->ToString(), "0 : 1.75\n1 : -2.75\n");
  delete copy;
}

}  // namespace
