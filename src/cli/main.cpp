#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Results keep the real standard output even while the engines' chatter is redirected.
  std::ostream out(std::cout.rdbuf());
  const int code = TrvCliMain(args, out, std::cerr);
  out.flush();
  return code;
}
