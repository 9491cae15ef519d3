//===- fuzz_model.cpp - libFuzzer target over the model reader ------------===//
//
// Reads the bytes as a solver's model and evaluates a fixed script under
// it: bit-vectors, Booleans, arrays with stores, floating-point numbers and
// rounding modes, and an assertion. Whatever
// the bytes, the reader and the evaluator must return, with a value or a
// message.
//
//===----------------------------------------------------------------------===//

#include "explain/ModelEval.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace quelmar;

namespace {
const char Script[] =
    "(set-logic QF_ABVFP)\n"
    "(declare-fun a@0@x () (_ BitVec 32))\n"
    "(declare-fun a@0@c () Bool)\n"
    "(declare-fun m@0@0 () (Array (_ BitVec 64) (_ BitVec 8)))\n"
    "(define-fun m@0@1 () (Array (_ BitVec 64) (_ BitVec 8)) (store m@0@0 "
    "((_ zero_extend 32) a@0@x) #x07))\n"
    "(define-fun v@0@y () (_ BitVec 32) (concat (select m@0@1 "
    "#x0000000000000001) "
    "((_ extract 23 0) (bvsdiv a@0@x (bvor a@0@x #x00000001)))))\n"
    "(declare-fun a@0@f () Float32)\n"
    "(declare-fun a@0@r () RoundingMode)\n"
    "(declare-fun a@0@d () (_ FloatingPoint 15 64))\n"
    "(declare-fun m@0@2 () (Array (_ BitVec 8) Float64))\n"
    "(define-fun v@0@g () Float32 (fp.fma a@0@r a@0@f ((_ to_fp 8 24) "
    "a@0@x) (fp.sqrt a@0@r a@0@f)))\n"
    "(define-fun v@0@h () (_ BitVec 32) ((_ fp.to_sbv 32) a@0@r (fp.rem "
    "v@0@g ((_ to_fp 8 24) RNE a@0@d))))\n"
    "(define-fun v@0@e () Bool (fp.leq ((_ to_fp 11 53) a@0@r v@0@g) (select "
    "m@0@2 #x01) ((_ to_fp 11 53) RTZ a@0@d)))\n"
    "(define-fun warn_0 () Bool (and a@0@c (bvslt v@0@y a@0@x) (or v@0@e (= "
    "v@0@h a@0@x))))\n"
    "(assert (or warn_0 (not warn_0)))\n"
    "(check-sat)\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  std::string Text(reinterpret_cast<const char *>(Data), Size);
  ModelEvaluator E;
  std::string Error;
  if (E.readModel(Text, Error))
    (void)E.evaluateScript(Script, Error);
  return 0;
}
