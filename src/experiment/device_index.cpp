/*
 * Converts between the stored device codes and the per-device indices through one array, so both
 * directions agree as long as its order matches TrvDeviceIndex.
 */
#include "experiment/device_index.h"

#include "experiment/setting_codes.h"

namespace {

const int kCodes[kTrvDeviceCount] = {TrvInputDevice::kMouse, TrvInputDevice::kJoystick,
                                     TrvInputDevice::kKeyboard};

}  // namespace

int TrvDeviceIndexOf(int inputDevice) {
  for (int index = 0; index < kTrvDeviceCount; ++index) {
    if (kCodes[index] == inputDevice) return index;
  }
  return -1;
}

int TrvDeviceCodeOf(int index) {
  return index >= 0 && index < kTrvDeviceCount ? kCodes[index] : 0;
}
