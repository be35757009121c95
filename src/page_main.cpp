// powermod on a web page: the same dialogue on the browser's console.
#include "browser/program.h"
#include "dialogue/driver.h"

int main() { return browser::runPage(dialogue::runCalculator); }
