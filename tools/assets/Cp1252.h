#pragma once

#include <string>

// Windows-1252, the one encoding of the game's texts and fonts, as the C
// library's converter knows it: hand-written sources are UTF-8, the data
// tree holds single bytes.

// The Unicode code point of a Windows-1252 byte; 0 for the five codes the
// encoding leaves unassigned.
unsigned Cp1252ToUnicode(unsigned nByte);

// UTF-8 to Windows-1252. A character the encoding lacks is refused (0 and a
// message naming strName and the byte) so that no text silently loses one.
int Utf8ToCp1252(const std::string& strIn, std::string* pOut, const std::string& strName);
