/*
 * Turns two seeds into a table of 97 fractions, then draws numbers from it. Init has to succeed
 * before Generate writes any. Every draw changes the table, the two indices and c_, so equal seeds
 * repeat a sequence only from a fresh Init.
 */
#include "signals/random_generator.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "numerics/message_channel.h"

TrvRandomGenerator::TrvRandomGenerator(int seed1, int seed2) {
  Init(seed1, seed2);
}

bool TrvRandomGenerator::Init(int seed1, int seed2) {
  if (seed1 < 0 || seed1 > 31328 || seed2 < 0 || seed2 > 30081) {
    TrvMessage() << "The first random number seed must have a value between 0 and 31328."
                 << std::endl;
    TrvMessage() << "The second seed must have a value between 0 and 30081." << std::endl;
    return false;
  }
  // The accepted ranges hold 177 * 177 and 178 * 169 values, so each seed splits into two parts
  // without loss. Seeds 1802 and 9373 give i = 12, j = 34, k = 56 and l = 78.
  int i = (seed1 / 177) % 177 + 2;
  int j = seed1 % 177 + 2;
  int k = (seed2 / 169) % 178 + 1;
  int l = seed2 % 169;
  for (int entry = 1; entry <= 97; ++entry) {
    double s = 0.0;
    double t = 0.5;
    for (int bit = 0; bit < 24; ++bit) {
      int m = ((i * j) % 179) * k % 179;
      i = j;
      j = k;
      k = m;
      l = (53 * l + 1) % 169;
      // Each pass settles one binary digit of s, worth 1/2, then 1/4 and so on down to 2^-24.
      if ((l * m) % 64 >= 32) s += t;
      t *= 0.5;
    }
    u_[entry] = s;
  }
  c_ = 362436.0 / 16777216.0;
  cd_ = 7654321.0 / 16777216.0;
  cm_ = 16777213.0 / 16777216.0;
  i97_ = 97;
  j97_ = 33;
  initialised_ = true;
  return true;
}

double TrvRandomGenerator::Next() {
  double uni = u_[i97_] - u_[j97_];
  if (uni < 0.0) uni += 1.0;
  // Stored before c_ is subtracted, so that c_ never enters the table.
  u_[i97_] = uni;
  // Both indices step down and wrap from 1 to 97, which keeps their distance around the ring
  // constant.
  if (--i97_ == 0) i97_ = 97;
  if (--j97_ == 0) j97_ = 97;
  c_ -= cd_;
  if (c_ < 0.0) c_ += cm_;
  uni -= c_;
  if (uni < 0.0) uni += 1.0;
  return uni;
}

void TrvRandomGenerator::Generate(TrvArray& values) {
  if (!initialised_) {
    TrvMessage() << "Call the Init() routine before calling Generate()." << std::endl;
    return;
  }
  for (int i = 0; i < values.Count(); ++i) values.At(i) = Next();
}

void TrvRandomGenerator::GenerateRange(TrvArray& values, double a, double b) {
  Generate(values);
  for (int i = 0; i < values.Count(); ++i) values.At(i) = a + values.Get(i) * (b - a);
}

void TrvRandomGenerator::TimeSeeds(long long seconds, int& seed1, int& seed2) {
  // The low 16 bits read as a signed number keep the seeds inside the valid ranges.
  int low = static_cast<int16_t>(static_cast<uint16_t>(seconds & 0xFFFF));
  // The remainder bounds seed1 to 0..3599 and seed2 to 0..1199. A time of 70000 has low bits 4464,
  // giving 864 and 288.
  seed1 = std::abs(low) % 3600;
  seed2 = seed1 / 3;
}

TrvRandomGenerator* TrvRandomGenerator::CreateTimeSeeded() {
  int seed1 = 0;
  int seed2 = 0;
  TimeSeeds(static_cast<long long>(std::time(nullptr)), seed1, seed2);
  return new TrvRandomGenerator(seed1, seed2);
}
