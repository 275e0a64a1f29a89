#pragma once

#include <string>
#include <vector>

// The data tree that the build generated (the game's data before packing),
// and small readers for its formats, for the tests of the generated data.
// The folder of the files that go into the archive ("Data/...", "data/...").
std::string DataTreeDir();
// The whole generated tree: the archive folder and the game directory's files.
std::string TreeRootDir();
int ReadWholeFile(const std::string& strPath, std::string* pData);
std::vector<std::string> ListFiles(const std::string& strDir); // relative, "/" separated

// The tokens of a script file (blanks, tabs, line ends and parentheses
// separate them, "//" starts a comment where a word would start).
std::vector<std::string> ScriptTokens(const std::string& strText);

struct STga
{
    int nWidth = 0, nHeight = 0;
    std::vector<unsigned char> rgb; // top row first, red green blue
};
// Reads a 24-bit TGA (plain or run-length encoded); 1 on success.
int ReadTga(const std::string& strPath, STga* pTga);

struct SSpriteFrame
{
    int nSurface, nLeft, nTop, nWidth, nHeight, nX, nY;
};
struct SSprite
{
    double fFps = 0;
    std::vector<std::string> surfaces;
    std::vector<SSpriteFrame> frames;
};
int ReadSprite(const std::string& strPath, SSprite* pSprite);
