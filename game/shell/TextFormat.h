#pragma once

// Numbers and names put into the texts of the language file. Those texts
// are data that anyone may edit, so they are never handed to printf as
// formats: this formatter knows the conversions the texts use, "%d" for a
// number, "%s" for a text and "%%" for a percent sign, and takes the
// arguments in order. A conversion whose argument is missing or of the other
// kind, and every other "%" sequence, is copied as it stands.

#include <initializer_list>

struct TextArg
{
    TextArg(int nNumber) : pszText(nullptr), nNumber(nNumber) {}
    // Scores are unsigned and stay positive however big.
    TextArg(unsigned int nNumber) : pszText(nullptr), nNumber(nNumber) {}
    TextArg(const char* pszText) : pszText(pszText ? pszText : ""), nNumber(0) {}

    const char* pszText; // null for a number
    long long nNumber;
};

// pszFormat with the arguments put in, cut to fit nSize bytes with its NUL;
// a null format gives an empty text.
void FormatText(char* pszDest, unsigned int nSize, const char* pszFormat,
                std::initializer_list<TextArg> args);
