#pragma once
// The random generator of the Microsoft C runtime: the program's arithmetic (random
// placement, tilt, scatter) assumes its range of 0..32767, which glibc's rand() does
// not have, and the same seed gives the same sequence as it always did.
constexpr int kMsvcRandMax = 32767;

void MsvcSrand(unsigned int seed);
// 0..kMsvcRandMax.
int MsvcRand();
