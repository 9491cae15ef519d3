// x * x is 4 for x = 2, which reaches the error; for x = 65536 it
// overflows a 32-bit int.
extern int __VERIFIER_nondet_int(void);
void reach_error(void) {}
int main(void) {
  int x = __VERIFIER_nondet_int();
  if (x * x == 4)
    reach_error();
  return 0;
}
