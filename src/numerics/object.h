// Root of every engine object: a name, an integer tag and two text operations, so that any
// object can be turned into text or dumped to standard output the same way.
#pragma once

#include <cstdint>
#include <string>

class TrvObject {
 public:
  // Tag set and read by users of the object (plot data sets tell their series apart by it).
  int32_t id = 0;

  TrvObject() = default;
  TrvObject(const TrvObject&) = default;
  TrvObject& operator=(const TrvObject&) = default;
  // Virtual so that owning containers can delete any derived object through this base.
  virtual ~TrvObject();

  // "TrvObject (Name: <name>)", no line end.
  virtual std::string ToString() const;
  // Writes the object to standard output; the base writes nothing.
  virtual void Print() const;

  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

 private:
  std::string name_;
};

// The address of an object as the platform prints a pointer (for diagnostic lines).
std::string TrvAddressText(const void* address);
