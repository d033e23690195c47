/*
 * Exercises the matrix operations beyond plain element access: cutting and pasting blocks,
 * reshaping in place, column statistics and the exponential series. Small matrices are built from
 * rows of numbers and turned back into rows for comparison. Failing calls report in one of two
 * ways: some return false and leave the target alone, others post a message and return a special
 * error matrix, so those tests capture the messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/matrix_rows.h"
#include "numerics/matrix.h"
#include "numerics/message_channel.h"

namespace {

const Rows k3x3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

TEST(TrvMatrixSubMatrix, CopiesBlocks) {
  const TrvMatrix m = FromRows(k3x3);
  // A count of -1 means up to the last row or column: from (1, 1) in a 3 x 3 matrix that gives 2 x
  // 2.
  std::unique_ptr<TrvMatrix> all(m.SubMatrix(0, 0, -1, -1));
  EXPECT_EQ(ToRows(*all), k3x3);
  std::unique_ptr<TrvMatrix> tail(m.SubMatrix(1, 1, -1, -1));
  EXPECT_EQ(ToRows(*tail), Rows({{5, 6}, {8, 9}}));
  std::unique_ptr<TrvMatrix> row(m.SubMatrix(2, 0, 1, 3));
  EXPECT_EQ(ToRows(*row), Rows({{7, 8, 9}}));
}

TEST(TrvMatrixSubMatrix, ChecksInOrder) {
  const TrvMatrix m = FromRows(k3x3);
  struct Case {
    int row, col, nRows, nCols;
    const char* message;
  };
  // The first failed check decides the message, so {-1, 9} is reported for its row although its
  // column is wrong too. With 2147483647 rows from row 1, adding start and count would overflow an
  // int; it must still be reported as too large.
  const Case cases[] = {
      {3, 0, 1, 1, "Row position is outside matrix dimensions, cannot create submatrix"},
      {-1, 9, 1, 1, "Row position is outside matrix dimensions, cannot create submatrix"},
      {0, 3, 1, 1, "Column position is outside matrix dimensions, cannot create submatrix"},
      {0, 0, 4, 1, "Row count is too large, cannot create submatrix"},
      {1, 0, 2147483647, 1, "Row count is too large, cannot create submatrix"},
      {0, 1, 1, 3, "Column count is too large, cannot create submatrix"},
      {0, 0, 0, 1, "ERROR: Could not create submatrix"},
      {0, 0, 1, -2, "ERROR: Could not create submatrix"},
  };
  for (const Case& c : cases) {
    TrvMessageCapture messages;
    TrvMatrix* result = m.SubMatrix(c.row, c.col, c.nRows, c.nCols);
    EXPECT_EQ(messages.Take(), std::string("\n") + c.message + "\n");
    EXPECT_TRUE(TrvMatrix::IsErrorMatrix(result));
  }
}

TEST(TrvMatrixSubMatrix, SetAndGetCopyAllOrNothing) {
  TrvMatrix target = FromRows({{0, 0}, {0, 0}});
  // The block is cut to the target's full size and must then fit from its start. Three columns
  // become two, which fit from column 0 but not from column 1, so the same shape fails at (0, 1)
  // below.
  EXPECT_TRUE(target.SetSubMatrix(FromRows({{1, 2, 3}}), 1, 0));  // clipped to 1 x 2
  EXPECT_EQ(ToRows(target), Rows({{0, 0}, {1, 2}}));
  const Rows failures[] = {{{5, 5, 5}}, {{5}, {5}, {5}}};
  EXPECT_FALSE(target.SetSubMatrix(FromRows(failures[0]), 0, 1));
  EXPECT_FALSE(target.SetSubMatrix(FromRows({{5}}), 2, 0));
  EXPECT_FALSE(target.SetSubMatrix(FromRows({{5}}), -1, 0));
  EXPECT_EQ(ToRows(target), Rows({{0, 0}, {1, 2}}));

  const TrvMatrix source = FromRows(k3x3);
  TrvMatrix block(2, 2);
  // The size of the receiving matrix says how much to copy. From (1, 1) two rows and columns just
  // fit, while from row 2 a second row would be missing and nothing is written.
  EXPECT_TRUE(source.GetSubMatrix(block, 1, 1));
  EXPECT_EQ(ToRows(block), Rows({{5, 6}, {8, 9}}));
  TrvMatrix other = FromRows({{-1, -1}, {-1, -1}});
  EXPECT_FALSE(source.GetSubMatrix(other, 2, 0));
  EXPECT_FALSE(source.GetSubMatrix(other, 0, 2));
  EXPECT_FALSE(source.GetSubMatrix(other, 0, -1));
  EXPECT_EQ(ToRows(other), Rows({{-1, -1}, {-1, -1}}));
}

TEST(TrvMatrixShape, Truncate) {
  const Rows five = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}};
  struct Case {
    int rows, cols;
    Rows expected;
  };
  // -1 leaves a dimension alone. One count that is not smaller than the present one cancels the
  // whole call: {5, 1} does not even cut the columns.
  const Case cases[] = {
      {2, -1, {{1, 2, 3}, {4, 5, 6}}},
      {-1, 1, {{1}, {4}, {7}, {10}, {13}}},
      {1, 2, {{1, 2}}},
      {2, 3, five},  // cols not smaller: nothing changes
      {5, 1, five},  // rows not smaller
      {-1, -1, five},
      {0, -1, five},  // a valid matrix keeps a row
  };
  for (const Case& c : cases) {
    TrvMatrix m = FromRows(five);
    m.Truncate(c.rows, c.cols);
    EXPECT_EQ(ToRows(m), c.expected) << c.rows << "," << c.cols;
    EXPECT_EQ(m.Count(), m.Rows() * m.Cols());
  }
  // The shortened matrix still multiplies in place through its scratch storage.
  TrvMatrix m = FromRows(five);
  m.Truncate(2, 2);
  // Works on {1, 2} and {4, 5}: the second column becomes 1 + 2 = 3 and 4 + 5 = 9.
  m *= FromRows({{1, 1}, {0, 1}});
  EXPECT_EQ(ToRows(m), Rows({{1, 3}, {4, 9}}));
}

TEST(TrvMatrixShape, RotateRowsDownMovesRows) {
  TrvMatrix m = FromRows({{1}, {2}, {3}});
  // Remembered to show that the rotation moves the rows themselves: the storage of the last row is
  // found again as row 0, without its values being copied.
  const double* last = m.RowData(2);
  EXPECT_TRUE(m.RotateRowsDown());
  EXPECT_EQ(ToRows(m), Rows({{3}, {1}, {2}}));
  EXPECT_EQ(m.RowData(0), last);
  TrvMatrix single = FromRows({{4, 5}});
  EXPECT_TRUE(single.RotateRowsDown());
  EXPECT_EQ(ToRows(single), Rows({{4, 5}}));
  // Rotated rows stay consistent with the other operations.
  m *= FromRows({{2}});
  // The rotated 3, 1, 2 are doubled and copied in their new order, so both operations must follow
  // the rotated rows and not the original layout.
  std::unique_ptr<TrvMatrix> copy(TrvMatrix::CopyFrom(m));
  EXPECT_EQ(ToRows(*copy), Rows({{6}, {2}, {4}}));
}

// A matrix too large to get its scratch storage up front (a logged table) still multiplies in
// place, twice (the storages swap roles), and a product of it truncated keeps working.
TEST(TrvMatrixShape, LargeMatrixMultipliesInPlace) {
  const int rows = 70000;
  TrvMatrix m(rows, 2);
  for (int r = 0; r < rows; ++r) {
    m.At(r, 0) = r;
    m.At(r, 1) = 1.0;
  }
  // Row r goes from (r, 1) to (r, r + 1), so the last row ends as 69999 and 70000.
  m *= FromRows({{1, 1}, {0, 1}});
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(m.At(rows - 1, 0), rows - 1.0);
  EXPECT_EQ(m.At(rows - 1, 1), rows);
  // Row 5 holds (5, 6) by now and becomes (10, 18).
  m *= FromRows({{2, 0}, {0, 3}});
  EXPECT_EQ(m.At(5, 0), 10.0);
  EXPECT_EQ(m.At(5, 1), 18.0);
  m.Truncate(rows - 1, -1);
  // Swaps the two columns, which tells apart a correct product from one that reads storage left
  // over from an earlier step.
  m *= FromRows({{0, 1}, {1, 0}});
  EXPECT_EQ(m.At(5, 0), 18.0);
  EXPECT_EQ(m.At(5, 1), 10.0);
}

TEST(TrvMatrixShape, FlipLR) {
  std::unique_ptr<TrvMatrix> flipped(FromRows({{1, 2, 3}, {4, 5, 6}}).FlipLR());
  EXPECT_EQ(ToRows(*flipped), Rows({{3, 2, 1}, {6, 5, 4}}));
}

TEST(TrvMatrixStatistics, Columns) {
  const TrvMatrix m = FromRows({{1, -2}, {2, 0}, {3, 0}, {4, 2}});
  EXPECT_EQ(m.ColumnSum(0), 10);
  EXPECT_EQ(m.ColumnMean(0), 2.5);
  // The variance divides by n - 1: the squared deviations from 2.5 add up to 5, over 3. The RMS
  // below divides by n: 30 / 4 = 7.5 under the root.
  EXPECT_DOUBLE_EQ(m.ColumnVariance(0), 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(m.ColumnStd(0), std::sqrt(5.0 / 3.0));
  EXPECT_DOUBLE_EQ(m.ColumnRms(0), std::sqrt(7.5));
  EXPECT_DOUBLE_EQ(m.ColumnVariance(1), 8.0 / 3.0);
  // Columns outside the matrix give 0 and no error.
  for (int c : {-1, 2}) {
    EXPECT_EQ(m.ColumnSum(c), 0.0);
    EXPECT_EQ(m.ColumnMean(c), 0.0);
    EXPECT_EQ(m.ColumnVariance(c), 0.0);
    EXPECT_EQ(m.ColumnStd(c), 0.0);
    EXPECT_EQ(m.ColumnRms(c), 0.0);
  }
  // The one-pass figures are the very values of the single functions, for every column.
  const TrvMatrix odd = FromRows({{0.1, 7}, {0.7, 7}, {-1e-3, 7}, {1.0 / 3.0, 7}, {2.9, 7}});
  for (const TrvMatrix* table : {&m, &odd}) {
    for (int c : {-1, 0, 1, 2}) {
      // Starting at 1 proves that the call writes its results even for a column outside the
      // matrix, where zeros are expected.
      double mean = 1, std = 1, rms = 1;
      table->ColumnFigures(c, mean, std, rms);
      EXPECT_EQ(mean, table->ColumnMean(c)) << c;
      EXPECT_EQ(std, table->ColumnStd(c)) << c;
      EXPECT_EQ(rms, table->ColumnRms(c)) << c;
    }
  }
  double mean = 1, std = 1, rms = 1;
  // With a single row n - 1 is 0, so the deviation must be given as 0 without dividing.
  FromRows({{-3}}).ColumnFigures(0, mean, std, rms);
  EXPECT_EQ(mean, -3.0);
  EXPECT_EQ(std, 0.0);
  EXPECT_EQ(rms, 3.0);
  EXPECT_EQ(m.MaxAbs(), 4);
  EXPECT_EQ(FromRows({{0, 0}}).MaxAbs(), 0.0);
  EXPECT_EQ(FromRows({{-7, 3}}).MaxAbs(), 7.0);
}

TEST(TrvMatrixExp, TaylorSeries) {
  std::unique_ptr<TrvMatrix> one(FromRows({{0}}).ExpSeries(1e-16));
  EXPECT_EQ(ToRows(*one), Rows({{1}}));
  std::unique_ptr<TrvMatrix> e(FromRows({{1}}).ExpSeries(1e-16));
  EXPECT_NEAR(e->At(0, 0), std::exp(1.0), 1e-15);

  // Rotation generator: e^[[0, t], [-t, 0]] = [[cos t, sin t], [-sin t, cos t]].
  const double t = 0.7;
  // An infinite series, so it is compared within a tolerance; the shear below ends after its
  // linear term because N times N is zero, and can be compared exactly.
  std::unique_ptr<TrvMatrix> rotation(FromRows({{0, t}, {-t, 0}}).ExpSeries(1e-16));
  EXPECT_NEAR(rotation->At(0, 0), std::cos(t), 1e-15);
  EXPECT_NEAR(rotation->At(0, 1), std::sin(t), 1e-15);
  EXPECT_NEAR(rotation->At(1, 0), -std::sin(t), 1e-15);
  // Nilpotent: the series ends exactly, e^N = I + N.
  std::unique_ptr<TrvMatrix> shear(FromRows({{0, 3}, {0, 0}}).ExpSeries(1e-16));
  EXPECT_EQ(ToRows(*shear), Rows({{1, 3}, {0, 1}}));

  TrvMessageCapture messages;
  // Powers need a square matrix, so 1 x 2 gives the error matrix. Taking the messages afterwards
  // empties the capture.
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(FromRows({{1, 2}}).ExpSeries(1e-16)));
  messages.Take();
}

TEST(TrvMatrixExp, Factorial) {
  EXPECT_EQ(TrvMatrix::Factorial(-3), 1.0);
  EXPECT_EQ(TrvMatrix::Factorial(0), 1.0);
  EXPECT_EQ(TrvMatrix::Factorial(1), 1.0);
  EXPECT_EQ(TrvMatrix::Factorial(5), 120.0);
  // Above 2^53, yet exact as a double because 20! contains many factors of two. Negative arguments
  // give 1, as 0 does.
  EXPECT_EQ(TrvMatrix::Factorial(20), 2432902008176640000.0);
}

}  // namespace
