#pragma once

// Sixteen bytes as one value, for the scrambling loops that run over every
// byte of an encrypted file. GCC's vector extension keeps them portable: on
// x86-64 they compile to SSE2, elsewhere to what the target has. Loads and
// stores go through memcpy, so the data need not be aligned.

#include <cstring>

typedef unsigned char V16 __attribute__((vector_size(16)));

inline V16 LoadV16(const unsigned char* p)
{
    V16 v;
    memcpy(&v, p, sizeof(v));
    return v;
}

inline void StoreV16(unsigned char* p, V16 v)
{
    memcpy(p, &v, sizeof(v));
}
