// The complex discrete Fourier transform of a length that is a power of two
// or three times one, on split arrays of real and imaginary parts, as the
// fast products use it: the forward transform leaves the frequencies in an
// order of its own (bit-reversed) and the inverse takes that order back, so
// a pointwise product in between needs no reordering.
#pragma once

namespace bignum {

inline constexpr int maxTransformLength = 2048;

// Whether the transforms take n points: a power of two or three times one,
// from 1 to maxTransformLength.
bool isTransformLength(int n);

// Replaces x(0 .. n − 1) = re + i·im by X(k) = Σ x(j)·e^(−2πi·jk/n). For a
// power of two, X(k) is stored at the index whose log2(n) binary digits are
// those of k reversed; for n = 3m, X(3k + r) is stored at r·m plus that
// index of k among m. Precondition: isTransformLength(n).
void forwardTransform(double* re, double* im, int n);

// Undoes forwardTransform up to the factor n: from X in the order that
// forwardTransform leaves, leaves n·x in natural order. Precondition as for forwardTransform.
void inverseTransform(double* re, double* im, int n);

// inverseTransform(square of forwardTransform, pointwise): leaves n times
// the cyclic convolution of x with itself, with the same operations in the
// same order, the last forward stage, the squares and the first inverse
// stage taken in one pass over the points. Precondition as for
// forwardTransform.
void squareThroughTransform(double* re, double* im, int n);

}  // namespace bignum
