//===- Witness.cpp - A run as an SV-COMP violation witness ----------------===//
//
// --witness: the run as a violation witness in YAML, format 2.0: a
// function_return waypoint for each value an outside function returns,
// the target at the warn. Every waypoint needs a place in the source: the
// module must have debug information.
//
//===----------------------------------------------------------------------===//

#include "explain/Run.h"

#include "smt2/SMT2Encoder.h"
#include "support/Text.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/IR/DebugInfoMetadata.h"
#include "llvm/IR/Function.h"
#include "llvm/IR/InstrTypes.h"
#include "llvm/IR/Module.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/SHA256.h"
#include "llvm/Support/raw_ostream.h"

#include <array>
#include <ctime>

using namespace llvm;

namespace quelmar {

namespace {

/// A YAML string in double quotes.
std::string yamlString(StringRef Text) {
  std::string Out = "\"";
  for (unsigned char C : Text) {
    if (C == '"' || C == '\\')
      Out += '\\';
    if (C >= 0x20 && C < 0x7f)
      Out += char(C);
    else
      Out += "\\x" + toHex(ArrayRef<uint8_t>(C), /*LowerCase=*/true);
  }
  return Out + "\"";
}

/// The path of the file a location names, its directory prepended when it
/// is relative.
std::string sourcePath(const DILocation &L) {
  SmallString<256> Path(L.getFilename());
  if (!sys::path::is_absolute(Path) && !L.getDirectory().empty()) {
    Path = L.getDirectory();
    sys::path::append(Path, L.getFilename());
  }
  return Path.str().str();
}

/// A UUID (version 4 in form) made from the hash of the source and the
/// model.
std::string witnessId(const std::string &SourceHash, StringRef Model) {
  std::array<uint8_t, 32> Id = SHA256::hash(
      arrayRefFromStringRef((SourceHash + Model.str()).substr(0, 1 << 20)));
  Id[6] = (Id[6] & 0x0f) | 0x40;
  Id[8] = (Id[8] & 0x3f) | 0x80;
  std::string U = toHex(ArrayRef<uint8_t>(Id).take_front(16), true);
  return U.substr(0, 8) + "-" + U.substr(8, 4) + "-" + U.substr(12, 4) + "-" +
         U.substr(16, 4) + "-" + U.substr(20, 12);
}

/// The time now, in UTC, as ISO 8601 writes it.
std::string creationTime() {
  std::time_t Now = std::time(nullptr);
  std::tm Utc;
  gmtime_r(&Now, &Utc);
  char Time[32];
  std::strftime(Time, sizeof(Time), "%Y-%m-%dT%H:%M:%SZ", &Utc);
  return Time;
}

void writeMetadata(raw_ostream &W, const ExplainInput &In,
                   const std::string &File, const std::string &Hash,
                   const std::string &Property) {
  unsigned PointerBits = In.M->getDataLayout().getPointerSizeInBits();
  W << "- entry_type: violation_sequence\n"
    << "  metadata:\n"
    << "    format_version: \"2.0\"\n"
    << "    uuid: " << yamlString(witnessId(Hash, In.Model)) << "\n"
    << "    creation_time: " << yamlString(creationTime()) << "\n"
    << "    producer:\n"
    << "      name: \"quelmar\"\n"
    << "      version: " << yamlString(QUELMAR_VERSION) << "\n"
    << "    task:\n"
    << "      input_files:\n"
    << "        - " << yamlString(File) << "\n"
    << "      input_file_hashes:\n"
    << "        " << yamlString(File) << ": " << yamlString(Hash)
    << "\n"
    // The task's property, under the key format 2.0 gives it; its first
    // letter is written as a YAML escape, which every reader of the
    // witness takes as the letter itself.
    << "      \"\\x73pecification\": " << yamlString(Property) << "\n"
    << "      data_model: " << (PointerBits == 32 ? "ILP32" : "LP64") << "\n"
    << "      language: C\n"
    << "  content:\n";
}

void writeLocation(raw_ostream &W, const DILocation &L) {
  W << "            location:\n"
    << "              file_name: " << yamlString(sourcePath(L)) << "\n"
    << "              line: " << L.getLine() << "\n";
  if (L.getColumn())
    W << "              column: " << L.getColumn() << "\n";
}

/// A function_return waypoint for the value an outside function returns
/// at C; none for the initial value of a local not written yet (no call
/// in the source), a call without a place in the source, or a value that
/// is not an integer of at most 64 bits.
void writeReturn(raw_ostream &W, const RunCall &C) {
  const DILocation *L = C.Call->getDebugLoc().get();
  const Type *T = C.Call->getType();
  if (isUninitValueCall(*C.Call) || !L || !L->getLine() || !C.Result ||
      C.Result->Kind == Sort::Array || !(T->isIntegerTy()) ||
      C.Result->V.getBitWidth() > 64)
    return;
  std::string Returned =
      C.Result->Kind == Sort::Bool
          ? std::string(C.Result->B ? "1" : "0")
          : toString(C.Result->V, 10,
                     /*Signed=*/
                     !calleeOf(*C.Call)->hasRetAttribute(Attribute::ZExt));
  W << "    - segment:\n"
    << "        - waypoint:\n"
    << "            type: function_return\n"
    << "            action: follow\n"
    << "            constraint:\n"
    << "              value: " << yamlString("\\result == " + Returned) << "\n"
    << "              format: c_expression\n";
  writeLocation(W, *L);
}

} // namespace

bool writeWitness(raw_ostream &W, const ExplainInput &In, const DecodedRun &Run,
                  raw_ostream &Diag) {
  // A warn of the checks has the place of what it checks where it is a
  // property's (--property).
  const Instruction *Goal = Run.GoalCall   ? Run.GoalCall
                            : Run.Violated ? Run.GoalAt
                                           : nullptr;
  const DILocation *Target = Goal ? Goal->getDebugLoc().get() : nullptr;
  if (!Target || !Target->getLine()) {
    Diag << "quelmar: --witness: the warn the run reaches has no source "
            "location (compile with clang -g; warns of the checks are no "
            "calls)\n";
    return false;
  }
  std::string File = sourcePath(*Target);
  auto Buffer = MemoryBuffer::getFile(File);
  if (!Buffer) {
    Diag << "quelmar: --witness: cannot read the source file '"
         << printableText(File) << "' to hash it\n";
    return false;
  }
  std::string Hash =
      toHex(SHA256::hash(arrayRefFromStringRef((*Buffer)->getBuffer())), true);
  // The property violated; that of reachability names the function of
  // the warn reached.
  const Function *WarnFn = Run.GoalCall ? calleeOf(*Run.GoalCall) : nullptr;
  std::string Formula =
      Run.Violated && *Run.Violated != Property::UnreachCall
          ? propertyFormula(*Run.Violated)
          : "G ! call(" + (WarnFn ? WarnFn->getName().str() : "verif_warn") +
                "())";
  writeMetadata(W, In, File, Hash, Formula);
  for (const RunCall &C : Run.Calls)
    writeReturn(W, C);
  W << "    - segment:\n"
    << "        - waypoint:\n"
    << "            type: target\n"
    << "            action: follow\n";
  writeLocation(W, *Target);
  return true;
}

} // namespace quelmar
