#pragma once

// The number forms of the graphics script files (sprites, fonts, tile maps):
// each reads as far as its digits go, and a word without digits gives 0.

// Decimal with an optional sign.
int Gfx_ParseInt(const char* pszWord);
// Hexadecimal with an optional "0x", either case.
unsigned int Gfx_ParseHex(const char* pszWord);
// Decimal with a fraction; a word that does not begin with a number gives 0.
float Gfx_ParseFloat(const char* pszWord);
