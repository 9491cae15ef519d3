# lit configuration for quelmar. Tools come from LLVM 19's bin directory
# first on PATH (FileCheck, not, split-file, llvm-as, opt), so the older LLVM
# also installed on these machines is never picked up.
import os
import shutil
import sys

import lit.formats

config.name = "quelmar"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".ll", ".test", ".c"]
config.excludes = ["Inputs", "unit", "fuzz", "CMakeLists.txt"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = config.quelmar_obj_root

path = os.pathsep.join(
    [config.quelmar_bin_dir, config.llvm_tools_dir, config.environment.get("PATH", os.environ["PATH"])]
)
config.environment["PATH"] = path
config.environment["LC_ALL"] = "C"
# In a sanitized build a report aborts the process, so that "not" and the
# status checks see a crash rather than an ordinary failure.
config.environment["ASAN_OPTIONS"] = "abort_on_error=1:detect_leaks=1:allocator_may_return_null=1"
config.environment["UBSAN_OPTIONS"] = "halt_on_error=1:abort_on_error=1:print_stacktrace=1"
config.environment["LSAN_OPTIONS"] = "suppressions=" + os.path.join(config.test_source_root, "lsan.supp")

config.substitutions.append(("%python", sys.executable))
inputs = os.path.join(config.test_source_root, "Inputs")
config.substitutions.append(("%inputs", inputs))
config.substitutions.append(("%solve", "%s %s" % (sys.executable, os.path.join(inputs, "solve.py"))))
config.substitutions.append(
    (
        "%verdict",
        "%s %s %%s %s %%t"
        % (sys.executable, os.path.join(inputs, "verdict.py"), os.path.join(os.path.dirname(config.test_source_root), "include")),
    )
)
# A C program and its twin through quelmar-check at every optimisation
# level, answers from native runs (tests/Inputs/twins.py). A sanitized
# build, which looks for faults of quelmar's own, takes one level.
config.substitutions.append(
    (
        "%twins",
        "%s %s %%s %s %%t%s"
        % (
            sys.executable,
            os.path.join(inputs, "twins.py"),
            os.path.join(os.path.dirname(config.test_source_root), "include"),
            " --levels O1" if config.quelmar_sanitized else "",
        ),
    )
)
# The Horn check of a C program (tests/Inputs/horn.py): compiled, translated
# with --smt2 --horn, and z3's answer.
config.substitutions.append(
    (
        "%horn",
        "%s %s %%s %s %%t"
        % (sys.executable, os.path.join(inputs, "horn.py"), os.path.join(os.path.dirname(config.test_source_root), "include")),
    )
)

# The table of cases a C program carries in its comments, each line run and
# checked (tests/Inputs/cases.py): native runs, verdicts and their replays.
config.substitutions.append(
    (
        "%cases",
        "%s %s %%s %s %%t"
        % (sys.executable, os.path.join(inputs, "cases.py"), os.path.join(os.path.dirname(config.test_source_root), "include")),
    )
)

if config.quelmar_sanitized:
    config.available_features.add("sanitized")

for solver in ("z3", "cvc5"):
    if shutil.which(solver, path=path):
        config.available_features.add(solver)

# Csmith and its headers (tests/Inputs/csmith_case.py).
if shutil.which("csmith", path=path) and os.path.isdir("/usr/include/csmith"):
    config.available_features.add("csmith")

# Tests whose exact scripts the solvers do not finish in the time a suite
# has yet; run them with: lit --param slow=1.
if lit_config.params.get("slow"):
    config.available_features.add("slow")
