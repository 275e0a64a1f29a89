/*
 * Puts named data files below a root folder and keeps a record of successes and failures. The text
 * methods all end in the WriteFile that takes a pointer and size, which maps the name with PathOf,
 * creates the folders, writes the bytes and then records either the name or an error. There is no
 * locking, so threads need a writer each, merged with Absorb once they have finished.
 */
#include "Writer.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

CWriter::CWriter(const std::string& strRoot) : m_strRoot(strRoot), m_nErrors(0) {}

int CWriter::StaticMakeDirs(const std::string& strPath)
{
    // Creates each prefix in turn, "a", "a/b", "a/b/c". Starting at 1 skips the empty prefix
    // before a leading slash, and an existing folder is accepted, also one that another thread has
    // just made.
    for (size_t i = 1; i <= strPath.size(); ++i)
    {
        if (i == strPath.size() || strPath[i] == '/')
        {
            std::string strPart = strPath.substr(0, i);
            if (mkdir(strPart.c_str(), 0755) != 0 && errno != EEXIST)
                return 0;
        }
    }
    return 1;
}

int CWriter::WriteFile(const std::string& strName, const void* pData, size_t nSize)
{
    std::string strPath = PathOf(strName);
    size_t nSlash = strPath.rfind('/');
    if (!StaticMakeDirs(strPath.substr(0, nSlash)))
    {
        fprintf(stderr, "assets: cannot create the folder of %s\n", strPath.c_str());
        ++m_nErrors;
        return 0;
    }
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (!pFile)
    {
        fprintf(stderr, "assets: cannot write %s\n", strPath.c_str());
        ++m_nErrors;
        return 0;
    }
    int bOk = fwrite(pData, 1, nSize, pFile) == nSize;
    // The close comes first in the expression so that it happens even after a short write;
    // buffered bytes may also fail only here.
    bOk = (fclose(pFile) == 0) && bOk;
    if (!bOk)
    {
        fprintf(stderr, "assets: writing %s failed\n", strPath.c_str());
        ++m_nErrors;
        return 0;
    }
    // Records the data name, not the path on disk, because the manifest check compares data names.
    m_Written.push_back(strName);
    return 1;
}

void CWriter::Absorb(const CWriter& other)
{
    m_Written.insert(m_Written.end(), other.m_Written.begin(), other.m_Written.end());
    m_nErrors += other.m_nErrors;
}

std::string CWriter::PathOf(const std::string& strName) const
{
    // The prefix stays in the path: "Data/a.tga" lands in "archive/Data/a.tga" below the root.
    bool bArchived = strName.compare(0, 5, "Data/") == 0 || strName.compare(0, 5, "data/") == 0;
    return m_strRoot + (bArchived ? "/archive/" : "/") + strName;
}

int CWriter::WriteText(const std::string& strName, const std::string& strText)
{
    return WriteFile(strName, strText.data(), strText.size());
}

int CWriter::WriteTextCrLf(const std::string& strName, const std::string& strText)
{
    return WriteText(strName, ToCrLf(strText));
}

std::string ToCrLf(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size() + strText.size() / 16);
    for (size_t i = 0; i < strText.size(); ++i)
    {
        char c = strText[i];
        // Dropping every CR and adding one per LF keeps an existing CR LF from being doubled.
        if (c == '\r')
            continue;
        if (c == '\n')
            strOut += "\r\n";
        else
            strOut += c;
    }
    return strOut;
}
