/* verif.h - the verification markers that quelmar recognises.
 *
 * Call verif_warn() where reaching the program point is the question,
 * verif_stop() where a path is of no interest (an assumption that does not
 * hold, for example), and verif_fail() to mark a point that quelmar declares
 * but leaves out of the goal. Never define these functions: quelmar
 * recognises only calls of body-less declarations that are variadic, take
 * no fixed parameter and return void, which is what this header declares in
 * C17, C23 and C++.
 *
 * verif_assume(c) ends the runs in which c is zero at that point (with
 * --smt2; the SMT-LIB 1.2 benchmark takes it as an ordinary call). quelmar
 * recognises calls of a body-less declaration with one integer parameter
 * and a void result, as declared here.
 */
#ifndef QUELMAR_VERIF_H
#define QUELMAR_VERIF_H

#ifdef __cplusplus
extern "C" {
void verif_stop(...);
void verif_warn(...);
void verif_fail(...);
void verif_assume(int);
}
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L
/* C23: an empty list means (void), so say variadic explicitly. */
void verif_stop(...);
void verif_warn(...);
void verif_fail(...);
void verif_assume(int);
#else
/* Up to C17 an empty list declares a function without a prototype, which
   clang declares as variadic with no fixed parameter. */
void verif_stop();
void verif_warn();
void verif_fail();
void verif_assume(int);
#endif

#endif
