// Names for the codes the settings store as plain integers (and files keep as numbers): the
// task, the input device, the analysed axes and the shaping of a forcing function.
#pragma once

// General settings' taskType.
namespace TrvTask {
enum Type : int { kPursuit = 1, kCompensatory = 2, kDisturbance = 3, kStep = 4 };
}

// General settings' inputDevice; also a bit mask, as the runtime state keeps it.
namespace TrvInputDevice {
enum Type : int { kMouse = 1, kJoystick = 2, kKeyboard = 4 };
}

// General settings' dimension: a bit mask of the axes; kDepth is the unused third axis.
namespace TrvDimension {
enum Mask : int { kHorizontal = 1, kVertical = 2, kBoth = 3, kDepth = 4 };
}

// Forcing-function settings' filterType, the generator's codes (checked where both are seen).
namespace TrvFilter {
enum Type : int { kFirstOrderLowPass = 1, kSecondOrderLowPass = 2, kSquareSpectrum = 3 };
}
