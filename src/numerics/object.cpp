/*
 * Builds an object's text from its name alone, leaving id out, and prints nothing unless a derived
 * class overrides Print.
 */
#include "numerics/object.h"

#include <cstdio>

TrvObject::~TrvObject() = default;

std::string TrvObject::ToString() const {
  return "TrvObject (Name: " + name_ + ")";
}

void TrvObject::Print() const {}

std::string TrvAddressText(const void* address) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%p", address);
  return buffer;
}
