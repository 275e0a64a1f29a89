/*
 * Filters messages by severity and passes the accepted ones to the device's virtual Serialize.
 * Both Logf forms build their text in a stack buffer and end in Log, where the level is tested.
 * The file device keeps only a name between messages: Init empties the file, and Serialize reopens
 * it to append.
 */
#include "engine/core/TextOutDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const size_t kLogBufferSize = 1024;

int IsDelivered(unsigned int nFormat, unsigned int nLevel)
{
    unsigned int nSeverity = nFormat & 0xFFFF;
    // Hidden needs its own test, since a level of 9 or more would let it through. With format
    // 0x10003 the severity is 3, delivered at level 7.
    return nSeverity != CTextOutDevice::FORMAT_HIDDEN && nSeverity <= nLevel;
}
} // namespace

CTextOutDevice::~CTextOutDevice() {}

void CTextOutDevice::Log(FORMAT eFormat, const char* pszText)
{
    if (pszText && IsDelivered(eFormat, m_nLevel))
        Serialize(eFormat, pszText);
}

void CTextOutDevice::Log(const char* pszText)
{
    Log(FORMAT_DEFAULT, pszText);
}

void CTextOutDevice::Logf(const char* pszFormat, ...)
{
    char szBuffer[kLogBufferSize];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szBuffer, sizeof(szBuffer), pszFormat, args);
    va_end(args);
    Log(FORMAT_DEFAULT, szBuffer);
}

void CTextOutDevice::Logf(FORMAT eFormat, const char* pszFormat, ...)
{
    // Formatting is skipped for what would be filtered anyway.
    if (!IsDelivered(eFormat, m_nLevel))
        return;
    char szBuffer[kLogBufferSize];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szBuffer, sizeof(szBuffer), pszFormat, args);
    va_end(args);
    Log(eFormat, szBuffer);
}

CTextOutDeviceFile::CTextOutDeviceFile() : m_pszFileName(nullptr) {}

CTextOutDeviceFile::CTextOutDeviceFile(const char* pszFileName) : m_pszFileName(nullptr)
{
    Init(pszFileName);
}

CTextOutDeviceFile::~CTextOutDeviceFile()
{
    free(m_pszFileName);
}

int CTextOutDeviceFile::Init(const char* pszFileName)
{
    free(m_pszFileName);
    // The device owns this copy, freed by the next Init or the destructor.
    m_pszFileName = pszFileName ? strdup(pszFileName) : nullptr;
    if (m_pszFileName == nullptr)
        return 0;
    FILE* pFile = fopen(m_pszFileName, "w");
    if (pFile == nullptr)
        return 0;
    fclose(pFile);
    return 1;
}

void CTextOutDeviceFile::Serialize(FORMAT, const char* pszText)
{
    // Without a name, as after the default constructor, messages are dropped silently.
    if (m_pszFileName == nullptr)
        return;
    FILE* pFile = fopen(m_pszFileName, "a");
    if (pFile == nullptr)
        return;
    fwrite(pszText, 1, strlen(pszText), pFile);
    fclose(pFile);
}
