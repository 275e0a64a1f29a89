// The hand-written texts: the language table and the two menu scripts are read
// from the source tree, converted to Windows-1252 and CR LF, and written into
// the data tree, and so are the two tuning files; the two documents that the
// end screen opens go beside the game's configuration.
#include "Cp1252.h"
#include "Generators.h"
#include "Writer.h"

#include <cstdio>
#include <string>

namespace
{
int ReadFile(const std::string& strPath, std::string* pText)
{
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (!pFile)
    {
        fprintf(stderr, "assets: cannot read %s\n", strPath.c_str());
        return 0;
    }
    char aBuffer[65536];
    size_t n;
    pText->clear();
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0)
        pText->append(aBuffer, n);
    fclose(pFile);
    return 1;
}

int CopyText(CWriter& writer, const std::string& strSource, const std::string& strName,
             bool bCp1252)
{
    std::string strText, strOut;
    if (!ReadFile(strSource, &strText))
        return 0;
    if (bCp1252)
    {
        if (!Utf8ToCp1252(strText, &strOut, strSource))
            return 0;
    }
    else
        strOut = strText;
    return writer.WriteTextCrLf(strName, strOut);
}
} // namespace

int GenerateTexts(CWriter& writer, const std::string& strSourceDir)
{
    int bOk = 1;
    bOk &= CopyText(writer, strSourceDir + "/scripts/main.lng", "Data/Scripts/main.lng", true);
    bOk &=
        CopyText(writer, strSourceDir + "/scripts/main-de.lng", "Data/Scripts/main-de.lng", true);
    bOk &= CopyText(writer, strSourceDir + "/scripts/main.mnu", "Data/Scripts/main.mnu", true);
    bOk &=
        CopyText(writer, strSourceDir + "/scripts/results.mnu", "Data/Scripts/results.mnu", true);
    bOk &= CopyText(writer, strSourceDir + "/customize.cfg", "data/customize.cfg", true);
    bOk &= CopyText(writer, strSourceDir + "/customize-K.cfg", "data/customize-K.cfg", true);
    bOk &= CopyText(writer, strSourceDir + "/docs/Manual.html", "Manual.html", false);
    std::string strLicence, strFont;
    bOk &= ReadFile(strSourceDir + "/docs/Licence.txt", &strLicence);
    if (ReadFile("/usr/share/doc/fonts-dejavu-core/copyright", &strFont))
        strLicence += strFont;
    bOk &= writer.WriteTextCrLf("Licence.txt", strLicence);
    return bOk;
}
