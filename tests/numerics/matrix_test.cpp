/*
 * Checks how TrvMatrix is built, copied, combined and printed, using FromRows and ToRows to move
 * between matrices and nested lists that can be compared. The in-place operators change their left
 * side and return it; when they fail they return the shared error matrix and leave the left side
 * alone. The operators *, + and - return a new matrix that the caller frees, or that same error
 * matrix. It holds only the latest message, so a test reads the text before the next failure and
 * does not delete the pointer.
 */
#include "numerics/matrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/matrix_rows.h"
#include "numerics/message_channel.h"

namespace {

TEST(TrvMatrix, ConstructionGivesZerosOrAnInvalidMatrix) {
  TrvMatrix m(2, 3);
  EXPECT_TRUE(m.IsValid());
  EXPECT_EQ(m.Count(), 6);
  EXPECT_EQ(m.GetReservedValue(), 9.99e99);
  EXPECT_EQ(ToRows(m), Rows({{0, 0, 0}, {0, 0, 0}}));

  // 65536 x 65536 is 2^32 elements, a count that would wrap to 0 in 32 bits, so the size has to be
  // refused before such a product is used.
  const int badSizes[][2] = {{0, 3}, {3, 0}, {-1, 2}, {65536, 65536}};
  for (const auto& size : badSizes) {
    TrvMessageCapture messages;
    TrvMatrix bad(size[0], size[1]);
    // Only the state of the matrix matters here, so the captured text is taken and dropped.
    messages.Take();
    EXPECT_FALSE(bad.IsValid()) << size[0] << "x" << size[1];
    EXPECT_EQ(bad.GetError(), "ERROR: Matrix Failed to Initialize");
  }
  // A bad size is an allocated invalid matrix, not the shared error matrix.
  TrvMatrix* zero = TrvMatrix::Zero(0, 3);
  EXPECT_FALSE(zero->IsValid());
  EXPECT_FALSE(TrvMatrix::IsErrorMatrix(zero));
  delete zero;
}

TEST(TrvMatrix, FactoriesAndCopies) {
  std::unique_ptr<TrvMatrix> ones(TrvMatrix::Ones(2, 2));
  EXPECT_EQ(ToRows(*ones), Rows({{1, 1}, {1, 1}}));
  // A matrix that is not square gets ones where row and column index agree, and the third column
  // stays zero.
  std::unique_ptr<TrvMatrix> eye(TrvMatrix::Eye(2, 3));
  EXPECT_EQ(ToRows(*eye), Rows({{1, 0, 0}, {0, 1, 0}}));

  TrvMatrix a = FromRows({{1, 2}, {3, 4}});
  a.SetReservedValue(7.0);
  std::unique_ptr<TrvMatrix> copy(TrvMatrix::CopyFrom(a));
  // Changing the source after the copy shows that the copy has its own elements.
  a.At(0, 0) = 100;
  EXPECT_EQ(ToRows(*copy), Rows({{1, 2}, {3, 4}}));
  EXPECT_EQ(copy->GetReservedValue(), 7.0);

  TrvMatrix assigned(2, 2);
  assigned = a;
  EXPECT_EQ(ToRows(assigned), ToRows(a));
  EXPECT_EQ(assigned.GetReservedValue(), 7.0);
  // Assignment takes over the size as well: the 5 x 1 matrix becomes 2 x 2.
  TrvMatrix resized(5, 1);
  resized = a;
  EXPECT_EQ(ToRows(resized), ToRows(a));

  TrvMessageCapture messages;
  // A copy of the error matrix is an ordinary valid 1 x 1 zero matrix, so copying a result loses
  // the information that an operation failed.
  TrvMatrix copyOfError(*TrvMatrix::ErrorMatrix("x"));
  messages.Take();
  EXPECT_TRUE(copyOfError.IsValid());
  EXPECT_EQ(ToRows(copyOfError), Rows({{0}}));
}

TEST(TrvMatrix, CopyElementsCopiesTheOverlap) {
  // The 2 x 3 target and the 3 x 2 source share a 2 x 2 corner. The target keeps its 9s in the
  // third column, and the source's third row is ignored.
  TrvMatrix target = FromRows({{9, 9, 9}, {9, 9, 9}});
  EXPECT_TRUE(target.CopyElements(FromRows({{1, 2}, {3, 4}, {5, 6}})));
  EXPECT_EQ(ToRows(target), Rows({{1, 2, 9}, {3, 4, 9}}));
  TrvMatrix invalid(0, 1);
  EXPECT_FALSE(target.CopyElements(invalid));
}

TEST(TrvMatrix, ErrorMatrixIsSharedAndCarriesTheMessage) {
  TrvMessageCapture messages;
  TrvMatrix* first = TrvMatrix::ErrorMatrix("first");
  // The second call returns the same pointer with a new text, so the message of the first failure
  // is gone from the matrix and remains only in the posted messages.
  TrvMatrix* second = TrvMatrix::ErrorMatrix("second");
  EXPECT_EQ(messages.Take(), "\nfirst\n\nsecond\n");
  EXPECT_EQ(first, second);
  EXPECT_FALSE(second->IsValid());
  EXPECT_EQ(second->GetError(), "second");
  EXPECT_TRUE(TrvMatrix::IsErrorMatrix(second));
  TrvMatrix::Dispose(second);  // must not delete the shared matrix
  TrvMatrix::Dispose(nullptr);
  // Using the matrix after both Dispose calls shows that it is still alive, with its single row.
  EXPECT_EQ(TrvMatrix::ErrorMatrix("again")->Rows(), 1);
}

TEST(TrvMatrix, InPlaceProduct) {
  TrvMatrix a = FromRows({{1, 2}, {3, 4}});
  // The first element is 1 * 5 + 2 * 7 = 19, and the operator returns the left side itself so that
  // calls can be chained.
  TrvMatrix& result = a *= FromRows({{5, 6}, {7, 8}});
  EXPECT_EQ(&result, &a);
  EXPECT_EQ(ToRows(a), Rows({{19, 22}, {43, 50}}));
  a *= a;  // aliasing: the product is built before the rows swap
  EXPECT_EQ(ToRows(a), Rows({{1307, 1518}, {2967, 3446}}));

  // A narrower right factor fills the first columns only.
  TrvMatrix wide = FromRows({{1, 2, 3}, {4, 5, 6}});
  // The first column becomes 1 * 1 + 2 * 0 + 3 * 1 = 4 and 4 * 1 + 5 * 0 + 6 * 1 = 10, while the
  // matrix keeps its 2 x 3 size.
  wide *= FromRows({{1}, {0}, {1}});
  EXPECT_EQ(wide.At(0, 0), 4);
  EXPECT_EQ(wide.At(1, 0), 10);
  EXPECT_EQ(wide.Rows(), 2);
  EXPECT_EQ(wide.Cols(), 3);
}

TEST(TrvMatrix, FailedInPlaceOperationsLeaveTheMatrixUnchanged) {
  struct Case {
    Rows a, b;
    char op;
    std::string message;
  };
  // The second case would be a proper 2 x 3 product, but it does not fit into the two columns of
  // the left side, so *= refuses what the operator * accepts. For -= a right side that is wider or
  // taller than the left is refused.
  const Case cases[] = {
      {{{1, 2, 3}, {4, 5, 6}},
       {{1, 2}, {3, 4}},
       '*',
       "Wrong matrix dimensions for multiplication: 'this' has to many columns. [in "
       "TrvMatrix::operator *= ()]"},
      {{{1, 2}, {3, 4}},
       {{1, 2, 3}, {4, 5, 6}},
       '*',
       "Wrong matrix dimensions for multiplication: 'this' has to little columns. [in "
       "TrvMatrix::operator *= ()]"},
      {{{1, 2}, {3, 4}},
       {{1, 2, 3}},
       '-',
       "Wrong matrix dimensions for substraction. [in TrvMatrix::operator -= ()]"},
      {{{1, 2}, {3, 4}},
       {{1}, {2}, {3}},
       '-',
       "Wrong matrix dimensions for substraction. [in TrvMatrix::operator -= ()]"},
  };
  for (const Case& c : cases) {
    TrvMatrix a = FromRows(c.a);
    const TrvMatrix b = FromRows(c.b);
    TrvMessageCapture messages;
    TrvMatrix& result = c.op == '*' ? (a *= b) : (a -= b);
    EXPECT_EQ(messages.Take(), "\n" + c.message + "\n");
    // The result refers to the shared error matrix and not to a, which is why a is compared with
    // its old rows separately.
    EXPECT_TRUE(TrvMatrix::IsErrorMatrix(&result));
    EXPECT_EQ(result.GetError(), c.message);
    EXPECT_EQ(ToRows(a), c.a);
  }
}

TEST(TrvMatrix, InPlaceSumsWorkOnTheOverlap) {
  TrvMatrix a = FromRows({{1, 2}, {3, 4}});
  // Unlike -=, += takes a larger right side and ignores what lies outside: 1 + 10 = 11 and 4 + 50
  // = 54.
  a += FromRows({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
  EXPECT_EQ(ToRows(a), Rows({{11, 22}, {43, 54}}));
  a += FromRows({{1}});
  EXPECT_EQ(ToRows(a), Rows({{12, 22}, {43, 54}}));
  // A smaller right side is allowed for -= and touches only the first row here.
  a -= FromRows({{2, 2}});
  EXPECT_EQ(ToRows(a), Rows({{10, 20}, {43, 54}}));
  // Scaling comes first, so the third element is 43 * 0.5 + 1 = 22.5.
  a *= 0.5;
  a += 1.0;
  EXPECT_EQ(ToRows(a), Rows({{6, 11}, {22.5, 28}}));
}

TEST(TrvMatrix, NewMatrixOperations) {
  const TrvMatrix a = FromRows({{1, 2}, {3, 4}});
  // The new matrix can be wider than the left factor; its last column is 1 * 2 + 2 * 3 = 8 and 3 *
  // 2 + 4 * 3 = 18.
  std::unique_ptr<TrvMatrix> product(a * FromRows({{1, 0, 2}, {0, 1, 3}}));
  EXPECT_EQ(ToRows(*product), Rows({{1, 2, 8}, {3, 4, 18}}));
  // Elements outside the smaller right side are copied from the left, so only the corner changes.
  std::unique_ptr<TrvMatrix> sum(a + FromRows({{1}}));
  EXPECT_EQ(ToRows(*sum), Rows({{2, 2}, {3, 4}}));
  std::unique_ptr<TrvMatrix> difference(a - FromRows({{1, 1}}));
  EXPECT_EQ(ToRows(*difference), Rows({{0, 1}, {3, 4}}));
  std::unique_ptr<TrvMatrix> scaled(a * 2.0);
  std::unique_ptr<TrvMatrix> shifted(a + 1.0);
  std::unique_ptr<TrvMatrix> lowered(a - 1.0);
  EXPECT_EQ(ToRows(*scaled), Rows({{2, 4}, {6, 8}}));
  EXPECT_EQ(ToRows(*shifted), Rows({{2, 3}, {4, 5}}));
  EXPECT_EQ(ToRows(*lowered), Rows({{0, 1}, {2, 3}}));
  EXPECT_EQ(ToRows(a), Rows({{1, 2}, {3, 4}}));

  struct Case {
    char op;
    Rows b;
    std::string message;
  };
  // Here + refuses a right side wider than the left, although += works on the overlap.
  const Case failures[] = {
      {'*',
       {{1, 2}},
       "Matrix 'm' could not be multiplied with 'this', it has the wrong dimensions [in "
       "operator * ()]"},
      {'+',
       {{1, 2, 3}},
       "Matrix 'm' could not be added with 'this', it has the wrong dimensions [in operator +]"},
      {'-',
       {{1}, {2}, {3}},
       "Matrix 'm' could not be subtracted from 'this', it has the wrong dimensions [in "
       "operator -]"},
  };
  for (const Case& c : failures) {
    TrvMessageCapture messages;
    const TrvMatrix b = FromRows(c.b);
    // On failure r is the shared error matrix, so it must not be freed like the results above.
    TrvMatrix* r = c.op == '*' ? a * b : c.op == '+' ? a + b : a - b;
    messages.Take();
    EXPECT_TRUE(TrvMatrix::IsErrorMatrix(r)) << c.op;
    EXPECT_EQ(r->GetError(), c.message);
  }
}

TEST(TrvMatrix, Power) {
  TrvMatrix a = FromRows({{1, 1}, {1, 0}});
  // The n-th power of this matrix holds neighbouring Fibonacci numbers: for n = 5 these are 8, 5,
  // 5 and 3.
  a.Power(5);  // Fibonacci numbers
  EXPECT_EQ(ToRows(a), Rows({{8, 5}, {5, 3}}));
  TrvMatrix b = FromRows({{2, 0}, {0, 3}});
  // Exponents of 1 and below zero leave the matrix as it is.
  b.Power(1);
  b.Power(-2);
  EXPECT_EQ(ToRows(b), Rows({{2, 0}, {0, 3}}));
}

TEST(TrvMatrix, TextForms) {
  const TrvMatrix row = FromRows({{1.5, -2}});
  EXPECT_EQ(row.ToString(), "1.5, -2\n\n");
  EXPECT_EQ(row.ToMatlabString(), "[\n1.5 \t-2\n];\n");
  // ToString keeps six significant digits, so 1/3 becomes 0.333333 and a million switches to the
  // exponent form.
  const TrvMatrix m = FromRows({{0.02, 1e6}, {1.0 / 3.0, -0.0001}});
  EXPECT_EQ(m.ToString(), "0.02, 1e+06\n0.333333, -0.0001\n\n");
  TrvMessageCapture messages;
  m.Print();
  EXPECT_EQ(messages.Take(), m.ToString());
}

}  // namespace
