// The variables a Matlab script of the export defines, read back from its text: the .mat
// writer stores exactly what the .m files hold, under the same names.
#pragma once

#include <string>
#include <vector>

struct TrvMatlabVariable {
  std::string name;
  int rows = 0;
  int cols = 0;
  std::vector<double> values;  // column by column, as Matlab stores a matrix
};

// Every "name = number;" and "name = [ rows ];" assignment of script, in order; comments
// ("%" to the end of a line) are skipped. A later assignment of a name replaces the earlier.
std::vector<TrvMatlabVariable> TrvMatlabVariablesOf(const std::string& script);
