// The input devices as the per-device tables and the device list index them (0 mouse,
// 1 joystick, 2 keyboard), beside the codes the settings store (1, 2, 4).
#pragma once

// Index of an input device in the per-device values; its bit in the device mask is
// 1 << index (1 mouse, 2 joystick, 4 keyboard).
enum TrvDeviceIndex { kTrvMouse = 0, kTrvJoystick = 1, kTrvKeyboard = 2 };
constexpr int kTrvDeviceCount = 3;

// The index of the device an inputDevice code names; -1 for a code naming none or several.
int TrvDeviceIndexOf(int inputDevice);
// The inputDevice code of index 0..2; 0 for any other index.
int TrvDeviceCodeOf(int index);
