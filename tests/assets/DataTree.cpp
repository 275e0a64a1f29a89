/*
 * Reads the generated data files into memory and parses them into plain structures that the tests
 * can inspect. Both format readers take the complete file through ReadWholeFile first and then
 * walk that buffer; the sprite reader also splits it with ScriptTokens. Failure is a return value
 * of 0, and the output may already be partly filled by then, so callers check the result before
 * they use it. The tree's place is fixed at compile time by TROTTERS_BINARY_DIR.
 */
#include "DataTree.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

std::string TreeRootDir()
{
    return std::string(TROTTERS_BINARY_DIR) + "/data-tree";
}

std::string DataTreeDir()
{
    return TreeRootDir() + "/archive";
}

// Leaves *pData untouched when the file cannot be opened. An empty file counts as success and
// gives an empty string.
int ReadWholeFile(const std::string& strPath, std::string* pData)
{
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (!pFile)
        return 0;
    pData->clear();
    char aBuffer[65536];
    size_t n;
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0)
        pData->append(aBuffer, n);
    fclose(pFile);
    return 1;
}

// strRel is the path below strRoot, empty for the root itself; passing it down keeps the results
// relative. A folder that cannot be opened adds nothing, and the order is whatever readdir gives,
// not sorted.
static void ListInto(const std::string& strRoot, const std::string& strRel,
                     std::vector<std::string>* pOut)
{
    std::string strDir = strRel.empty() ? strRoot : strRoot + "/" + strRel;
    DIR* pDir = opendir(strDir.c_str());
    if (!pDir)
        return;
    while (dirent* pEntry = readdir(pDir))
    {
        std::string strName = pEntry->d_name;
        // Following these two entries would recurse into the same folders again and again.
        if (strName == "." || strName == "..")
            continue;
        std::string strChild = strRel.empty() ? strName : strRel + "/" + strName;
        struct stat st;
        if (stat((strRoot + "/" + strChild).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            ListInto(strRoot, strChild, pOut);
        else
            pOut->push_back(strChild);
    }
    closedir(pDir);
}

std::vector<std::string> ListFiles(const std::string& strDir)
{
    std::vector<std::string> files;
    ListInto(strDir, "", &files);
    return files;
}

std::vector<std::string> ScriptTokens(const std::string& strText)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    auto bSep = [](char c)
    { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')'; };
    while (i < strText.size())
    {
        if (bSep(strText[i]))
        {
            ++i;
            continue;
        }
        // Tested just where a token would start: "a //b" drops the rest of the line, while "a//b"
        // stays one token.
        if (strText.compare(i, 2, "//") == 0)
        {
            size_t n = strText.find('\n', i);
            i = n == std::string::npos ? strText.size() : n + 1;
            continue;
        }
        size_t j = i;
        while (j < strText.size() && !bSep(strText[j]))
            ++j;
        tokens.push_back(strText.substr(i, j - i));
        i = j;
    }
    return tokens;
}

int ReadTga(const std::string& strPath, STga* pTga)
{
    std::string d;
    // The header takes 18 bytes, so this check covers the fixed offsets read below.
    if (!ReadWholeFile(strPath, &d) || d.size() < 18)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(d.data());
    int nType = p[2];
    int w = p[12] | (p[13] << 8), h = p[14] | (p[15] << 8);
    if (p[16] != 24 || (nType != 2 && nType != 10))
        return 0;
    pTga->nWidth = w;
    pTga->nHeight = h;
    pTga->rgb.assign((size_t)w * h * 3, 0);
    // p[0] is the length of the ID field between the header and the pixels.
    size_t nPos = 18 + p[0];
    size_t nPixels = (size_t)w * h, nDone = 0;
    // Writes pixel nDone of the file order. With w = 4 and h = 3, nDone = 1 gives x = 1, y = 2 and
    // so byte 27 of rgb.
    auto put = [&](const unsigned char* bgr)
    {
        // The file stores the bottom row first.
        size_t x = nDone % w, y = h - 1 - nDone / w;
        unsigned char* q = &pTga->rgb[(y * w + x) * 3];
        q[0] = bgr[2];
        q[1] = bgr[1];
        q[2] = bgr[0];
        ++nDone;
    };
    while (nDone < nPixels)
    {
        if (nType == 2)
        {
            if (nPos + 3 > d.size())
                return 0;
            put(p + nPos);
            nPos += 3;
            continue;
        }
        if (nPos >= d.size())
            return 0;
        int h0 = p[nPos++];
        // The low seven bits hold the count less one: 0x82 repeats one pixel three times, 0x02 is
        // followed by three separate pixels.
        int nCount = (h0 & 127) + 1;
        if (h0 & 128)
        {
            if (nPos + 3 > d.size())
                return 0;
            // The second condition cuts off a packet that runs past the image, where put would
            // compute a row above the top.
            for (int k = 0; k < nCount && nDone < nPixels; ++k)
                put(p + nPos);
            nPos += 3;
        }
        else
        {
            if (nPos + 3 * nCount > d.size())
                return 0;
            for (int k = 0; k < nCount && nDone < nPixels; ++k)
                put(p + nPos + 3 * k);
            nPos += 3 * nCount;
        }
    }
    return 1;
}

int ReadSprite(const std::string& strPath, SSprite* pSprite)
{
    std::string strText;
    if (!ReadWholeFile(strPath, &strText))
        return 0;
    std::vector<std::string> t = ScriptTokens(strText);
    // t[1] is not looked at; the frame rate is t[2].
    if (t.size() < 4 || t[0] != "sprite" || t[3] != "{")
        return 0;
    pSprite->fFps = atof(t[2].c_str());
    size_t i = 4;
    while (i < t.size() && t[i] != "}")
    {
        if (t[i] != "surface" || i + 2 >= t.size() || t[i + 2] != "{")
            return 0;
        pSprite->surfaces.push_back(t[i + 1]);
        i += 3;
        while (i < t.size() && t[i] != "}")
        {
            if (i + 6 > t.size())
                return 0;
            SSpriteFrame f;
            // Frames of all surfaces share one list, so their numbers run on from one surface to
            // the next and this index tells them apart.
            f.nSurface = (int)pSprite->surfaces.size() - 1;
            f.nLeft = atoi(t[i].c_str());
            f.nTop = atoi(t[i + 1].c_str());
            f.nWidth = atoi(t[i + 2].c_str());
            f.nHeight = atoi(t[i + 3].c_str());
            f.nX = atoi(t[i + 4].c_str());
            f.nY = atoi(t[i + 5].c_str());
            pSprite->frames.push_back(f);
            i += 6;
        }
        ++i;
    }
    return !pSprite->surfaces.empty();
}
