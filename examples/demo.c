/* A small program with the three markers: verif_warn is reachable when the
   input is large enough, verif_stop cuts the paths where it is negative. */
void verif_stop();
void verif_warn();
int read_input(void);

int main(void) {
  int x = read_input();
  if (x < 0)
    verif_stop();
  else if (x > 100)
    verif_warn();
  return x;
}
