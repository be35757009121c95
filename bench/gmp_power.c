/* The GMP side of the single-run comparison: a small C program that computes
 * x^q with GMP and writes its decimal digits and a line end to standard
 * output, as a script would use GMP for what powermod computes and shows.
 * Usage: powermod_gmp_power X Q */
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: powermod_gmp_power X Q\n", stderr);
    return 2;
  }
  mpz_t power;
  mpz_init(power);
  mpz_ui_pow_ui(power, strtoul(argv[1], NULL, 10), strtoul(argv[2], NULL, 10));
  char* digits = mpz_get_str(NULL, 10, power);
  puts(digits);
  return 0;
}
