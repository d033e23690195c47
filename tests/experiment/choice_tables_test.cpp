// The tables every front end offers: a stored period reads back as the rate it was written
// for, and device codes and list indices map both ways.
#include <gtest/gtest.h>

#include "experiment/device_index.h"
#include "experiment/sample_rates.h"
#include "experiment/setting_codes.h"

TEST(ChoiceTables, StoredPeriodShowsAsTheRateItWasWrittenFor) {
  for (int index = 0; index < kTrvSampleRateCount; ++index) {
    EXPECT_EQ(TrvSampleRateIndexOf(TrvSamplePeriodAt(index)), index) << index;
    EXPECT_EQ(TrvSamplePeriodOf(kTrvSampleRates[index].hertz), TrvSamplePeriodAt(index));
  }
  // A period between two rates shows as the slower one; outside the list, as its end.
  const struct {
    double period;
    int index;
  } bounds[] = {{0.001, 0}, {0.0101, 1}, {0.035, 5}, {0.0287, 5}, {0.1001, 8}, {7.0, 8}};
  for (const auto& bound : bounds) {
    EXPECT_EQ(TrvSampleRateIndexOf(bound.period), bound.index) << bound.period;
  }
  EXPECT_EQ(TrvSamplePeriodAt(-1), 0.0);
  EXPECT_EQ(TrvSamplePeriodAt(kTrvSampleRateCount), 0.0);
  EXPECT_EQ(TrvSamplePeriodOf(60), 0.0);
}

TEST(ChoiceTables, DeviceCodesAndIndicesMapBothWays) {
  const struct {
    int code;
    int index;
  } devices[] = {{TrvInputDevice::kMouse, kTrvMouse},
                 {TrvInputDevice::kJoystick, kTrvJoystick},
                 {TrvInputDevice::kKeyboard, kTrvKeyboard}};
  for (const auto& device : devices) {
    EXPECT_EQ(TrvDeviceIndexOf(device.code), device.index);
    EXPECT_EQ(TrvDeviceCodeOf(device.index), device.code);
  }
  // A mask of several devices (or none) names no one device.
  for (int code : {0, 3, 5, 7, 8, -1}) EXPECT_EQ(TrvDeviceIndexOf(code), -1) << code;
  for (int index : {-1, 3}) EXPECT_EQ(TrvDeviceCodeOf(index), 0) << index;
}
