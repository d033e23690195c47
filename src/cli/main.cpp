/*
 * Hands the words after the program name to TrvCliMain and returns its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const int code = TrvCliMain(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
