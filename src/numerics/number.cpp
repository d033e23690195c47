/*
 * Writes a number with six significant digits, as text or as a message.
 */
#include "numerics/number.h"

#include "numerics/message_channel.h"
#include "numerics/number_format.h"

std::string TrvNumber::ToString() const {
  return "Nbr: " + TrvFormatDouble(value) + "\n";
}

void TrvNumber::Print() const {
  TrvMessage() << ToString();
}
