//===- TermTest.cpp - The folding of SMT-LIB 2 terms ----------------------===//
//
// Each case is a term and what it means in SMT-LIB 2's core theory: the
// constructors fold a constant, a double negation or equal arms, and write
// everything else out as the application it is.
//
//===----------------------------------------------------------------------===//

#include "smt2/Term.h"
#include "smt2/SMT2Terms.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quelmar;

namespace {

Term b(const char *Text) { return Term::boolean(Text); }

TEST(Term, Predicates) {
  EXPECT_TRUE(Term::constant(true).isTrue());
  EXPECT_FALSE(Term::constant(true).isFalse());
  EXPECT_TRUE(Term::constant(false).isFalse());
  EXPECT_EQ(Term::constant(false).sort(), "Bool");
  // Only the constants themselves: a symbol named like one, or a term
  // that is always true, is not folded.
  for (const char *Text : {"|true|", "(not false)", "true1", "(or a true)"}) {
    EXPECT_FALSE(b(Text).isTrue()) << Text;
    EXPECT_FALSE(b(Text).isFalse()) << Text;
  }
  EXPECT_TRUE(isTrue("true"));
  EXPECT_TRUE(isFalse("false"));
  EXPECT_FALSE(isFalse("False"));
}

TEST(Term, Negation) {
  const std::pair<const char *, const char *> Cases[] = {
      {"true", "false"},
      {"false", "true"},
      {"a", "(not a)"},
      {"(not a)", "a"},
      {"(not (and a b))", "(and a b)"},
      {"(not (not a))", "(not a)"},
      {"(not (= (bvadd x y) z))", "(= (bvadd x y) z)"},
      // Not one negation: (or ...) of two terms, a negation and more.
      {"(or (not a) b)", "(not (or (not a) b))"},
      {"(and (not a) (not b))", "(not (and (not a) (not b)))"},
      {"(nota)", "(not (nota))"},
      {"(not a b)", "(not (not a b))"},
      {"(not (a) (b))", "(not (not (a) (b)))"},
      {"(not (a) b)", "(not (not (a) b))"},
      {"(= a b)", "(not (= a b))"},
  };
  for (const auto &[In, Out] : Cases) {
    EXPECT_EQ(Term::negation(b(In)).text(), Out) << In;
    EXPECT_EQ(Term::negation(b(In)).sort(), "Bool") << In;
    // The builder of texts folds alike.
    EXPECT_EQ(negation(In), Out) << In;
  }
}

TEST(Term, Junctions) {
  struct Case {
    std::vector<const char *> Terms;
    const char *And, *Or;
  };
  // Empty: the unit of each; one term: itself; more: written out, the
  // constants among them too.
  const Case Cases[] = {
      {{}, "true", "false"},
      {{"a"}, "a", "a"},
      {{"false"}, "false", "false"},
      {{"a", "b"}, "(and a b)", "(or a b)"},
      {{"a", "true"}, "(and a true)", "(or a true)"},
      {{"(not a)", "b", "c"}, "(and (not a) b c)", "(or (not a) b c)"},
  };
  for (const Case &C : Cases) {
    std::vector<Term> Terms;
    std::vector<std::string> Texts;
    for (const char *T : C.Terms) {
      Terms.push_back(b(T));
      Texts.push_back(T);
    }
    EXPECT_EQ(Term::conjunction(Terms).text(), C.And);
    EXPECT_EQ(Term::disjunction(Terms).text(), C.Or);
    EXPECT_EQ(conjunction(Texts), C.And);
    EXPECT_EQ(disjunction(Texts), C.Or);
  }
}

TEST(Term, BinaryJunctions) {
  // (and A B) drops a true arm, (or A B) a false one: the other arm is
  // the whole meaning.
  struct Case {
    const char *A, *B, *Both, *Either;
  };
  const Case Cases[] = {
      {"true", "b", "b", "(or true b)"},
      {"a", "true", "a", "(or a true)"},
      {"false", "b", "(and false b)", "b"},
      {"a", "false", "(and a false)", "a"},
      {"true", "false", "false", "true"},
      {"false", "false", "(and false false)", "false"},
      {"true", "true", "true", "(or true true)"},
      {"a", "(not a)", "(and a (not a))", "(or a (not a))"},
  };
  for (const Case &C : Cases) {
    EXPECT_EQ(Term::both(b(C.A), b(C.B)).text(), C.Both) << C.A << " " << C.B;
    EXPECT_EQ(Term::either(b(C.A), b(C.B)).text(), C.Either)
        << C.A << " " << C.B;
  }
}

TEST(Term, Ite) {
  const Term X("x", "(_ BitVec 8)"), Y("y", "(_ BitVec 8)");
  // Equal arms: the arm, whatever the condition.
  EXPECT_EQ(Term::ite(b("c"), X, X).text(), "x");
  EXPECT_EQ(Term::ite(b("c"), b("false"), b("false")).text(), "false");
  // Otherwise written out, its sort that of the arms; a constant
  // condition is left as it stands.
  Term T = Term::ite(b("c"), X, Y);
  EXPECT_EQ(T.text(), "(ite c x y)");
  EXPECT_EQ(T.sort(), "(_ BitVec 8)");
  EXPECT_EQ(Term::ite(b("true"), X, Y).text(), "(ite true x y)");
  EXPECT_EQ(Term::ite(b("(not c)"), b("p"), b("false")).text(),
            "(ite (not c) p false)");
}

TEST(Term, Literals) {
  // A value of any width, in the decimal digits LLVM prints for it
  // unsigned; widths past 64 bits take the long path.
  const std::pair<llvm::APInt, const char *> Values[] = {
      {llvm::APInt(1, 1), "(_ bv1 1)"},
      {llvm::APInt(8, 0), "(_ bv0 8)"},
      {llvm::APInt::getAllOnes(32), "(_ bv4294967295 32)"},
      {llvm::APInt::getAllOnes(64), "(_ bv18446744073709551615 64)"},
      {llvm::APInt::getOneBitSet(65, 64), "(_ bv18446744073709551616 65)"},
      {llvm::APInt(128, 7), "(_ bv7 128)"},
      {llvm::APInt::getAllOnes(128),
       "(_ bv340282366920938463463374607431768211455 128)"},
  };
  for (const auto &[V, Text] : Values)
    EXPECT_EQ(bvLiteral(V), Text) << Text;
  // A number given with a width is cut to it, as an APInt of that width
  // would be.
  EXPECT_EQ(bvLiteral(0x1FF, 8), "(_ bv255 8)");
  EXPECT_EQ(bvLiteral(~uint64_t(0), 64), "(_ bv18446744073709551615 64)");
  EXPECT_EQ(bvLiteral(5, 100), "(_ bv5 100)");
  EXPECT_EQ(bvLiteral(0, 1), "(_ bv0 1)");
  EXPECT_EQ(extract(63, 0, "x"), "((_ extract 63 0) x)");
  EXPECT_EQ(extend("sign_extend", 0, "x"), "x");
  EXPECT_EQ(extend("zero_extend", 120, "x"), "((_ zero_extend 120) x)");
}

} // namespace
