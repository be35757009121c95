// The core's rate of fused multiply-adds on doubles, measured with the
// widest instructions the processor offers (as the kernels choose them), so
// that a kernel's rate can be given as a fraction of it.
#pragma once

namespace bench {

// Multiply-adds per second of one core, from chains that keep every
// multiply-add unit busy.
double multiplyAddPeak();

}  // namespace bench
