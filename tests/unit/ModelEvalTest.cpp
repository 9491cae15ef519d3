//===- ModelEvalTest.cpp - Terms evaluated under a solver's model ---------===//

#include "ModelEval.h"

#include <gtest/gtest.h>

#include <string>

using namespace quelmar;

namespace {

/// The sort of a literal as z3 prints it.
std::string sortOfLiteral(const std::string &L) {
  if (L == "true" || L == "false")
    return "Bool";
  size_t Bits = (L.size() - 2) * (L[1] == 'x' ? 4 : 1);
  return "(_ BitVec " + std::to_string(Bits) + ")";
}

/// The value of Term (of the sort of Expected) under Model, or the error.
std::string evaluate(const std::string &Term, const std::string &Sort,
                     const std::string &Model = "sat\n()\n",
                     const std::string &Declarations = "") {
  ModelEvaluator E;
  std::string Error;
  if (!E.readModel(Model, Error))
    return "model: " + Error;
  std::string Script =
      Declarations + "(define-fun t () " + Sort + " " + Term + ")\n";
  if (!E.evaluateScript(Script, Error))
    return "script: " + Error;
  return E.value("t")->str();
}

// The expected values are z3's own: `(simplify TERM)` with z3 4.8.12.
TEST(ModelEval, OperatorsAsZ3EvaluatesThem) {
  const std::pair<const char *, const char *> Cases[] = {
      {"(bvudiv #x07 #x00)", "#xff"},
      {"(bvurem #x07 #x00)", "#x07"},
      {"(bvsdiv #xf9 #x00)", "#x01"},
      {"(bvsdiv #x07 #x00)", "#xff"},
      {"(bvsrem #xf9 #x00)", "#xf9"},
      {"(bvsdiv #xf9 #x02)", "#xfd"},
      {"(bvsdiv #x07 #xfe)", "#xfd"},
      {"(bvsdiv #xf9 #xfe)", "#x03"},
      {"(bvsdiv #x80 #xff)", "#x80"},
      {"(bvsrem #xf9 #x02)", "#xff"},
      {"(bvsrem #x07 #xfe)", "#x01"},
      {"(bvsrem #xf9 #xfe)", "#xff"},
      {"(bvsmod #xf9 #x02)", "#x01"},
      {"(bvsmod #x07 #xfe)", "#xff"},
      {"(bvsmod #xf9 #xfe)", "#xff"},
      {"(bvsmod #x06 #xfe)", "#x00"},
      {"(bvsmod #xf9 #x00)", "#xf9"},
      {"(bvshl #x81 #x01)", "#x02"},
      {"(bvshl #x81 #x08)", "#x00"},
      {"(bvlshr #x81 #x09)", "#x00"},
      {"(bvashr #x81 #x03)", "#xf0"},
      {"(bvashr #x81 #xff)", "#xff"},
      {"(bvashr #x71 #x10)", "#x00"},
      {"((_ extract 11 4) #xabcd)", "#xbc"},
      {"((_ zero_extend 4) #xf)", "#x0f"},
      {"((_ sign_extend 4) #x8)", "#xf8"},
      {"((_ rotate_left 3) #x81)", "#x0c"},
      {"((_ rotate_right 9) #x81)", "#xc0"},
      {"((_ repeat 3) #b10)", "#b101010"},
      {"(concat #x1 #b01 #xf)", "#b0001011111"},
      {"(bvcomp #x12 #x12)", "#b1"},
      {"(bvnand #x0f #x3c)", "#xf3"},
      {"(bvnor #x0f #x3c)", "#xc0"},
      {"(bvxnor #x0f #x3c)", "#xcc"},
      {"(bvneg #x01)", "#xff"},
      {"(bvnot #x0f)", "#xf0"},
      {"(bvadd #xff #x01 #x05)", "#x05"},
      {"(bvmul #x10 #x10)", "#x00"},
      {"(bvsub #x00 #x01)", "#xff"},
      {"(ite (bvslt #x80 #x7f) #x01 #x02)", "#x01"},
      {"(ite (bvult #x80 #x7f) #x01 #x02)", "#x02"},
      {"(let ((a #x03) (b #x04)) (let ((a b)) (bvmul a a)))", "#x10"},
      {"(select (store ((as const (Array (_ BitVec 4) (_ BitVec 8))) #x2a) "
       "#x3 #x07) #x3)",
       "#x07"},
      {"(select (store ((as const (Array (_ BitVec 4) (_ BitVec 8))) #x2a) "
       "#x3 #x07) #x4)",
       "#x2a"},
      {"((_ extract 64 0) (bvadd ((_ zero_extend 1) #xffffffffffffffff) "
       "((_ zero_extend 1) #x0000000000000002)))",
       "#b10000000000000000000000000000000000000000000000000000000000000001"},
      {"(bvsdiv #x8000000000000000000000000000000000 "
       "#xffffffffffffffffffffffffffffffffff)",
       "#x8000000000000000000000000000000000"},
      {"(bvurem #x123456789abcdef0123 #x0000000000000fedcba)",
       "#x00000000000000457f5"},
      {"(_ bv300 16)", "#x012c"},
      {"(xor true true true)", "true"},
      {"(=> false false true)", "true"},
      {"(=> true true false)", "false"},
      {"(distinct #x01 #x02 #x01)", "false"},
      {"(= #x1 #x1 #x1)", "true"},
  };
  for (const auto &[Term, Expected] : Cases)
    EXPECT_EQ(evaluate(Term, sortOfLiteral(Expected)), Expected) << Term;
}

// A long chain of stores (folded into tables on the way) reads as the last
// store to each index, and the rest as the base.
TEST(ModelEval, LongStoreChains) {
  std::string Term = "((as const (Array (_ BitVec 16) (_ BitVec 8))) #x11)";
  for (unsigned K = 0; K < 300; ++K) {
    char Index[8], Byte[4];
    snprintf(Index, sizeof(Index), "#x%04x", (K * 7) % 200);
    snprintf(Byte, sizeof(Byte), "%02x", K % 256);
    Term = "(store " + Term + " " + Index + " #x" + Byte + ")";
  }
  std::string Arr =
      "(define-fun m () (Array (_ BitVec 16) (_ BitVec 8)) " + Term + ")\n";
  // Index 7*K % 200 was last written by the largest K below 300 with it.
  for (unsigned I : {0u, 7u, 13u, 199u, 250u}) {
    int Last = -1;
    for (unsigned K = 0; K < 300; ++K)
      if ((K * 7) % 200 == I)
        Last = static_cast<int>(K);
    char Expected[8], Index[8];
    snprintf(Expected, sizeof(Expected), "#x%02x",
             Last < 0 ? 0x11 : Last % 256);
    snprintf(Index, sizeof(Index), "#x%04x", I);
    EXPECT_EQ(evaluate(std::string("(select m ") + Index + ")", "(_ BitVec 8)",
                       "sat\n()\n", Arr),
              Expected)
        << I;
  }
}

// The shapes in which z3 4.8.12 and cvc5 1.0 print models of arrays and of
// constants, and declared constants that a model leaves out (zero).
TEST(ModelEval, ModelShapes) {
  const char *Decls = "(declare-fun x () (_ BitVec 8))\n"
                      "(declare-fun c () Bool)\n"
                      "(declare-fun m () (Array (_ BitVec 8) (_ BitVec 8)))\n";
  const char *Term = "(concat (select m #x05) (select m #x06) x)";
  struct Case {
    const char *Model, *Expected;
  } Cases[] = {
      // z3 -model: as-array with its function beside it.
      {"sat\n(\n  (define-fun x () (_ BitVec 8)\n    #x2a)\n"
       "  (define-fun m () (Array (_ BitVec 8) (_ BitVec 8))\n"
       "    (_ as-array k!0))\n"
       "  (define-fun k!0 ((x!0 (_ BitVec 8))) (_ BitVec 8)\n"
       "    (ite (= x!0 #x05) #x01\n      (ite (= x!0 #x06) #x02\n"
       "        #x09)))\n)\n",
       "#x01022a"},
      // z3's older head and a let in a value.
      {"(model (define-fun x () (_ BitVec 8) (let ((a!1 #x03)) (bvadd a!1 "
       "a!1))))",
       "#x000006"},
      // cvc5 --dump-models: store chains on a constant array.
      {"sat\n(\n(define-fun x () (_ BitVec 8) #b00000001)\n"
       "(define-fun c () Bool true)\n"
       "(define-fun m () (Array (_ BitVec 8) (_ BitVec 8)) (store ((as const "
       "(Array (_ BitVec 8) (_ BitVec 8))) #x07) #x06 #x08))\n)\n",
       "#x070801"},
      // z3 4.8's helpers (fold-rec-N, referred to as (_ fold-rec-N 0)), a
      // sort written (_ bv N), and arrays as lambdas.
      {"sat\n(\n  (define-fun fold-rec-3 () (_ bv 8)\n    #x2b)\n"
       "  (define-fun x () (_ BitVec 8)\n    (bvsub (_ fold-rec-3 0) #x01))\n"
       "  (define-fun m () (Array (_ BitVec 8) (_ BitVec 8))\n"
       "    (lambda ((x!1 (_ BitVec 8))) (ite (= x!1 #x06) #x03 #x04)))\n)\n",
       "#x04032a"},
      // The answer to (get-value (x c m)), as z3 and cvc5 print it.
      {"sat\n((x #x2a)\n (c true)\n (m (let ((a!1 (store ((as const (Array "
       "(_ BitVec 8) (_ BitVec 8))) #x00) #x05 #x07))) (store a!1 #x06 "
       "#x08))))\n",
       "#x07082a"},
      // Constants the model leaves out are zero.
      {"()", "#x000000"},
  };
  for (const Case &C : Cases)
    EXPECT_EQ(evaluate(Term, "(_ BitVec 24)", C.Model, Decls), C.Expected)
        << C.Model;
}

// A model that does not fit: a message, never a crash or a value.
TEST(ModelEval, ModelsThatDoNotFit) {
  const char *Decls = "(declare-fun x () (_ BitVec 8))\n"
                      "(assert (= x #x2a))\n";
  struct Case {
    const char *Model, *Message;
  } Cases[] = {
      {"sat\n((define-fun x () (_ BitVec 8) #x2a)",
       "model: the model is not complete SMT-LIB text: line 2: '(' without"},
      {"sat\n((define-fun x () (_ BitVec 8) #x2a)))",
       "model: the model is not complete SMT-LIB text: line 2: ')' without"},
      {"unsat\n", "model: the solver answered 'unsat'"},
      {"(error \"line 3: unknown constant\")",
       "model: the solver reported an error: line 3"},
      {"", "model: no model in the text"},
      {"hello world", "model: not a model: line 1"},
      {"(define-fun x () (_ BitVec 8))", "model: not a model: line 1: a "
                                         "define-fun of the wrong shape"},
      {"(define-fun x () (_ BitVec 8) #x2b)",
       "script: the model does not satisfy the script: assertion 1 (line 2)"},
      {"(define-fun x () (_ BitVec 16) #x002a)",
       "script: the model gives 'x' the sort (_ BitVec 16)"},
      {"((x #x002a))", "script: the model gives 'x' a value of another sort"},
      {"((x #x2a) (x #x2a))", "model: not a model: 'x' is defined twice"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun v@1@y () Bool true))",
       "script: the model gives a value to 'v@1@y', which the script does "
       "not"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun warn_3 () Bool "
       "true))",
       "script: the model gives a value to 'warn_3', which the script does "
       "not"},
      {"((define-fun x () (_ BitVec 8) #x2a) (define-fun x () (_ BitVec 8) "
       "#x2a))",
       "model: not a model: 'x' is defined twice"},
      {"(define-fun x () (_ BitVec 8) (bvadd #x2a))",
       "script: the script under the model: line 1: bvadd of arguments"},
      {"(define-fun x () (_ BitVec 8) y)",
       "script: the script under the model: line 1: unknown symbol 'y'"},
      {"(define-fun x () (_ BitVec 8) (_ bv256 8))",
       "script: the script under the model: line 1: a literal too large"},
      {"(define-fun x () (_ BitVec 8) ((_ extract 16 1) #x0102))",
       "script: the script under the model: line 1: extract beyond"},
      {"(define-fun x () (_ BitVec 4000000) #x00)",
       "script: the script under the model: line 1: a bit-vector sort of a "
       "width from 1"},
      {"((define-fun x () (_ BitVec 8) (f!1 #x00)) (define-fun f!1 ((a (_ "
       "BitVec 8))) (_ BitVec 8) (f!1 a)))",
       "script: the script under the model: line 1: 'f!1' is defined in "
       "terms of itself"},
      {"((define-fun x () (_ BitVec 8) (bvnot y!2)) (define-fun y!2 () (_ "
       "BitVec 8) (bvadd x y!2)))",
       "script: the script under the model: line 1: 'y!2' is defined in "
       "terms of itself"},
  };
  for (const Case &C : Cases) {
    std::string Got = evaluate("x", "(_ BitVec 8)", C.Model, Decls);
    EXPECT_EQ(Got.substr(0, std::string(C.Message).size()), C.Message)
        << C.Model << "\n  gave: " << Got;
  }
}

// Nesting beyond what the reader takes is refused before any walk.
TEST(ModelEval, DeepNesting) {
  std::string Deep(100000, '(');
  std::string Got = evaluate("x", "(_ BitVec 8)", Deep);
  EXPECT_NE(Got.find("not complete"), std::string::npos) << Got;
  // Balanced: the definition is read when the script needs it.
  Got = evaluate("x", "(_ BitVec 8)",
                 "((define-fun x () (_ BitVec 8) " + Deep +
                     std::string(100000, ')') + "))",
                 "(declare-fun x () (_ BitVec 8))\n");
  EXPECT_NE(Got.find("nested more than"), std::string::npos) << Got;
  // Deep but accepted: a term of 19000 nested bvnot is evaluated or
  // refused with a message.
  std::string T = "#x01";
  for (int K = 0; K < 19000; ++K)
    T = "(bvnot " + T + ")";
  Got = evaluate(T, "(_ BitVec 8)");
  EXPECT_TRUE(Got == "#x01" || Got.find("too deep") != std::string::npos)
      << Got.substr(0, 100);
}

// The initial contents a definition reads from a declared array, beneath
// the stores made on it.
TEST(ModelEval, InitialReads) {
  ModelEvaluator E;
  std::string Error;
  ASSERT_TRUE(E.readModel("((define-fun m () (Array (_ BitVec 8) (_ BitVec "
                          "8)) (store ((as const (Array (_ BitVec 8) (_ "
                          "BitVec 8))) #x00) #x03 #x05)))",
                          Error))
      << Error;
  ASSERT_TRUE(E.evaluateScript(
      "(declare-fun m () (Array (_ BitVec 8) (_ BitVec 8)))\n"
      "(define-fun m1 () (Array (_ BitVec 8) (_ BitVec 8)) (store m #x04 "
      "#x09))\n"
      "(define-fun v () (_ BitVec 24) (concat (select m1 #x03) (select m1 "
      "#x04) (select m1 #x07)))\n",
      Error))
      << Error;
  EXPECT_EQ(E.value("v")->str(), "#x050900");
  std::vector<InitialRead> Reads;
  ASSERT_TRUE(E.recordReads("v", Reads));
  ASSERT_EQ(Reads.size(), 2u);
  EXPECT_EQ(Reads[0].Array, "m");
  EXPECT_EQ(Reads[0].Index.getZExtValue(), 3u);
  EXPECT_EQ(Reads[0].Element.str(), "#x05");
  EXPECT_EQ(Reads[1].Index.getZExtValue(), 7u);
  EXPECT_EQ(Reads[1].Element.str(), "#x00");
}

} // namespace
